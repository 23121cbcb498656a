#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
# Includes point down the layer order (docs/ARCHITECTURE.md).
python3 tools/check_layers.py
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

# Saves survive SIGKILL at any moment: 50 kills of the whole game while it saves.
tests/kill/kill_test.sh build/tests/tessark_save_kill_driver build/tessark 50

# The simulation tests again under ThreadSanitizer: band jobs share the cell array without
# locks, so any overlap between jobs that run at once shows up here as a race.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARK_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
cmake --build build-tsan --target tessark_sim_tests
sim_suites=$(for t in build-tsan/tests/tessark_sim_*; do
  if [ -f "$t" ] && [ -x "$t" ]; then "$t" --gtest_list_tests | grep -E '^[^ ].*\.$' | sed 's/\.$//' || true; fi
done | sort -u | paste -sd'|')
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build-tsan -R "^(${sim_suites})\." --output-on-failure -j "$(nproc)"
