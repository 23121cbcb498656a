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
run() {  # name frames script-lines...  (SEEN=folder picks another seen data folder)
  local name=$1 frames=$2; shift 2
  printf '%s\n' "$@" > "$work/$name.txt"
  cp -r "$work/${SEEN:-seen}" "$work/data-$name"
  "$bin" --headless --frames "$frames" --size 540x960 --seed 1 --data-dir "$work/data-$name" \
    --script "$work/$name.txt" > "$work/$name.log" 2>&1 || { echo "screens: $name failed"; tail -5 "$work/$name.log"; return 1; }
}
# One launch that taps through the first-run tutorial's sandbox step and leaves.
mkdir -p "$work/seen"
printf '%s\n' "60 down 269 527" "62 up" > "$work/first.txt"
"$bin" --headless --frames 200 --size 540x960 --seed 1 --data-dir "$work/seen" --script "$work/first.txt" > "$work/first.log" 2>&1
# The same player further on: at the eleventh puzzle level (whose nuke is stopped only by
# the wood the player builds), and with interstitials unblocked (so the idle ad break comes).
seen_with() {  # folder python-statement-on-the-player-record
  cp -r "$work/seen" "$work/$1"
  python3 -c "import json,sys; f=sys.argv[1]; d=json.load(open(f)); u=d['UserData']; $2; json.dump(d, open(f, 'w'))" \
    "$work/$1/SaveFile.json"
}
seen_with seen-level10 "u['level'] = 10"
seen_with seen-ads "u['UnblockInter'] = True"
# A stroke of tinder along the ground from the first level's flame to its wooden house.
tinder=("499 down 90 578")
for x in $(seq 100 10 300); do tinder+=("$((500 + (x - 90) / 10)) move $x 578"); done
tinder+=("530 up")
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
run freemoney 501 "425 down 269 162" "427 up" "500 screenshot $out/free-money.png" & pids+=($!)
# A locked item found through the search field opens its unlock popup with a live preview.
run unlock 701 "425 down 269 527" "427 up" "565 down 270 815" "567 up" "600 down 200 123" "602 up" \
  "610 text Supernova" "650 down 270 235" "652 up" "700 screenshot $out/unlock.png" & pids+=($!)
run levels 621 "425 down 269 604" "427 up" "500 down 41 127" "502 up" "560 down 269 360" "562 up" \
  "620 screenshot $out/level-page.png" & pids+=($!)
run playing 1201 "425 down 269 604" "427 up" "${tinder[@]}" "1200 screenshot $out/level-playing.png" & pids+=($!)
run win 2001 "425 down 269 604" "427 up" "${tinder[@]}" "2000 screenshot $out/level-won.png" & pids+=($!)
# Unpaused at once, the nuke of the eleventh level falls on the rust it must spare.
SEEN=seen-level10 run lose 1201 "425 down 269 604" "427 up" "600 down 497 125" "602 up" \
  "1200 screenshot $out/level-lost.png" & pids+=($!)
# Sixty seconds of idle sandbox after the interstitial that opens it bring the ad break.
SEEN=seen-ads run adbreak 4381 "425 down 269 527" "427 up" "4380 screenshot $out/ad-break.png" & pids+=($!)
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
ls "$out"
exit $status
