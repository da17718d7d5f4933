#!/bin/sh
# Builds and runs every test in every preset CI needs: plain, ASan+UBSan, TSan.
set -eu
cd "$(dirname "$0")/.."
presets=${TC_PRESETS:-"default asan tsan"}
for p in $presets; do
  echo "=== preset $p ==="
  cmake --preset "$p"
  cmake --build --preset "$p"
  ctest --preset "$p"
done
