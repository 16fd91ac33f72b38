#!/usr/bin/env bash
# Builds the headless host and runs the demo scenario; its shots go to build/<preset>/shots/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
preset=${PRESET:-default}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target host
"build/$preset/host/host" --scenario res/scenarios/demo.txt --shots "build/$preset/shots" "$@"
