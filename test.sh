#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest, then the
# kill test of the saves, the ThreadSanitizer and AddressSanitizer stages and the fuzzers.
#   ./test.sh            everything (what CI runs)
#   ./test.sh --quick    the release build and its tests only
# The three lanes (release, thread sanitizer, address sanitizer + fuzzers) run side by side,
# each logging to build-logs/<lane>.log. The sanitizer lanes run at a lower priority with two
# thirds of the jobs each: they take the cores the release lane leaves idle (its tests' long
# tail, the kill test's waits) and each other's, without crowding it or the memory.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
quick=0
[ "${1:-}" = "--quick" ] && quick=1
# A compiler cache, when there is one, keeps repeated runs short.
cache=()
if command -v ccache > /dev/null; then cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
tools/install-deps.sh
# Includes point down the layer order (docs/ARCHITECTURE.md).
python3 tools/check_layers.py

lane_jobs=$jobs
build() { cmake --build "$1" -j "$lane_jobs" "${@:2}"; }
run_ctest() { ctest --test-dir "$1" --output-on-failure -j "$lane_jobs" "${@:2}"; }

release_lane() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${cache[@]}"
  build build
  run_ctest build
  [ "$quick" = 1 ] && return 0
  # Saves survive SIGKILL at any moment: 50 kills of the whole game while it saves.
  tests/kill/kill_test.sh build/tests/tessark_save_kill_driver build/tessark 50
}

# The simulation, automaton and area-query tests again under ThreadSanitizer: band jobs share
# the cell array without locks, and area queries read it from other threads, so any overlap
# between jobs that run at once shows up here as a race; so does the intro world's step run
# beside its component's frame.
tsan_lane() {
  renice -n 10 $BASHPID > /dev/null
  lane_jobs=$(( (jobs * 2 + 2) / 3 ))
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1" \
    -DTESSARK_BUILD_BENCH=OFF "${cache[@]}" \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
  local programs=(tessark_puzzles_AreaQueriesTest tessark_puzzles_AreaQueryThreadsTest tessark_puzzles_GoalWidgetsTest
    tessark_engine_JobSystemTests tessark_world_FakePixelWorldTest)
  build build-tsan --target tessark_sim_tests tessark_automaton_tests "${programs[@]}"
  local suites
  suites=$(for t in build-tsan/tests/tessark_sim_* build-tsan/tests/tessark_automaton_* \
      "${programs[@]/#/build-tsan/tests/}"; do
    if [ -f "$t" ] && [ -x "$t" ]; then "$t" --gtest_list_tests | grep -E '^[^ ].*\.$' | sed 's/\.$//' || true; fi
  done | sort -u | paste -sd'|')
  TSAN_OPTIONS="halt_on_error=1" run_ctest build-tsan -R "^(${suites})\."
}

# One clang 19 tree with AddressSanitizer + UndefinedBehaviorSanitizer and libFuzzer's
# coverage: the whole suite (the random-input runs of the game included) runs in it, where
# any report ends its test with an error, and so does every fuzz harness of the loaders of
# outside data, 30 s each, all at once. -O1 with line tables: reports keep file and line.
asan_lane() {
  renice -n 10 $BASHPID > /dev/null
  lane_jobs=$(( (jobs * 2 + 2) / 3 ))
  CC=clang-19 CXX=clang++-19 cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" -DTESSARK_BUILD_BENCH=OFF -DTESSARK_FUZZ=ON "${cache[@]}" \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
  build build-san
  ASAN_OPTIONS="halt_on_error=1:detect_stack_use_after_return=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_ctest build-san
  tests/fuzz/run.sh 30 build-san
}

mkdir -p build-logs
lanes=(release)
[ "$quick" = 1 ] || lanes+=(tsan asan)
declare -A pid
for lane in "${lanes[@]}"; do
  echo "== $lane lane started ($(date +%T)), log build-logs/$lane.log"
  ( set -euo pipefail; "${lane}_lane" ) > "build-logs/$lane.log" 2>&1 &
  pid[$lane]=$!
done
failed=()
for lane in "${lanes[@]}"; do
  if wait "${pid[$lane]}"; then
    echo "== $lane lane passed ($(date +%T))"
    grep -E "tests passed|kills=|^[A-Za-z]+Fuzz " "build-logs/$lane.log" || true
  else
    failed+=("$lane")
    echo "== $lane lane FAILED ($(date +%T)); what failed in build-logs/$lane.log:"
    grep -n -E -A 60 '\*\*\*(Failed|Exception|Timeout)|FAILED:|error:|ERROR: |runtime error' "build-logs/$lane.log" | head -n 400 || true
    echo "-- its end:"
    tail -n 40 "build-logs/$lane.log"
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "failed lanes: ${failed[*]}"; exit 1; }
