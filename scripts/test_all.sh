#!/bin/sh
# The test command: installs what the build and the tests' peer programs need
# (only what is missing), then builds and runs the tests in every preset:
# plain, ASan+UBSan, TSan (TSan: the folders with processes and threads; see
# CMakePresets.json), and the fuzz targets, each run briefly on its corpus.
# Each preset's build and test times are printed as it ends.
set -eu
cd "$(dirname "$0")/.."
./scripts/install_needs.sh test
presets=${TC_PRESETS:-"default asan tsan fuzz"}
# Most test programs mostly wait (peers on real time, controllers started and
# stopped): as many run side by side as there are cores, at least four (the
# presets' own count) and at most eight. A fuzz target computes for the whole
# of its fixed time: one a core, at least two (the preset's own count).
cores=$(nproc 2>/dev/null || echo 4)
jobs=$cores
[ "$jobs" -ge 4 ] || jobs=4
[ "$jobs" -le 8 ] || jobs=8
fuzz_jobs=$cores
[ "$fuzz_jobs" -ge 2 ] || fuzz_jobs=2
for p in $presets; do
  echo "=== preset $p ==="
  start=$(date +%s)
  cmake --preset "$p"
  cmake --build --preset "$p"
  built=$(date +%s)
  if [ "$p" = fuzz ]; then
    ctest --preset "$p" -j "$fuzz_jobs"
  else
    ctest --preset "$p" -j "$jobs"
  fi
  echo "=== preset $p: built in $((built - start)) s, tested in $(($(date +%s) - built)) s ==="
done
