#!/bin/bash
# Drives the program in a real window under Xvfb with real key presses (no script):
# close the opening box and the opening help text, choose Quit, ask for the order form, then close the
# text screen the window keeps after the program ends.
# The window shows a new picture only where the program waits (for the user or for
# time), so each key is sent once the picture has changed after the one before.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/QMX_DEMO.EXE"
cd "$work"
QMX_HOST=sdl ./QMX_DEMO.EXE > out.txt 2> err.txt &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "Tessarix Workshop" | head -n 1)
[ -n "$window" ] || { echo "no window"; kill "$pid"; exit 1; }

# More than `least` bytes of the window's pixels differ from dump $1, or, without one,
# from a blank (black) window? The blinking text cursor changes far fewer (some 60
# window pixels of 3 colour bytes); every step of the run changes far more.
least=600
dump() { xwd -silent -id "$window" > "$1" 2> /dev/null; }
changed() {
  if [ $# -gt 1 ]; then
    [ "$(cmp -l "$1" "$2" | head -n $((least + 1)) | wc -l)" -gt "$least" ]
  else
    # xwd's header (its length first), then a colour map of 12-byte entries (the count
    # at byte 76), then the pixels.
    local header colours
    header=$(od -An -tu4 --endian=big -N4 "$1")
    colours=$(od -An -tu4 --endian=big -j76 -N4 "$1")
    [ "$(tail -c +$((header + 12 * colours + 1)) "$1" | tr -d '\000' | head -c $((least + 1)) | wc -c)" -gt "$least" ]
  fi
}

# Waits, at most 30 s, until the window's picture has changed (as above); the picture
# is left in now.xwd.
wait_for_change() {
  local deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$pid" 2> /dev/null || return 1
    if dump now.xwd && changed now.xwd "$@"; then return 0; fi
  done
  return 1
}

wait_for_change || { echo "the opening screen never showed"; kill "$pid"; exit 1; }
for key in space Escape End Return y; do
  mv now.xwd before.xwd
  xdotool key "$key"
  wait_for_change before.xwd || { echo "no new picture after $key"; kill "$pid" 2> /dev/null; exit 1; }
done
xdotool key space
timeout 30 tail --pid="$pid" -f /dev/null
if kill -0 "$pid" 2> /dev/null; then kill "$pid"; echo "the program did not end"; exit 1; fi
wait "$pid"
code=$?
if [ "$code" != 0 ]; then echo "exit code $code"; cat out.txt err.txt; exit 1; fi
grep -q "^| Order form for Tessarix Workshop (PC version)" out.txt || { echo "no order form"; cat out.txt; exit 1; }
echo "live window run passed"
