#!/bin/sh
# Builds and runs the tests in every preset CI needs: plain, ASan+UBSan, TSan
# (TSan: the folders with processes and threads; see CMakePresets.json).
set -eu
cd "$(dirname "$0")/.."
presets=${TC_PRESETS:-"default asan tsan"}
for p in $presets; do
  echo "=== preset $p ==="
  cmake --preset "$p"
  cmake --build --preset "$p"
  ctest --preset "$p"
done
