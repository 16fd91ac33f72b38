#!/usr/bin/env bash
# The host timed as a whole command, side by side with a baseline command in the same run:
#   robot writes N   a scenario of N volume writes, one a frame (2 N lines), against
#   idle N           the same lines and frames with nothing written;
#   demo             res/scenarios/demo.txt (its shots included), against the launch and as many
#                    idle frames.
# Repetitions are interleaved (writes, idle, writes, idle, ...); each figure is the median of the
# ratios taken pair by pair, so a drift of the machine's speed does not move it. "growth" is the
# median ratio of the largest size to the smallest: linear cost gives the ratio of the sizes.
#
# usage: bench/host_scenarios.sh [REPETITIONS]
#   HOST=path of the host (default build/release/host/host: cmake --preset release && cmake
#   --build --preset release --target host); HOST_ARGS=its extra arguments (default --quiet);
#   SIZES="1000 4000 16000".
set -euo pipefail
cd "$(dirname "$0")/.."
host=${HOST:-build/release/host/host}
read -r -a host_args <<<"${HOST_ARGS---quiet}"
reps=${1:-5}
read -r -a sizes <<<"${SIZES:-1000 4000 16000}"
[ -x "$host" ] || { echo "no host at $host" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

scenario() {  # NAME N WRITE-LINE
    { echo launch; echo robot connect; echo wait 1
      for ((i = 1; i <= $2; ++i)); do
          if [ "$3" = write ]; then echo "app changeVoice $((i % 256))"; else echo "frames 0"; fi
          echo "frames 1"
      done; } >"$work/$1.txt"
}
for n in "${sizes[@]}"; do
    scenario "writes-$n" "$n" write
    scenario "idle-$n" "$n" idle
done
cp res/scenarios/demo.txt "$work/demo.txt"
printf 'launch\nwait 6.35\n' >"$work/demo-idle.txt"

# One run of a scenario: appends "seconds peak-KB" to its record.
run() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/peak" "$host" "${host_args[@]}" --shots "$work/shots" --scenario "$work/$1.txt" \
        >/dev/null 2>&1 || {
        echo "the host failed on $1" >&2; exit 1; }
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 )) $(tail -n 1 "$work/peak")" >>"$work/$1.runs"
}

pairs=(demo:demo-idle)
for n in "${sizes[@]}"; do pairs+=("writes-$n:idle-$n"); done
run "${pairs[0]%%:*}"  # warm-up: caches, the first start
rm -f "$work"/*.runs
for ((r = 0; r < reps; ++r)); do
    for pair in "${pairs[@]}"; do run "${pair%%:*}"; run "${pair##*:}"; done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratios() { paste -d ' ' "$work/$1.runs" "$work/$2.runs" | awk -v f="$3" '{ print $f / $(f + 2) }' | median; }
column_of() { awk -v f="$2" '{ print $f }' "$work/$1.runs" | median; }

printf '%-18s %10s %12s %12s %12s %12s\n' scenario "median ms" "baseline ms" "time ratio" "peak MB" "peak ratio"
for pair in "${pairs[@]}"; do
    a=${pair%%:*} b=${pair##*:}
    printf '%-18s %10.1f %12.1f %11.2fx %12.1f %11.2fx\n' "$a" \
        "$(column_of "$a" 1 | awk '{ print $1 / 1000 }')" "$(column_of "$b" 1 | awk '{ print $1 / 1000 }')" \
        "$(ratios "$a" "$b" 1)" "$(column_of "$a" 2 | awk '{ print $1 / 1024 }')" "$(ratios "$a" "$b" 2)"
done
first=${sizes[0]} last=${sizes[${#sizes[@]} - 1]}
printf 'growth: writes-%s / writes-%s = %.2fx time, %.2fx peak (sizes %sx)\n' "$last" "$first" \
    "$(ratios "writes-$last" "writes-$first" 1)" "$(ratios "writes-$last" "writes-$first" 2)" "$((last / first))"
