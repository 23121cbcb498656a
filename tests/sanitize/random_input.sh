#!/usr/bin/env bash
# A run of the whole game driven by random input: taps, drags, right-button taps, keys and
# tilts all over the screen for FRAMES frames, so that every screen the taps reach is used.
# The sanitizer stage runs it under AddressSanitizer + UndefinedBehaviorSanitizer.
#   random_input.sh TESSARK FRAMES SEED
set -euo pipefail
game=$1
frames=${2:-3000}
RANDOM=${3:-1}
work=$(mktemp -d /tmp/tessark-random.XXXXXX)
trap 'rm -rf "$work"' EXIT
w=270 h=480
keys=(space return escape backspace tab left right up down a s d w z 1 2 3)
script=$work/script.txt
f=1
while [ "$f" -lt "$frames" ]; do
  x=$((RANDOM % w)) y=$((RANDOM % h))
  case $((RANDOM % 10)) in
    0|1|2|3) echo "$f down $x $y"; echo "$((f + 1)) up"; f=$((f + 3)) ;;
    4|5)
      echo "$f down $x $y"
      n=$((RANDOM % 12 + 2))
      for i in $(seq "$n"); do echo "$((f + i)) move $((RANDOM % w)) $((RANDOM % h))"; done
      echo "$((f + n + 1)) up"; f=$((f + n + 3)) ;;
    6) echo "$f rdown $x $y"; echo "$((f + 1)) up"; f=$((f + 3)) ;;
    7|8) echo "$f key ${keys[$((RANDOM % ${#keys[@]}))]}"; f=$((f + 2)) ;;
    9) echo "$f tilt $((RANDOM % 181 - 90))"; f=$((f + 2)) ;;
  esac
done > "$script"
"$game" --headless --frames "$frames" --size ${w}x${h} --seed "${3:-1}" --data-dir "$work/data" --script "$script"
echo "random input: $frames frames, $(wc -l < "$script") events"
