#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest, then the
# kill test of the saves, the ThreadSanitizer and AddressSanitizer stages and the fuzzers.
#   ./test.sh            everything (what CI runs)
#   ./test.sh --quick    the release build and its tests only
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
stage() { echo "== $1 ($(date +%T))"; }
# Four builds: a compiler cache, when there is one, keeps repeated runs short.
cache=()
if command -v ccache > /dev/null; then cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
tools/install-deps.sh
# Includes point down the layer order (docs/ARCHITECTURE.md).
python3 tools/check_layers.py

stage "release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${cache[@]}"
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"
[ "${1:-}" = "--quick" ] && exit 0

# Saves survive SIGKILL at any moment: 50 kills of the whole game while it saves.
stage "kill test"
tests/kill/kill_test.sh build/tests/tessark_save_kill_driver build/tessark 50

# The sanitizer trees are built at -O1 with line tables only: reports keep their file and
# line, and the builds stay inside CI's time.
san_type=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
  -DTESSARK_BUILD_BENCH=OFF "${cache[@]}")

# The simulation, automaton and area-query tests again under ThreadSanitizer: band jobs share
# the cell array without locks, and area queries read it from other threads, so any overlap
# between jobs that run at once shows up here as a race.
stage "thread sanitizer"
cmake -S . -B build-tsan -G Ninja "${san_type[@]}" \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
tsan_programs=(tessark_puzzles_AreaQueriesTest tessark_puzzles_AreaQueryThreadsTest tessark_puzzles_GoalWidgetsTest)
cmake --build build-tsan --target tessark_sim_tests tessark_automaton_tests "${tsan_programs[@]}"
tsan_suites=$(for t in build-tsan/tests/tessark_sim_* build-tsan/tests/tessark_automaton_* \
    "${tsan_programs[@]/#/build-tsan/tests/}"; do
  if [ -f "$t" ] && [ -x "$t" ]; then "$t" --gtest_list_tests | grep -E '^[^ ].*\.$' | sed 's/\.$//' || true; fi
done | sort -u | paste -sd'|')
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build-tsan -R "^(${tsan_suites})\." --output-on-failure -j "$jobs"

# The whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer, the random-input
# runs of the whole game included: any report ends its test with an error, so it fails the run.
stage "address and undefined-behaviour sanitizers"
cmake -S . -B build-asan -G Ninja "${san_type[@]}" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-asan
ASAN_OPTIONS="halt_on_error=1:detect_stack_use_after_return=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Every loader of outside data under libFuzzer (clang 19, ASan + UBSan), 30 s each, all at once.
stage "fuzzers"
CC=clang-19 CXX=clang++-19 cmake -S . -B build-fuzz -G Ninja "${san_type[@]}" -DTESSARK_BUILD_TESTS=OFF \
  -DTESSARK_FUZZ=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
cmake --build build-fuzz --target tessark_fuzzers
tests/fuzz/run.sh 30 build-fuzz
stage "done"
