#!/usr/bin/env bash
# Builds Nimivakka and runs every test through CTest on the offscreen platform.
# The printing tests run against a CUPS server of their own that CTest starts
# and stops in the build folder; the machine's printers are left alone.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh --test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" 2>&1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
