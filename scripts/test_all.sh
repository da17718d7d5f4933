#!/bin/sh
# The test command: installs what the build and the tests' peer programs need
# (only what is missing), then builds and runs the tests in every preset:
# plain, ASan+UBSan, TSan (TSan: the folders with processes and threads; see
# CMakePresets.json), and the fuzz targets, each run briefly on its corpus.
# The plain preset is built without its benchmarks, which no stage runs.
# Each preset's build and test times are printed as it ends, with the lowest
# memory available (MemAvailable) seen in each.
#
# The next preset builds while this one's tests run: most test programs mostly
# wait (peers on real time, controllers started and stopped), and the build
# takes the cores they leave idle. Beside the tests the build runs at the
# lowest priority, so the tests keep the cores they use. It runs in a
# session of its own, which the kernel may schedule as one group beside the
# tests' group as an equal: that group's priority is lowered as well. When the
# tests end, the build is stopped and goes on in the foreground with every core
# (the build tool resumes where it stopped). Its output so far is printed then.
#
# The machine may have no swap and less memory than cores times what a job
# takes: the compile jobs and the test programs side by side are bounded by
# the memory available at each stage's start as well as by the cores, from
# what one of them takes at most (measured), and the build beside the tests
# gets only what the tests leave.
set -eu
cd "$(dirname "$0")/.."
./scripts/install_needs.sh test
presets=${TC_PRESETS:-"default asan tsan fuzz"}
# Most test programs mostly wait (the peers' shards on real time) while others
# compute (the application's shards): twice as many run side by side as there
# are cores, at least eight and at most sixteen (on two cores, eight plain
# test programs took 257 s where four took 340 s: the peers' shards
# wait side by side), fewer where the memory is short (below). A fuzz
# target computes for the whole of its fixed time: one a core, at least two
# (the preset's own count).
cores=$(nproc 2>/dev/null || echo 4)
jobs=$((cores * 2))
[ "$jobs" -ge 8 ] || jobs=8
[ "$jobs" -le 16 ] || jobs=16
fuzz_jobs=$cores
[ "$fuzz_jobs" -ge 2 ] || fuzz_jobs=2
# Each fuzz target runs 20 s where the cores let the thirteen end within about
# a minute; on fewer cores each runs shorter (at least 8 s, its corpus first),
# so that a two-core machine keeps the whole command well inside its time.
fuzz_seconds=$((fuzz_jobs * 60 / 13))
[ "$fuzz_seconds" -ge 8 ] || fuzz_seconds=8
[ "$fuzz_seconds" -le 20 ] || fuzz_seconds=20

# Memory, in MiB. What one compile job and one test program (with the
# controllers it starts) take at most, per preset, measured on fresh builds
# (the largest compile: the application's test batches, 0.84 GB plain and
# 1.24 GB under ASan; a test program under ASan about 0.9 GB with its
# controllers of about 0.45 GB each, under TSan more; a fuzz target stops
# itself at 2 GB); and what is left to the rest of the machine.
reserve_mb=1024
compile_mb() { case $1 in default) echo 1000 ;; fuzz) echo 1100 ;; *) echo 1400 ;; esac; }
test_mb() { case $1 in default) echo 600 ;; asan) echo 1400 ;; tsan) echo 1800 ;; *) echo 2100 ;; esac; }
mem_available() { awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo; }
# How many jobs of $2 MiB each fit into what is available less $3 MiB, at
# most $1, at least one.
fit() {
  n=$(( ($(mem_available) - reserve_mb - $3) / $2 ))
  [ "$n" -le "$1" ] || n=$1
  [ "$n" -ge 1 ] || n=1
  echo "$n"
}

logs=build/test_all
mkdir -p "$logs"
# The memory available, every second, for the whole command ("time MiB"); a
# stage's lowest is read from it over the stage's time.
: >"$logs/memory"
( while :; do echo "$(date +%s) $(mem_available)"; sleep 1; done >>"$logs/memory" ) &
sampler=$!
lowest() {
  awk -v from="$1" -v to="$2" '$1 >= from && $1 <= to && (min == "" || $2 < min) { min = $2 }
    END { print (min == "" ? "?" : min) " MiB" }' "$logs/memory"
}
side=""  # the process group of the build running beside the tests
stop_side() {
  if [ -n "$side" ]; then
    kill -TERM "-$side" 2>/dev/null || true
    wait "$side" 2>/dev/null || true
    side=""
  fi
}
trap 'stop_side; kill "$sampler" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM

# What the test command adds to preset $1's configuration: the plain preset
# without its benchmarks, the fuzz targets' time.
configure_args() {
  case $1 in
    default) echo "-DTC_BUILD_BENCH=OFF" ;;
    fuzz) echo "-DTC_FUZZ_SECONDS=$fuzz_seconds" ;;
  esac
}

# Configures and builds preset $1 with $2 jobs beside the tests (in a session
# of its own, so that the whole build can be stopped), its output in
# $logs/$1.log, its start time in $logs/$1.start.
build_beside() {
  date +%s >"$logs/$1.start"
  setsid sh -c '
    echo 19 >"/proc/$$/autogroup" 2>/dev/null || true
    { cmake --preset "$1" $4 && nice -n 19 cmake --build --preset "$1" -j "$2"; } >"$3/$1.log" 2>&1
  ' build_beside "$1" "$2" "$logs" "$(configure_args "$1")" &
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
  # shellcheck disable=SC2046
  cmake --preset "$p" $(configure_args "$p")
  build_jobs=$(fit "$cores" "$(compile_mb "$p")" 0)
  echo "=== preset $p: building with $build_jobs jobs ($(mem_available) MiB available) ==="
  cmake --build --preset "$p" -j "$build_jobs"
  built=$(date +%s)
  build_time=$((built - start))
  [ "$p" = fuzz ] && test_jobs=$fuzz_jobs || test_jobs=$jobs
  test_jobs=$(fit "$test_jobs" "$(test_mb "$p")" 0)
  # The next preset builds while these tests run, with the memory they leave.
  next=$(echo "$presets" | tr ' ' '\n' | grep -A1 -x "$p" | sed -n 2p)
  if [ -n "$next" ]; then
    side_jobs=$(fit "$cores" "$(compile_mb "$next")" $((test_jobs * $(test_mb "$p"))))
    build_beside "$next" "$side_jobs"
    echo "=== preset $p: $test_jobs test programs side by side, preset $next building beside them with $side_jobs jobs ($(mem_available) MiB available) ==="
  else
    echo "=== preset $p: $test_jobs test programs side by side ($(mem_available) MiB available) ==="
  fi
  if ! ctest --preset "$p" -j "$test_jobs"; then
    # The failures again, last, without the watchdog's lines and the test
    # runner's frames: a long run's output is often read from its end.
    echo "=== preset $p: what failed ==="
    grep -a -v -e '^kernel: task' -e '/googletest/src/' "build/$p/Testing/Temporary/LastTest.log" |
      grep -a -B3 -A15 -E ': Failure$|\[  FAILED  \]|WARNING: [A-Za-z]+Sanitizer|ERROR: [A-Za-z]+Sanitizer|runtime error:' |
      tail -n 300
    exit 1
  fi
  tested=$(date +%s)
  echo "=== preset $p: built in $build_time s (lowest memory available $(lowest "$start" "$built")), tested in $((tested - built)) s (lowest memory available $(lowest "$built" "$tested")) ==="
done
