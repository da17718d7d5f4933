#!/bin/sh
# Long runs that CI keeps short: the deletion-under-the-lock round of the process
# tests 500 times on the real clock. Needs a built preset (default: default).
set -eu
cd "$(dirname "$0")/.."
preset=${1:-default}
TC_DELETE_RUNS=500 "build/$preset/tests/platform_tests" --gtest_filter='ZtosTest.ProcessDeletedWhileItRunsUnderTheLockEnds'
