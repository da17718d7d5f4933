#!/bin/sh
# The test command: installs what the build and the tests' peer programs need
# (only what is missing), then builds and runs the tests in every preset:
# plain, ASan+UBSan, TSan (TSan: the folders with processes and threads; see
# CMakePresets.json), and the fuzz targets, each run briefly on its corpus.
# Each preset's build and test times are printed as it ends.
#
# The next preset builds while this one's tests run: most test programs mostly
# wait (peers on real time, controllers started and stopped), and the build
# takes the cores they leave idle. Beside the tests the build runs at the
# lowest priority, so the tests keep the cores they use. It runs in a
# session of its own, which the kernel may schedule as one group beside the
# tests' group as an equal: that group's priority is lowered as well. When the
# tests end, the build is stopped and goes on in the foreground with every core
# (the build tool resumes where it stopped). Its output so far is printed then.
set -eu
cd "$(dirname "$0")/.."
./scripts/install_needs.sh test
presets=${TC_PRESETS:-"default asan tsan fuzz"}
# Most test programs mostly wait (the peers' shards on real time) while others
# compute (the application's shards): twice as many run side by side as there
# are cores, at least four (the presets' own count) and at most sixteen. A fuzz
# target computes for the whole of its fixed time: one a core, at least two
# (the preset's own count).
cores=$(nproc 2>/dev/null || echo 4)
jobs=$((cores * 2))
[ "$jobs" -ge 4 ] || jobs=4
[ "$jobs" -le 16 ] || jobs=16
fuzz_jobs=$cores
[ "$fuzz_jobs" -ge 2 ] || fuzz_jobs=2
# Each fuzz target runs 20 s where the cores let the thirteen end within about
# a minute; on fewer cores each runs shorter (at least 8 s, its corpus first),
# so that a two-core machine keeps the whole command well inside its time.
fuzz_seconds=$((fuzz_jobs * 60 / 13))
[ "$fuzz_seconds" -ge 8 ] || fuzz_seconds=8
[ "$fuzz_seconds" -le 20 ] || fuzz_seconds=20
side_jobs=$cores

logs=build/test_all
mkdir -p "$logs"
side=""  # the process group of the build running beside the tests
stop_side() {
  if [ -n "$side" ]; then
    kill -TERM "-$side" 2>/dev/null || true
    wait "$side" 2>/dev/null || true
    side=""
  fi
}
trap stop_side EXIT
trap 'exit 130' INT TERM

# Configures and builds preset $1 beside the tests (in a session of its own, so
# that the whole build can be stopped), its output in $logs/$1.log, its start
# time in $logs/$1.start.
build_beside() {
  date +%s >"$logs/$1.start"
  setsid sh -c '
    echo 19 >"/proc/$$/autogroup" 2>/dev/null || true
    { cmake --preset "$1" && nice -n 19 cmake --build --preset "$1" -j "$2"; } >"$3/$1.log" 2>&1
  ' build_beside "$1" "$side_jobs" "$logs" &
  side=$!
}

for p in $presets; do
  echo "=== preset $p ==="
  start=$(date +%s)
  if [ -n "$side" ]; then
    stop_side
    cat "$logs/$p.log"
    start=$(cat "$logs/$p.start")
  fi
  if [ "$p" = fuzz ]; then
    cmake --preset "$p" -DTC_FUZZ_SECONDS="$fuzz_seconds"
  else
    cmake --preset "$p"
  fi
  cmake --build --preset "$p"
  built=$(date +%s)
  build_time=$((built - start))
  # The next preset builds while these tests run.
  next=$(echo "$presets" | tr ' ' '\n' | grep -A1 -x "$p" | sed -n 2p)
  [ -z "$next" ] || build_beside "$next"
  [ "$p" = fuzz ] && test_jobs=$fuzz_jobs || test_jobs=$jobs
  if ! ctest --preset "$p" -j "$test_jobs"; then
    # The failures again, last, without the watchdog's lines and the test
    # runner's frames: a long run's output is often read from its end.
    echo "=== preset $p: what failed ==="
    grep -a -v -e '^kernel: task' -e '/googletest/src/' "build/$p/Testing/Temporary/LastTest.log" |
      grep -a -B3 -A15 -E ': Failure$|\[  FAILED  \]|WARNING: [A-Za-z]+Sanitizer|ERROR: [A-Za-z]+Sanitizer|runtime error:' |
      tail -n 300
    exit 1
  fi
  echo "=== preset $p: built in $build_time s, tested in $(($(date +%s) - built)) s ==="
done
