#!/usr/bin/env bash
# Builds Nimivakka and runs every test through CTest on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
if [ -x tools/start-cups.sh ]; then
  tools/start-cups.sh
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" 2>&1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
