#!/bin/sh
# Distinct data cache lines touched by each 5 ms tick of one 160 ms frame of the
# full application, each tick from cold caches (bench/pass_lines.cpp), counted
# by callgrind's cache simulator with a 32 MB last-level cache: the tick's
# last-level data misses, read (DLmr) and write (DLmw), and apart from them its
# last-level instruction misses (ILmr), the code lines it ran.
#
#   bench/pass_lines.sh [build/default/bench/bench_pass_lines]
#
# Prints one line per tick (the groups it ran, data lines, code lines,
# instructions), the means and the largest data count; takes a few minutes
# (the start runs under the simulator too).
#
#   PASS_LINES_WARM=1 bench/pass_lines.sh
#
# counts instead what the frame's ticks miss in a core's own 512 KB cache when
# they follow one another with nothing evicted between them, as on the manual
# clock: the lines a tick must fetch from the shared cache.
set -eu
bin=${1:-build/default/bench/bench_pass_lines}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
last_level=33554432,16,64
[ -n "${PASS_LINES_WARM:-}" ] && last_level=524288,8,64
valgrind --tool=callgrind --cache-sim=yes --LL=$last_level \
  --zero-before=pass_lines_tick_begin --dump-before=pass_lines_tick_end \
  --callgrind-out-file="$out/cg" "$bin" >"$out/stdout" 2>"$out/valgrind.log" || {
  cat "$out/valgrind.log" "$out/stdout" >&2
  exit 1
}
# One dump per tick, cg.1 ... cg.32 in tick order; the program's end dumps to cg.
for n in $(seq 1 32); do
  f="$out/cg.$n"
  [ -f "$f" ] || { echo "missing dump $f" >&2; exit 1; }
  groups=$(awk -v t="$n" '$1 == t { s = ""; for (i = 2; i <= NF; ++i) if ($i !~ /^us=/) s = s (s == "" ? "" : " ") $i; print s }' "$out/stdout")
  awk -v tick="$n" -v groups="$groups" '
    /^events:/ { for (i = 2; i <= NF; ++i) col[$i] = i - 1 }
    /^(summary|totals):/ { for (i = 2; i <= NF; ++i) v[i - 1] = $i }
    END {
      printf "%4d  %-28s  %10d  %10d  %12d\n", tick, groups, v[col["DLmr"]] + v[col["DLmw"]], v[col["ILmr"]],
        v[col["Ir"]]
    }
  ' "$f"
done | awk '
  BEGIN { printf "tick  groups run                    data lines  code lines  instructions\n" }
  { print; sum += $(NF - 2); code += $(NF - 1); if ($(NF - 2) > max) max = $(NF - 2); ++n }
  END {
    printf "mean %.0f data lines a tick, largest %d (%d ticks); mean %.0f code lines a tick\n", sum / n, max, n,
      code / n
  }'
echo
sed -n '/^group/,$p' "$out/stdout"
