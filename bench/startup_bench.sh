#!/bin/sh
# Whole-process timing of the workshop's headless start (Release build), with
# hyperfine: from exec to the opening box's wait for a key, where an empty input script
# ends the run (exit code 3). The program file runs from a folder of its own, as its
# drive C: (a crowded folder is listed at every start), once with the VGA opening
# picture and once on CGA, which shows the box alone.
# usage: bench/startup_bench.sh [build folder]   (default: build)
set -e
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/QMX_DEMO.EXE" "$work/"
: > "$work/empty.txt"
cd "$work"
echo "cores: $(nproc); load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "shared libraries loaded at start: $(ldd ./QMX_DEMO.EXE | grep -c '=>')"
export QMX_HOST=headless QMX_INPUT=empty.txt
hyperfine -N -i --warmup 50 --runs 1000 -n "start (VGA, opening picture)" ./QMX_DEMO.EXE
QMX_ADAPTER=cga hyperfine -N -i --warmup 50 --runs 1000 -n "start (CGA, box alone)" ./QMX_DEMO.EXE
