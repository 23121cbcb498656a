#!/usr/bin/env bash
# Runs every fuzz harness at once for SECONDS each (default 30), seeded with the shipped
# content files it reads and with tests/fuzz/corpus/<Name>/ (hand-made seeds and the inputs
# of crashes found before, kept as regression cases). Prints executions and crashes per
# harness; exits non-zero when any harness crashed. A crash input is left in OUT_DIR.
#   tests/fuzz/run.sh [SECONDS] [BUILD_DIR] [OUT_DIR]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-30}
build=$(cd "${2:-$root/build-fuzz}" && pwd)
out=${3:-$(mktemp -d /tmp/tessark-fuzz.XXXXXX)}
content=$root/content
mkdir -p "$out"

# The shipped files each harness starts from.
seeds() {
  case $1 in
    ChunkFuzz|ChunkStepFuzz) ;;
    LevelDataFuzz) echo "$content"/IntroLevel.json "$content"/Levels/Models/Level0.json "$root"/tests/data/levels/*.json ;;
    MaterialFuzz) ls "$content"/materials/*.json | head -60 ;;
    StoreFuzz) ;;
    WordCsvFuzz) echo "$content"/words/*.csv ;;
    PaletteFuzz) echo "$content"/palette/*.json ;;
    PreviewFuzz) find "$content"/PreviewData -name '*.json' | head -20 ;;
    DestructionFuzz) echo "$content"/destruction/maps.json ;;
    LevelTemplateFuzz) ls "$content"/Levels/Templates/* | head -20 ;;
    MetaTablesFuzz) echo "$content"/meta/*.json "$content"/notifications/*.json ;;
    PngFuzz) ls "$content"/icons/*.png | head -10; echo "$content"/destruction/maps/*.png ;;
  esac
}

names=(ChunkFuzz ChunkStepFuzz LevelDataFuzz MaterialFuzz StoreFuzz WordCsvFuzz PaletteFuzz PreviewFuzz
       DestructionFuzz LevelTemplateFuzz MetaTablesFuzz PngFuzz)
for n in "${names[@]}"; do
  [ -x "$build/tests/fuzz/fuzz_$n" ] || { echo "fuzz: $build/tests/fuzz/fuzz_$n is not built"; exit 2; }
  mkdir -p "$out/$n/corpus" "$out/$n/crashes"
  cp "$here"/corpus/"$n"/* "$out/$n/corpus/" 2>/dev/null
  for f in $(seeds "$n"); do [ -f "$f" ] && cp "$f" "$out/$n/corpus/"; done
  # Regression inputs first: a crash found before must stay fixed.
  if ls "$here"/corpus/"$n"/crash-* > /dev/null 2>&1; then
    "$build/tests/fuzz/fuzz_$n" "$here"/corpus/"$n"/crash-* > "$out/$n/regress.log" 2>&1 ||
      { echo "fuzz: $n fails on a kept crash input"; tail -20 "$out/$n/regress.log"; exit 1; }
  fi
  ( cd "$out/$n" && exec "$build/tests/fuzz/fuzz_$n" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=3072 \
      -max_len=262144 -print_final_stats=1 -artifact_prefix="$out/$n/crashes/" corpus > run.log 2>&1 ) &
done
wait
failed=0
printf '%-20s %12s %8s\n' harness executions crashes
for n in "${names[@]}"; do
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$n/run.log" | grep -o '[0-9]*$')
  crashes=$(ls "$out/$n/crashes" | wc -l)
  printf '%-20s %12s %8s\n' "$n" "${execs:-?}" "$crashes"
  if [ "$crashes" -gt 0 ] || [ -z "$execs" ]; then
    failed=1
    grep -E 'ERROR|runtime error|SUMMARY' "$out/$n/run.log" | head -5
  fi
done
[ "$failed" -eq 0 ] || echo "fuzz: crash inputs are in $out"
exit "$failed"
