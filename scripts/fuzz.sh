#!/usr/bin/env bash
# Exploratory fuzzing for people: builds the harnesses and fuzzes each (or those named as
# arguments) for FUZZ_SECONDS (default 30) from a random seed, starting from its seeds and kept
# reproducers. A finding is kept in build/fuzz/findings/<name>/; once fixed, move it to
# fuzz/repro/<name>/ so that the CI fuzz check (scripts/fuzz-check.sh) replays it for good.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
seconds=${FUZZ_SECONDS:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
names=("$@")
if ((${#names[@]} == 0)); then
  for src in fuzz/*.cpp; do names+=("$(basename "$src" .cpp)"); done
fi
status=0
for name in "${names[@]}"; do
  work=$(mktemp -d)
  findings=build/fuzz/findings/$name
  mkdir -p "$work/corpus" "$findings"
  for d in "fuzz/corpus/$name" "fuzz/repro/$name"; do
    [ -d "$d" ] && cp -r "$d/." "$work/corpus/"
  done
  echo "== fuzzing $name for ${seconds}s"
  if ! TMPDIR=$work "build/fuzz/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work/corpus" > "$work/log" 2>&1; then
    tail -n 60 "$work/log"
    echo "finding kept in $findings/"
    status=1
  else
    grep -E 'stat::number_of_executed_units' "$work/log" || true
    rmdir "$findings" 2>/dev/null || true
  fi
  rm -rf "$work"
done
exit $status
