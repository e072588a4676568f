#!/bin/sh
# Runs a command on a virtual X display of its own: on_virtual_display.sh WIDTHxHEIGHT COMMAND...
# The server picks a free display number itself (-displayfd), so runs started together never race
# for one; the command's exit code is passed on, 125 when no server could start.
size=$1
shift
dir=$(mktemp -d) || exit 125
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
server=$!
tries=0
while [ ! -s "$dir/display" ] && [ $tries -lt 200 ]; do
    kill -0 $server 2>/dev/null || break
    sleep 0.05
    tries=$((tries + 1))
done
if [ ! -s "$dir/display" ]; then
    kill $server 2>/dev/null
    cat "$dir/server.log" >&2
    rm -rf "$dir"
    exit 125
fi
DISPLAY=":$(cat "$dir/display")" "$@"
code=$?
kill $server 2>/dev/null
wait $server 2>/dev/null
rm -rf "$dir"
exit $code
