#!/bin/bash
# Drives the program in a real window under Xvfb with real key presses (no script):
# close the opening box and the opening help text, choose Quit, ask for the order form, then close the
# text screen the window keeps after the program ends.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/QMX_DEMO.EXE"
cd "$work"
QMX_HOST=sdl ./QMX_DEMO.EXE > out.txt 2> err.txt &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --name "Tessarix Workshop" > /dev/null || { echo "no window"; kill "$pid"; exit 1; }
send() { sleep 0.5; xdotool key "$1"; }
send space
send Escape
send End
send Return
send y
send space
for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2> /dev/null; then kill "$pid"; echo "the program did not end"; exit 1; fi
wait "$pid"
code=$?
if [ "$code" != 0 ]; then echo "exit code $code"; cat out.txt err.txt; exit 1; fi
grep -q "^| Order form for Tessarix Workshop (PC version)" out.txt || { echo "no order form"; cat out.txt; exit 1; }
echo "live window run passed"
