#!/bin/sh
# Whole-process timings of tessarix (Release build), with hyperfine, in a folder on the
# disk (under TMPDIR) and in one in memory (/dev/shm):
#  1. one 640 x 480 depth map to PNG (to a file and to standard output), beside netpbm's
#     pamstereogram on the same map (which writes to standard output), in one run;
#  2. 100 such maps in one run over all cores, against the same 100 one at a time, the
#     outputs of the previous run being replaced (as when a batch is run again);
# and then, on the disk, for 1920 x 1080 and 3200 x 2400 maps, in one run each:
#  3. tessarix in colour and in black and white beside pamstereogram in colour and in
#     black and white with matched options (printed below), and beside the least a
#     stereogram takes (bench/minimal_stereogram: read the map, link the dots, write a
#     raw PGM, on one core), and tessarix on one core as well, the two pinned to the
#     same core (the least busy one over a second, or BENCH_CORE); medians;
#  4. the PNG sizes beside pamtopng's PNG of pamstereogram's picture;
#  5. the peak memory of a 7680 x 4320 map to PNG.
# usage: bench/cli_bench.sh [build folder]   (default: build)
set -e
build=$(cd "${1:-build}" && pwd)
maps=$(mktemp -d)
trap 'rm -rf "$maps" "$disk" "$memory"' EXIT
# A rounded hill with a plateau and a few steps: a typical rendered depth map.
python3 - "$maps" <<'PY'
import math, sys
w, h = 640, 480
for i in range(100):
    data = bytearray()
    for y in range(h):
        for x in range(w):
            d = math.hypot(x - 320 - i, y - 240)
            v = max(0, 255 - int(d * 1.2)) if d > 40 else 230
            if 450 < x < 600 and 60 < y < 140: v = 120
            data.append(v)
    open(f"{sys.argv[1]}/map{i:03}.pgm", "wb").write(b"P5\n640 480\n255\n" + bytes(data))
# The same hill at the larger sizes.
for w, h in ((1920, 1080), (3200, 2400), (7680, 4320)):
    rows = []
    for y in range(h):
        row = bytearray(w)
        for x in range(w):
            d = math.hypot((x - w / 2) * 640 / w, (y - h / 2) * 480 / h)
            row[x] = max(0, 255 - int(d * 1.2)) if d > 40 else 230
        rows.append(bytes(row))
    open(f"{sys.argv[1]}/hill{w}.pgm", "wb").write(b"P5\n%d %d\n255\n" % (w, h) + b"".join(rows))
PY
echo "cores: $(nproc); load: $(cut -d' ' -f1-3 /proc/loadavg)"
disk=$(mktemp -d)
memory=$( [ -d /dev/shm ] && mktemp -d -p /dev/shm || true)
for place in "$disk" $memory; do
  cp "$maps"/map*.pgm "$place"/
  cd "$place"
  echo "== maps and outputs in $(df --output=fstype "$place" | tail -1) ($place)"
  hyperfine -N --warmup 20 --runs 300 \
    "$build/tessarix map000.pgm -o one.png --seed 1" \
    "$build/tessarix map000.pgm -o - --seed 1" \
    "pamstereogram map000.pgm"
  mkdir -p par seq
  hyperfine --warmup 1 --runs 10 \
    "$build/tessarix map*.pgm -o par/ --seed 1 -q" \
    "$build/tessarix map*.pgm -o seq/ --seed 1 -q -j 1"
done

cd "$disk"
cp "$maps"/hill*.pgm .
# Matched: far separation 80 pixels (2.5 in at 64 dpi, half of it), 27 levels of depth
# (pamstereogram's near plane at half the distance: 53 pixels apart, 80 - 53 = 27).
ours="--strip 80 --depth 27 --guides none --seed 1"
theirs="-eyesep 2.5 -dpi 64 -depth 0.5 -randomseed 1"
echo "== matched options: tessarix $ours; pamstereogram $theirs"
pamstereogram -verbose $theirs hill1920.pgm 2>&1 >/dev/null | grep -E "pattern width|levels" || true
# On a shared machine a core may be taken by others: the one-core runs share the core
# that was least busy while the script looked.
core=${BENCH_CORE:-$(python3 -c "
import time
def busy():
    d = {}
    for l in open('/proc/stat'):
        f = l.split()
        if f[0].startswith('cpu') and f[0] != 'cpu':
            v = list(map(int, f[1:]))
            d[int(f[0][3:])] = (sum(v), v[3] + v[4])
    return d
a = busy(); time.sleep(1); b = busy()
print(min(a, key=lambda c: 1 - (b[c][1] - a[c][1]) / max(1, b[c][0] - a[c][0])))")}
echo "== one-core runs on core $core"
median() {  # the median of each command of a hyperfine JSON export, in ms
  python3 -c "
import json, sys
for r in json.load(open(sys.argv[1]))['results']:
    print('  %8.2f ms  %s' % (r['median'] * 1000, r['command']))" "$1"
}
for w in 1920 3200; do
  echo "== hill$w.pgm: medians"
  hyperfine -N --warmup 5 --runs 40 --export-json "times$w.json" \
    "$build/tessarix hill$w.pgm -o colour.png $ours" \
    "$build/tessarix hill$w.pgm -o mono.png -f png-mono $ours" \
    "$build/bench/minimal_stereogram hill$w.pgm 80 27" \
    "taskset -c $core $build/tessarix hill$w.pgm -o colour.png $ours" \
    "pamstereogram -color $theirs hill$w.pgm" \
    "pamstereogram $theirs hill$w.pgm" \
    "taskset -c $core $build/bench/minimal_stereogram hill$w.pgm 80 27" >/dev/null
  median "times$w.json"
  python3 -c "
import json, sys
v = [r['median'] for r in json.load(open(sys.argv[1]))['results']]  # in the order above
print('  colour / pamstereogram -color: %.2f' % (v[0] / v[4]))
print('  black and white / pamstereogram: %.2f' % (v[1] / v[5]))
print('  colour / minimal loop: %.2f; both on core $core: %.2f' % (v[0] / v[2], v[3] / v[6]))" "times$w.json"
  "$build/tessarix" hill$w.pgm -o colour.png $ours
  "$build/tessarix" hill$w.pgm -o mono.png -f png-mono $ours
  pamstereogram -color $theirs hill$w.pgm | pamtopng > their-colour.png
  pamstereogram $theirs hill$w.pgm | pamtopng > their-mono.png
  echo "  PNG bytes: colour $(stat -c %s colour.png) (pamtopng $(stat -c %s their-colour.png));" \
       "black and white $(stat -c %s mono.png) (pamtopng $(stat -c %s their-mono.png))"
done
echo "== hill7680.pgm (7680 x 4320) to PNG: peak memory"
/usr/bin/time -f "  %M KiB peak, %e s" "$build/tessarix" hill7680.pgm -o big.png --seed 1
