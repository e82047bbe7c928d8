#!/usr/bin/env bash
# Builds Nimivakka and starts it in its run folder (build/bin), which holds the
# program, the help viewer, the help file, the report templates and a card
# database (an empty one the first time; later runs keep your cards).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
cd build/bin
exec ./nimivakka "$@"
