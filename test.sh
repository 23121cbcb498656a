#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest, then the
# kill test of the saves, the ThreadSanitizer and AddressSanitizer stages and the fuzzers.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
stage() { echo "== $1 ($(date +%T))"; }
tools/install-deps.sh
stage "release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

# Saves survive SIGKILL at any moment: 50 kills of the whole game while it saves.
stage "kill test"
tests/kill/kill_test.sh build/tests/tessark_save_kill_driver build/tessark 50

# The simulation, automaton and area-query tests again under ThreadSanitizer: band jobs
# share the cell array without locks, so any overlap between jobs that run at once shows
# up here as a race.
stage "thread sanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARK_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
cmake --build build-tsan --target tessark_sim_tests tessark_automaton_tests tessark_puzzles_AreaQueriesTest \
  tessark_puzzles_AreaQueryThreadsTest
tsan_suites=$(for t in build-tsan/tests/tessark_sim_* build-tsan/tests/tessark_automaton_* \
    build-tsan/tests/tessark_puzzles_AreaQueriesTest build-tsan/tests/tessark_puzzles_AreaQueryThreadsTest; do
  if [ -f "$t" ] && [ -x "$t" ]; then "$t" --gtest_list_tests | grep -E '^[^ ].*\.$' | sed 's/\.$//' || true; fi
done | sort -u | paste -sd'|')
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build-tsan -R "^(${tsan_suites})\." --output-on-failure -j "$jobs"

# The whole suite under AddressSanitizer + UndefinedBehaviorSanitizer, then the whole game
# driven by a few thousand frames of random input in the same build.
stage "address and undefined-behaviour sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARK_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-asan
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -j "$jobs"
tests/sanitize/random_input.sh build-asan/tessark 3000 1
unset ASAN_OPTIONS UBSAN_OPTIONS

# Every loader of outside data under libFuzzer (clang 19, ASan + UBSan), 30 s each, all at once.
stage "fuzzers"
CC=clang-19 CXX=clang++-19 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSARK_BUILD_TESTS=OFF -DTESSARK_BUILD_BENCH=OFF -DTESSARK_FUZZ=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
cmake --build build-fuzz --target tessark_fuzzers
tests/fuzz/run.sh 30 build-fuzz
stage "done"
