#!/bin/sh
# Long runs that CI leaves out: the same tests as the suite, with many more
# trials. Builds the default preset first.
#   TC_EE_KILL_TRIALS  kill -9 during a save of the tunables save file (default 200)
set -eu
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j4 --target storage_tests
echo "=== save file: kill -9 during a save, ${TC_EE_KILL_TRIALS:-200} trials ==="
TC_EE_KILL_TRIALS=${TC_EE_KILL_TRIALS:-200} ./build/default/tests/storage_tests \
  --gtest_filter='EEFileTest.KillDuringASaveNeverLosesTheSaveFile'
