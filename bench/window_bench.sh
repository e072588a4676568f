#!/usr/bin/env bash
# Frame times and draw calls of the busiest gameplay scene (the open world) at each graphics quality,
# in a 1280x720 window on a virtual display with Mesa's software renderer and no frame-rate cap.
# Build the release preset first.
#   bench/window_bench.sh [BINARY] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/busway}
seconds=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 1\ndrive 1 0.1\nwait %s\n' "$seconds" > "$work/drive.txt"
for quality in low medium high; do
  mkdir -p "$work/$quality/busway"
  printf '{"graphics_quality": "%s"}\n' "$quality" > "$work/$quality/busway/settings.json"
  SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/$quality" xvfb-run -a -s "-screen 0 1280x720x24" \
    "$binary" --scene OpenWorld_ZR --set Current_Mode=4 --set Level_Num=1 --fps 1000 \
    --data-dir "$work/$quality/data" --script "$work/drive.txt" --frame-stats "$work/$quality/stats.json"
  printf '%-7s %s\n' "$quality" "$(cat "$work/$quality/stats.json")"
done
