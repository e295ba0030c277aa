#!/bin/sh
# Whole-process timings of tessarix (Release build), with hyperfine:
#  1. one 640 x 480 depth map to PNG, beside netpbm's pamstereogram on the same map;
#  2. 100 such maps in one run over all cores, against the same 100 one at a time.
# usage: bench/cli_bench.sh [build folder]   (default: build)
set -e
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A rounded hill with a plateau and a few steps: a typical rendered depth map.
python3 - <<'PY'
import math
w, h = 640, 480
for i in range(100):
    data = bytearray()
    for y in range(h):
        for x in range(w):
            d = math.hypot(x - 320 - i, y - 240)
            v = max(0, 255 - int(d * 1.2)) if d > 40 else 230
            if 450 < x < 600 and 60 < y < 140: v = 120
            data.append(v)
    open(f"map{i:03}.pgm", "wb").write(b"P5\n640 480\n255\n" + bytes(data))
PY
echo "cores: $(nproc)"
hyperfine -N --warmup 10 --runs 200 \
  "$build/tessarix map000.pgm -o one.png --seed 1" \
  "pamstereogram map000.pgm"
mkdir -p par seq
hyperfine --warmup 1 --runs 10 \
  "$build/tessarix map*.pgm -o par/ --seed 1 -q" \
  "$build/tessarix map*.pgm -o seq/ --seed 1 -q -j 1"
