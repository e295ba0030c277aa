#!/bin/bash
# Drives the program in a real window under Xvfb with real key presses (no script): Print
# a File sends a file larger than a pipe holds to a printer command that does not read.
# The progress window is shown; while the program waits for the printer (real time,
# before the time-out question) its process uses less than a tenth of a core; Esc
# gives up the print (message 24) and the program quits normally.
set -u
program=$1
find_text=$2
work=$(mktemp -d)
pid=
cleanup() {
    touch "$work/go"  # lets the printer command read to the end and finish
    [ -n "$pid" ] && kill -0 "$pid" 2> /dev/null && kill "$pid"
    sleep 0.2
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$1"; cat "$work/err.txt" 2> /dev/null; exit 1; }
cp "$program" "$work/QMX_DEMO.EXE"
cd "$work"
head -c 300000 /dev/urandom > JOB.PCL
QMX_HOST=sdl QMX_MOUSE=none QMX_LPT1="|while [ ! -e '$work/go' ]; do sleep 0.05; done; cat > /dev/null" \
    ./QMX_DEMO.EXE > out.txt 2> err.txt &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "Tessarix Workshop" | head -1)
[ -n "$window" ] || fail "no window"
# A window of 640 x 480 shows the 640 x 480 screen pixel for pixel.
xdotool windowsize "$window" 640 480
send() { sleep 0.4; xdotool key "$@"; }
send space                                        # the opening box
send Escape                                       # the opening help text
send --delay 60 Down Down Down Down Down Down Down Down Down Down
send Return                                       # Print a File
send Escape                                       # its help text
sleep 0.4
xdotool type --delay 60 "JOB"
send Return                                       # the file: printing starts
sleep 1.5                                         # the pipe is full by now
/usr/bin/import -window root shot.png 2> /dev/null || fail "no screenshot"
"$find_text" shot.png "Printing JOB.pcl" "    Amount Printed: " "    Press Esc to cancel   " ||
    fail "no progress window"
hz=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
c0=$(cpu)
t0=$(date +%s%N)
sleep 4
c1=$(cpu)
t1=$(date +%s%N)
# processor time over wall time, in percent of one core
used=$(( (c1 - c0) * 1000000000 / hz * 100 / (t1 - t0) ))
echo "processor while waiting for the printer: ${used}% of a core"
[ "$used" -lt 10 ] || fail "the wait keeps the processor busy: ${used}% of a core"
send Escape                                       # gives the print up
sleep 1.8                                         # the keyboard stays quiet for a second
/usr/bin/import -window root message.png 2> /dev/null || fail "no screenshot"
"$find_text" message.png "The file was NOT  " || fail "no message 24"
touch go                                          # the printer may take the rest now
send Return
send End
send Return
send n
send space                                        # the text screen the window keeps
for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
kill -0 "$pid" 2> /dev/null && fail "the program did not end"
wait "$pid"
code=$?
pid=
[ "$code" = 0 ] || fail "exit code $code"
echo "live printer wait passed"
