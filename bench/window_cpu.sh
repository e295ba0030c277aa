#!/bin/bash
# CPU the program takes while it waits for the user in a real window (Xvfb), in the
# opening help text, the main menu, a question box, the text screen (the order form's
# question) and the text screen the window keeps after the end. Figures only, for the
# README: run it under xvfb-run,
#   xvfb-run -a -s "-screen 0 1024x768x24" bench/window_cpu.sh build/QMX_DEMO.EXE [seconds]
set -u
program=$(realpath "$1")
seconds=${2:-10}
work=$(mktemp -d)
trap 'kill "$pid" 2> /dev/null; rm -rf "$work"' EXIT
cp "$program" "$work/QMX_DEMO.EXE"
cd "$work"
QMX_HOST=sdl ./QMX_DEMO.EXE > out.txt 2> err.txt &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --name "Tessarix Workshop" > /dev/null || { echo "no window"; exit 1; }
hz=$(getconf CLK_TCK)
# utime + stime of the program, in clock ticks
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
measure() {
    sleep 2
    local before after
    before=$(cpu)
    sleep "$seconds"
    after=$(cpu)
    awk -v what="$1" -v used="$((after - before))" -v hz="$hz" -v s="$seconds" \
        'BEGIN { printf "%-28s %5.2f %% of a core\n", what, 100 * used / hz / s }'
}
measure "opening help text"
xdotool key Escape
measure "main menu"
xdotool key Escape
measure "question box (Exit?)"
xdotool key Return
measure "text screen (order form?)"
xdotool key n
measure "text screen kept at the end"
xdotool key space
