#!/bin/sh
# Long runs that CI keeps short: the same tests as the suite, with many more
# trials. Builds the default preset first.
#   TC_DELETE_RUNS     rounds of deleting a task while it runs under the lock (default 500)
#   TC_EE_KILL_TRIALS  kill -9 during a save of the tunables save file (default 200)
set -eu
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j4 --target platform_tests storage_tests
echo "=== kernel: a task deleted while it runs under the lock, ${TC_DELETE_RUNS:-500} rounds ==="
TC_DELETE_RUNS=${TC_DELETE_RUNS:-500} ./build/default/tests/platform_tests \
  --gtest_filter='ZtosTest.ProcessDeletedWhileItRunsUnderTheLockEnds'
echo "=== save file: kill -9 during a save, ${TC_EE_KILL_TRIALS:-200} trials ==="
TC_EE_KILL_TRIALS=${TC_EE_KILL_TRIALS:-200} ./build/default/tests/storage_tests \
  --gtest_filter='EEFileTest.KillDuringASaveNeverLosesTheSaveFile'
