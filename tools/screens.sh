#!/usr/bin/env bash
# Writes screenshots of the game's screens into docs/screens/, each from a headless run of the
# shipped program driven by scripted taps (540 x 960 window), on a data folder that has
# seen one launch already (so the first-run tutorial is over).
#   tools/screens.sh [path/to/tessark]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/tessark}
out=docs/screens
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
run() {  # name frames script-lines...
  local name=$1 frames=$2; shift 2
  printf '%s\n' "$@" > "$work/$name.txt"
  cp -r "$work/seen" "$work/data-$name"
  "$bin" --headless --frames "$frames" --size 540x960 --seed 1 --data-dir "$work/data-$name" \
    --script "$work/$name.txt" > "$work/$name.log" 2>&1 || { echo "screens: $name failed"; tail -5 "$work/$name.log"; return 1; }
}
# One launch that taps through the first-run tutorial's sandbox step and leaves.
mkdir -p "$work/seen"
printf '%s\n' "60 down 269 527" "62 up" > "$work/first.txt"
"$bin" --headless --frames 200 --size 540x960 --seed 1 --data-dir "$work/seen" --script "$work/first.txt" > "$work/first.log" 2>&1
# A later launch opens with an app-open ad that closes by itself before frame 420.
pids=()
run home 426 "425 screenshot $out/home.png" & pids+=($!)
run settings 471 "425 down 269 407" "427 up" "470 screenshot $out/settings.png" & pids+=($!)
run language 491 "425 down 269 407" "427 up" "450 down 353 611" "452 up" "490 screenshot $out/language.png" & pids+=($!)
run sandbox 561 "425 down 269 527" "427 up" "560 screenshot $out/sandbox.png" & pids+=($!)
run palette 641 "425 down 269 527" "427 up" "565 down 270 815" "567 up" "640 screenshot $out/palette.png" & pids+=($!)
run menu 621 "425 down 269 527" "427 up" "565 down 41 127" "567 up" "620 screenshot $out/menu.png" & pids+=($!)
run saves 681 "425 down 269 527" "427 up" "565 down 41 127" "567 up" "620 down 268 458" "622 up" "680 screenshot $out/save-slots.png" & pids+=($!)
run level 561 "425 down 269 604" "427 up" "560 screenshot $out/level.png" & pids+=($!)
run destruction 561 "425 down 269 680" "427 up" "560 screenshot $out/destruction-maps.png" & pids+=($!)
run daily 501 "425 down 101 162" "427 up" "500 screenshot $out/daily-reward.png" & pids+=($!)
run spin 501 "425 down 436 162" "427 up" "500 screenshot $out/lucky-spin.png" & pids+=($!)
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
ls "$out"
exit $status
