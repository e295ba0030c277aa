#!/bin/sh
# Whole-process timings of tessarix (Release build), with hyperfine, in a folder on the
# disk (under TMPDIR) and in one in memory (/dev/shm):
#  1. one 640 x 480 depth map to PNG (to a file and to standard output), beside netpbm's
#     pamstereogram on the same map (which writes to standard output), in one run;
#  2. 100 such maps in one run over all cores, against the same 100 one at a time, the
#     outputs of the previous run being replaced (as when a batch is run again).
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
PY
echo "cores: $(nproc); load: $(cut -d' ' -f1-3 /proc/loadavg)"
disk=$(mktemp -d)
memory=$( [ -d /dev/shm ] && mktemp -d -p /dev/shm || true)
for place in "$disk" $memory; do
  cp "$maps"/*.pgm "$place"/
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
