#!/usr/bin/env bash
# Installs what is missing, builds tessark and starts it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tessark
exec build/tessark "$@"
