#!/bin/sh
# Runs the controller with the full application on the real clock for 60 s
# (TC_FULL_RUN_SECONDS) and prints its figures: CPU use as a share of one host
# core, the 5 ms clock-tick jitter (p50, p99, max), the load figures the
# service protocol serves. Fails on a slip or overrun line.
# Builds the controller and the peer tests first (TC_NO_BUILD=1 skips).
set -eu
cd "$(dirname "$0")/.."
if [ "${TC_NO_BUILD:-0}" != 1 ]; then
  cmake --preset default >/dev/null
  cmake --build build/default -j4 --target controller peers_tests
fi
export TC_FULL_RUN_SECONDS="${TC_FULL_RUN_SECONDS:-60}"
out=$(build/default/tests/peers_tests --gtest_filter='IntRealClock.*' 2>&1) || status=$?
echo "$out" | grep '^figure ' | sed 's/^figure //'
if [ "${status:-0}" != 0 ]; then
  echo "$out" >&2
  exit "$status"
fi
