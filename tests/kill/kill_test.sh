#!/usr/bin/env bash
# Kill test of the saves: the whole game saves, loads and deletes world slots on one data
# folder and is killed with SIGKILL at random moments; after every kill each store and each
# slot must be whole and one save's version (never a mix), and the game must start again.
# Also: SIGTERM ends a headless run cleanly (exit 0, its stores whole).
#   kill_test.sh DRIVER TESSARK [KILLS]
set -uo pipefail
driver=$1
game=$2
kills=${3:-50}
work=$(mktemp -d /tmp/tessark-kill.XXXXXX)
trap 'rm -rf "$work"' EXIT
data=$work/data
log=$work/stamps.txt
losses=0
saved_before=0

check() {
  if ! "$driver" check "$data" "$log" > "$work/check.txt" 2>&1; then
    losses=$((losses + 1))
    echo "after kill $1: $(cat "$work/check.txt")"
  fi
}

# SIGTERM: a long headless run stops within seconds, exit 0, stores whole.
"$game" --headless --frames 100000000 --size 270x480 --seed 3 --data-dir "$work/term" > "$work/term.log" 2>&1 &
pid=$!
sleep 3
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  kill -9 "$pid"; echo "FAIL: SIGTERM did not end the headless run"; exit 1
fi
wait "$pid"; rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: the headless run ended by SIGTERM exited $rc"; tail -5 "$work/term.log"; exit 1; }
ls "$work/term"/SaveFile.json > /dev/null || { echo "FAIL: the headless run wrote no store before SIGTERM"; exit 1; }
"$driver" check "$work/term" /dev/null > "$work/check.txt" 2>&1 ||
  { echo "FAIL: stores not whole after SIGTERM: $(cat "$work/check.txt")"; exit 1; }

start=$(date +%s)
max_leftover=0
for i in $(seq "$kills"); do
  "$driver" run "$data" "$log" > "$work/run.txt" 2>&1 &
  pid=$!
  # Wait for the game to reach the sandbox, then kill it somewhere in its saves.
  for _ in $(seq 200); do grep -q started "$work/run.txt" 2>/dev/null && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  sleep "0.$(printf '%03d' $((RANDOM % 700 + 20)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  leftover=$(du -sk "$data" 2>/dev/null | cut -f1)
  [ "${leftover:-0}" -gt "$max_leftover" ] && max_leftover=$leftover
  check "$i"
done
# The game starts on the folder it was killed in, saves some more and quits cleanly.
if ! "$driver" run "$data" "$log" 6 > "$work/run.txt" 2>&1; then
  losses=$((losses + 1)); echo "the game did not start after the kills: $(tail -3 "$work/run.txt")"
fi
check final
stamps=$(wc -l < "$log" 2>/dev/null || echo 0)
echo "kills=$kills losses=$losses saves_started=$stamps largest_data_folder_kb=$max_leftover seconds=$(( $(date +%s) - start ))"
[ "$losses" -eq 0 ]
