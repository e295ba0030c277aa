#!/bin/sh
# What input that costs without limit costs tessarix (Release build):
#  1. a 640 x 480 PNG of about 0.9 MB (noise), alone and with 1 GiB of zeros after its
#     compressed stream inside its IDAT chunk (hyperfine);
#  2. standard input that never ends (/dev/zero): peak memory and time;
#  3. 16-bit maps of 8192 x 8192 (grey PNG, colour PNG, PGM): peak memory.
# usage: bench/cli_input.sh [tessarix program]   (default: build/tessarix)
# The files (1.1 GB) are made in a folder under TMPDIR and removed at the end.
set -e
tessarix=$(realpath "${1:-build/tessarix}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'PY'
import os, struct, zlib
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
w, h = 640, 480
rows = b''.join(b'\0' + os.urandom(w * 3) for y in range(h))
stream = zlib.compress(rows, 9)
head = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
open('alone.png', 'wb').write(head + chunk(b'IDAT', stream) + chunk(b'IEND', b''))
zeros, n = bytes(1 << 24), 1 << 30
with open('trailing.png', 'wb') as f:
    f.write(head + struct.pack('>I', len(stream) + n) + b'IDAT' + stream)
    crc = zlib.crc32(b'IDAT' + stream)
    for i in range(n // len(zeros)):
        f.write(zeros)
        crc = zlib.crc32(zeros, crc)
    f.write(struct.pack('>I', crc) + chunk(b'IEND', b''))
big = 8192
ramp = struct.pack('>%dH' % big, *[(x * 8) & 0xFFFF for x in range(big)])
with open('grey16.pgm', 'wb') as f:
    f.write(b'P5\n%d %d\n65535\n' % (big, big))
    for y in range(big): f.write(ramp)
PY
convert -size 8192x8192 -depth 16 gradient: grey16.png
convert -size 8192x8192 -depth 16 gradient:red-blue colour16.png
ls -l alone.png trailing.png
hyperfine -N -w 3 -r 30 "$tessarix alone.png -o a.png --seed 1" "$tessarix trailing.png -o t.png --seed 1" || true
peak() { /usr/bin/time -f "%M KiB peak, %e s" "$@" 2>&1 | tail -2; }
echo "/dev/zero:"; peak sh -c "exec '$tessarix' - -o z.png < /dev/zero" || true
for f in grey16.png colour16.png grey16.pgm; do echo "$f:"; peak "$tessarix" "$f" -o out.png; done
