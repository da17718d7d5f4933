#!/bin/sh
# Runs one fuzz target of the fuzz preset for a time:
#   scripts/fuzz.sh TARGET SECONDS
# TARGET is a name of tests/fuzz/ (modbus_slave, service_request, ...). The
# committed corpus tests/fuzz/corpus/TARGET is read, never written: new inputs
# go to the build's work folder, and a crash, leak or time-out is written there
# and ends the run with a failure. The dictionary tests/fuzz/TARGET.dict is
# used when there is one. TC_FUZZ_BUILD names the build folder (build/fuzz).
set -eu
[ $# -eq 2 ] || { echo "usage: $0 TARGET SECONDS" >&2; exit 2; }
target=$1
seconds=$2
src="$(cd "$(dirname "$0")/.." && pwd)"
build=${TC_FUZZ_BUILD:-$src/build/fuzz}
exe="$build/tests/fuzz/fuzz_$target"
[ -x "$exe" ] || { echo "no fuzz target $exe (cmake --preset fuzz && cmake --build --preset fuzz)" >&2; exit 2; }
work="$build/fuzz-work/$target"
mkdir -p "$work/new" "$work/found"
corpus="$src/tests/fuzz/corpus/$target"
dict=""
[ -f "$src/tests/fuzz/$target.dict" ] && dict="-dict=$src/tests/fuzz/$target.dict"
# shellcheck disable=SC2086
exec "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/found/" $dict "$work/new" $( [ -d "$corpus" ] && echo "$corpus" )
