#!/usr/bin/env bash
# Fuzzes one reader: fuzz/run.sh TARGET [SECONDS] [libFuzzer options...]   (build first: README, "Fuzzing")
# One process, one thread. It starts from the kept corpus in fuzz/corpus/TARGET and grows a working
# copy in build/fuzz/work/TARGET; an input that breaks the reader lands in build/fuzz/crashes/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz/run.sh TARGET [SECONDS] [libFuzzer options...]}
seconds=${2:-600}
shift $(( $# < 2 ? $# : 2 ))

binary=build/fuzz/fuzz/fuzz_$target
[ -x "$binary" ] || { echo "no $binary: cmake --preset fuzz && cmake --build --preset fuzz" >&2; exit 2; }
work=build/fuzz/work/$target
crashes=build/fuzz/crashes/$target
mkdir -p "$work" "$crashes"
cp -n fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true

options=(-max_total_time="$seconds" -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$crashes"/)
dictionary=fuzz/dictionaries/$target.dict
case "$target" in scene_data | buses | ui_layout | settings) dictionary=fuzz/dictionaries/json.dict ;; esac
[ -f "$dictionary" ] && options+=(-dict="$dictionary")

# The readers take files: theirs go to a folder of the process's own, in memory when it can be.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
exec "$binary" "${options[@]}" "$@" "$work"
