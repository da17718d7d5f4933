#!/bin/sh
# Runs the benchmarks pinned to one host core and then to two (taskset) and
# prints every figure beside its reference of the same run, with the ratio.
# Builds the benchmarks of the default preset first (TC_BENCH_NO_BUILD=1 skips).
#   TC_BENCH_CORES1       the core of the one-core runs (default 2)
#   TC_BENCH_CORES2       the cores of the two-core runs (default 2,3)
#   TC_BENCH_IDLE_SECONDS   idle controller and bare thread, each (default 60)
#   TC_BENCH_JITTER_SECONDS real-clock jitter and bare thread, each (default 600)
#   TC_BENCH_GAP_SECONDS    bare busy loop noting the host's gaps (default 10)
#   TC_BENCH_PORT_OFFSET    port offset of the idle controller (default 25000)
#   TC_BENCH_OUT          folder of the JSON results (default build/default/bench_figures)
# A quick look: TC_BENCH_IDLE_SECONDS=10 TC_BENCH_JITTER_SECONDS=20 scripts/bench_figures.sh
set -eu
cd "$(dirname "$0")/.."
benches="kernel frame manual_clock idle modbus_tcp service tick_jitter host_gaps"
if [ "${TC_BENCH_NO_BUILD:-0}" != 1 ]; then
  targets=""
  for b in $benches; do targets="$targets bench_$b"; done
  cmake --preset default >/dev/null
  # shellcheck disable=SC2086
  cmake --build build/default -j4 --target $targets
fi
out=${TC_BENCH_OUT:-build/default/bench_figures}
mkdir -p "$out"
export TC_BENCH_IDLE_SECONDS="${TC_BENCH_IDLE_SECONDS:-60}"
export TC_BENCH_JITTER_SECONDS="${TC_BENCH_JITTER_SECONDS:-600}"

for cores in "${TC_BENCH_CORES1:-2}" "${TC_BENCH_CORES2:-2,3}"; do
  tag=$(echo "$cores" | tr ',' '_')
  for b in $benches; do
    echo "=== bench_$b on core(s) $cores ===" >&2
    taskset -c "$cores" "build/default/bench/bench_$b" --benchmark_format=json \
      --benchmark_out="$out/${b}_$tag.json" --benchmark_out_format=json >/dev/null ||
      echo "bench_$b failed on core(s) $cores" >&2
  done
  echo
  echo "##### pinned to core(s) $cores (idle ${TC_BENCH_IDLE_SECONDS} s, jitter ${TC_BENCH_JITTER_SECONDS} s) #####"
  python3 - "$out" "$tag" <<'PY'
import json, os, sys

out, tag = sys.argv[1], sys.argv[2]
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

def runs(bench):
    path = os.path.join(out, f"{bench}_{tag}.json")
    try:
        with open(path) as f:
            return json.load(f).get("benchmarks", [])
    except (OSError, ValueError):
        return []

def find(bench, prefix, aggregate="mean"):
    """The run whose name starts with prefix: its mean when repeated."""
    chosen = None
    for r in runs(bench):
        if not r["name"].startswith(prefix) or r.get("error_occurred"):
            continue
        if r.get("run_type") == "aggregate":
            if r.get("aggregate_name") == aggregate:
                return r
        elif chosen is None:
            chosen = r
    return chosen

def seconds(r):
    return r["real_time"] * scale[r["time_unit"]] if r else None

def counter(r, key):
    return r.get(key) if r else None

def fmt(v, unit):
    return "missing" if v is None else f"{v:.4g} {unit}"

def line(what, figure, unit, ref=None, ref_what="", goal=""):
    text = f"{what:<44} {fmt(figure, unit):>16}"
    if ref_what:
        text += f"   {ref_what}: {fmt(ref, unit)}"
        if figure is not None and ref:
            text += f"   ratio {figure / ref:.3g}"
    if goal:
        text += f"   ({goal})"
    print(text)

r = find("idle", "BM_IdleController"); b = find("idle", "BM_BareThread5ms")
line(f"idle controller, {int(counter(r, 'sheets') or 0)} sheets: CPU", counter(r, "cpu_percent"), "%",
     counter(b, "cpu_percent"), "bare 5 ms thread", "goal: ratio <= 3")

line("resume to running, from a non-task thread", (seconds(find("kernel", "BM_ResumeToRunning")) or 0) * 1e6 or None,
     "us", goal="goal: <= 1 us")
# Timed in rounds of 1,000: a round's seconds times 1e3 is one step in us.
line("resume to running, task to task", (seconds(find("kernel", "BM_TaskResumeToRunning")) or 0) * 1e3 or None,
     "us", goal="goal: <= 1 us")
line("manual tick, five waiting tasks, one a call", (seconds(find("kernel", "BM_ManualTickFiveWaiters/")) or 0) * 1e6
     or None, "us", goal="goal: <= 2 us")
line("manual tick, five waiting tasks, in runs", (seconds(find("kernel", "BM_ManualTickFiveWaitersInRuns")) or 0) * 1e3
     or None, "us", goal="goal: <= 2 us")
k = find("frame", "BM_FrameOnKernel"); w = find("frame", "BM_FrameDispatchOnly")
to_us = lambda r: r["per_tick"] * 1e6 if r and r.get("per_tick") is not None else None
line("frame through the kernel, per tick", to_us(k), "us", to_us(w), "the frame's own work", "goal: ratio <= 5")

m = find("manual_clock", "BM_ManualClock/1/"); e = find("manual_clock", "BM_ManualClock/0/")
line("manual clock, every sheet: kernel/real time", counter(m, "x_real_time"), "x",
     counter(e, "x_real_time"), "empty application", "goal: >= 1000 x")

for n in ("1", "8"):
    o = find("modbus_tcp", f"BM_OurSlave/{n}/"); l = find("modbus_tcp", f"BM_LibmodbusServer/{n}/")
    line(f"Modbus TCP, {n} outstanding", counter(o, "requests/s"), "req/s", counter(l, "requests/s"),
         "libmodbus server", "goal: ratio >= 0.5" if n == "8" else "")
s1 = find("service", "BM_BatchRead255/1/"); s16 = find("service", "BM_BatchRead255/16/")
line("service protocol, 16 outstanding", counter(s16, "values/s"), "values/s", counter(s1, "values/s"),
     "1 outstanding", "goal: >= 5e6 values/s")

j = find("tick_jitter", "BM_RealClockJitter"); t = find("tick_jitter", "BM_BareThreadJitter")
for key in ("p50_us", "p99_us", "max_us"):
    line(f"real-clock tick jitter {key[:-3]}", counter(j, key), "us", counter(t, key), "bare 5 ms thread",
         "goal: ratio <= 1.2" if key == "p99_us" else "")
line("real clock: overruns", counter(j, "overruns"), "", goal="goal: 0")
line("real clock: ticks late by over 2.5 ms", counter(j, "late_ticks"), "", counter(t, "late_ticks"),
     "bare 5 ms thread")
line("real clock: clock paused (core withheld)", counter(j, "clock_paused_ms"), "ms")
g = find("host_gaps", "BM_HostGaps")
line("bare busy loop: gaps over 1 ms", counter(g, "gaps_over_1ms"), "")
line("bare busy loop: longest gap", counter(g, "longest_us"), "us")
line("bare busy loop: share of gaps in its CPU time", counter(g, "cpu_share"), "",
     goal="1: the host's gaps count as computing")
PY
done
