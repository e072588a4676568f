#!/usr/bin/env bash
# Frame times, draw calls and triangles of the busiest view of each gameplay scene at each graphics quality,
# in a 1280x720 window on a virtual display with Mesa's software renderer and no frame-rate cap.
# Build the release preset first. Runs one after another so that the figures compare within a run.
#   bench/window_bench.sh [BINARY] [SECONDS] [QUALITIES] [VIEWS]
#   e.g. bench/window_bench.sh build/busway 10 "medium" "OpenWorld_ZR:4:1 GreenLand_ZR:2:9"
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/busway}
seconds=${2:-10}
qualities=${3:-low medium high}
# scene:mode:level; the carrier and countryside levels open with instructions to close first.
views=${4:-OpenWorld_ZR:4:1 FreeMode_ZR:0:1 GamePlay_ZR:1:1 GamePlay_ZR:1:19 GreenLand_ZR:2:9 RacingMode_ZR:3:20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 1\ndrive 1 0.1\nwait %s\n' "$seconds" > "$work/drive.txt"
printf 'wait 0.3\npress GameManager_ZR.OkButton\nwait 1\ndrive 1 0.05\nwait %s\n' "$seconds" > "$work/instructed.txt"
for view in $views; do
  IFS=: read -r scene mode level <<< "$view"
  script="$work/drive.txt"
  if [ "$mode" = 1 ] || [ "$mode" = 2 ]; then script="$work/instructed.txt"; fi
  for quality in $qualities; do
    run="$work/$scene-$level-$quality"
    mkdir -p "$run/busway"
    printf '{"graphics_quality": "%s"}\n' "$quality" > "$run/busway/settings.json"
    SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$run" xvfb-run -a -s "-screen 0 1280x720x24" \
      "$binary" --scene "$scene" --set Current_Mode="$mode" --set Level_Num="$level" --fps 1000 \
      --data-dir "$run/data" --script "$script" --frame-stats "$run/stats.json" > /dev/null
    printf '%-14s L%-3s %-7s %s\n' "$scene" "$level" "$quality" "$(cat "$run/stats.json")"
  done
done
