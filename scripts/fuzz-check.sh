#!/usr/bin/env bash
# The gating fuzz step of CI. Every harness first replays its seeds (fuzz/corpus/<name>/) and kept
# reproducers (fuzz/repro/<name>/), then fuzzes a fixed number of runs from a fixed seed, so that
# the outcome depends on the code alone: the same commit gives the same output line for line.
# Harnesses run side by side; their lines come out in name order once all are done.
#
# Arguments: harness names to check (default: all). FUZZ_JOBS caps the harnesses run at once;
# FUZZ_STATS=1 adds the coverage each run reached, to see that two runs agree.
# Exploring with random seeds for a while is scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

seed=1
# Runs after the replay, about 25 s of one core each here; a harness missing from the table gets
# the default.
default_runs=20000
declare -A runs=(
  [animation_description]=6000
  [archive_file]=80000
  [archive_list]=3000
  [base64_decode]=200000
  [ble_receive]=40000
  [connect_flow]=800
  [course_folder]=300
  [course_install]=2000
  [course_package]=3000
  [course_store_files]=200000
  [firmware_exchange]=600
  [firmware_image]=12000
  [found_device_texts]=1500
  [gif_decoder]=80000
  [guide_reader]=3000
  [java_callbacks]=8000
  [joystick_session]=400
  [label_text]=200000
  [language_tables]=40000
  [layout_reader]=80000
  [login_session]=150
  [model_info_reader]=15000
  [parameter_editors]=4000
  [plist_reader]=200000
  [png_header]=200000
  [png_reader]=200000
  [program_reader]=60000
  [render_tree]=40000
  [reply_readers]=200000
  [scenario_parser]=60000
  [settings_file]=150000
  [share_photo]=500
  [sim_controller_frames]=200000
  [variable_file]=100000
  [variable_names]=600
  [zip_extract]=45000
)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

names=("$@")
if ((${#names[@]} == 0)); then
  for src in fuzz/*.cpp; do names+=("$(basename "$src" .cpp)"); done
fi

work=$(mktemp -d)
# The harnesses' own files go to a folder of the same name on every run, since libFuzzer learns
# from the bytes of compared paths too; in memory when it can, as each save is synced to disk. One
# check at a time uses it.
scratch_base=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_base=/dev/shm; fi
scratch=$scratch_base/orrin-fuzz-check
exec 9> "$scratch.lock"
flock 9
rm -rf "$scratch"
trap 'rm -rf "$work" "$scratch"' EXIT

# The same seed gives the same runs only if nothing else steers them: addresses are fixed (without
# it the fuzzing is still sound, only not repeatable), the allocator never hands memory back to the
# system on a timer, and libFuzzer does not learn from compared values (pointers among them);
# scripts/fuzz.sh explores with all of that on.
fixed_addresses=(setarch "$(uname -m)" -R)
"${fixed_addresses[@]}" true 2>/dev/null || fixed_addresses=()
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_release_to_os_interval_ms=-1

findings=build/fuzz/findings
check_one() {
  local name=$1
  local binary=build/fuzz/fuzz/$name out=$work/$name
  local count=${runs[$name]:-$default_runs}
  mkdir -p "$out/new" "$scratch/$name"
  local dirs=()
  for d in "fuzz/corpus/$name" "fuzz/repro/$name"; do [ -d "$d" ] && dirs+=("$d"); done
  local inputs=()
  for d in "${dirs[@]}"; do
    for f in "$d"/*; do [ -f "$f" ] && inputs+=("$f"); done
  done
  local common=(-rss_limit_mb=2048 -timeout=120 -artifact_prefix="$out/")
  local status=0 what
  if ((${#inputs[@]})); then
    TMPDIR=$scratch/$name "${fixed_addresses[@]}" "$binary" "${common[@]}" "${inputs[@]}" > "$out/replay.log" 2>&1 ||
      status=1
  fi
  if ((status)); then
    what="replay failed"
    cp "$out/replay.log" "$out/log"
  elif TMPDIR=$scratch/$name "${fixed_addresses[@]}" "$binary" "${common[@]}" -seed=$seed -runs="$count" -reload=0 \
      -use_cmp=0 "$out/new" "${dirs[@]}" > "$out/log" 2>&1; then
    what=ok
    # For checking that runs repeat: what each run reached.
    if [ -n "${FUZZ_STATS:-}" ]; then what="ok ($(grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*' "$out/log" | tail -n 1))"; fi
  else
    status=1
    what="fuzzing failed"
  fi
  printf '%s: %d inputs replayed, %d runs from seed %d: %s\n' "$name" "${#inputs[@]}" "$count" "$seed" "$what" \
    > "$out/summary"
  if ((status)); then
    tail -n 40 "$out/log" >> "$out/summary"
    for crash in "$out"/crash-* "$out"/leak-* "$out"/timeout-* "$out"/oom-*; do
      [ -f "$crash" ] || continue
      mkdir -p "$findings/$name"
      cp "$crash" "$findings/$name/"
      echo "input kept in $findings/$name/$(basename "$crash"); once fixed, move it to fuzz/repro/$name/" \
        >> "$out/summary"
      if (($(stat -c %s "$crash") <= 4096)); then echo "base64: $(base64 -w 0 "$crash")" >> "$out/summary"; fi
    done
  fi
  return $status
}

echo "== fuzz check: ${#names[@]} harnesses, seed $seed$( ((${#fixed_addresses[@]})) || echo ', address randomisation on')"
jobs=${FUZZ_JOBS:-$(nproc)}
running=0
for name in "${names[@]}"; do
  if [ ! -x "build/fuzz/fuzz/$name" ]; then
    echo "$name: no such harness" > "$work/missing-$name"
    continue
  fi
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  check_one "$name" &
  running=$((running + 1))
done
wait || true

status=0
for name in "${names[@]}"; do
  if [ -f "$work/missing-$name" ]; then
    cat "$work/missing-$name"
    status=1
  elif [ -f "$work/$name/summary" ]; then
    cat "$work/$name/summary"
    head -n 1 "$work/$name/summary" | grep -q ': ok' || status=1
  else
    echo "$name: no result"
    status=1
  fi
done
exit $status
