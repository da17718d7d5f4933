#!/bin/sh
# The test command: installs what the build and the tests' peer programs need
# (only what is missing), then builds and runs the tests in every preset:
# plain, ASan+UBSan, TSan (TSan: the folders with processes and threads; see
# CMakePresets.json), and the fuzz targets, each run briefly on its corpus.
set -eu
cd "$(dirname "$0")/.."
./scripts/install_needs.sh test
presets=${TC_PRESETS:-"default asan tsan fuzz"}
for p in $presets; do
  echo "=== preset $p ==="
  cmake --preset "$p"
  cmake --build --preset "$p"
  ctest --preset "$p"
done
