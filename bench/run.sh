#!/bin/sh
# Times feston against the process floor and the commands a sysop would
# script instead, side by side in one hyperfine run, then measures peak
# memory (/usr/bin/time -v), instruction counts (callgrind) and the system
# calls of one swap (strace -c -f).
#
#   bench/run.sh [BUILD]      (default: build; feston is built there if missing)
#
# RUNS (default 300) and WARMUP (default 30) set hyperfine's counts. The
# results go to BUILD/bench/results.md and results.json. Not part of
# `make test`: it installs hyperfine, time, valgrind and strace itself when
# they are missing, and says so.
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in
  /*) ;;
  *) build="$top/$build" ;;
esac
runs=${RUNS:-300}
warmup=${WARMUP:-30}
feston="$build/feston"
out="$build/bench"

# The tools, from Debian packages, installed only when missing.
missing=""
command -v hyperfine >/dev/null 2>&1 || missing="$missing hyperfine"
[ -x /usr/bin/time ] || missing="$missing time"
command -v valgrind >/dev/null 2>&1 || missing="$missing valgrind"
command -v strace >/dev/null 2>&1 || missing="$missing strace"
command -v unzip >/dev/null 2>&1 || missing="$missing unzip"
command -v cc >/dev/null 2>&1 || missing="$missing gcc"
if [ -n "$missing" ]; then
  echo "bench: installing the benchmark tools:$missing"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  $sudo apt-get install -y -qq --no-install-recommends $missing
fi

if [ ! -x "$feston" ]; then
  echo "bench: building feston in $build"
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" --target feston
fi

# The boards live on tmpfs when there is one, so that the disk's cache and
# its writeback do not enter the timings.
scratch=${TMPDIR:-/tmp}
[ -n "${TMPDIR:-}" ] || [ ! -d /dev/shm ] || [ ! -w /dev/shm ] || scratch=/dev/shm
work=$(mktemp -d "$scratch/feston-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
python3 "$top/bench/make_board.py" "$work"
# Static, so that it costs one exec and no dynamic loading.
cc -O2 -static -o "$work/with_input" "$top/bench/with_input.c" 2>/dev/null ||
  cc -O2 -o "$work/with_input" "$top/bench/with_input.c"
mkdir -p "$out" "$work/unzipped" "$work/empty"

export FESTON_PRINTER="$work/listing.prn"
swap="$feston"
by_name="$work/with_input $work/swap $work/answers $feston -LIST"
by_date="$work/with_input $work/equal $work/by_date $feston -LIST"
launcher="$work/with_input $work $work/answers /bin/true"
# A run in a directory without FESTON.INI, which ends at once with 255.
no_ini="$work/with_input $work/empty /dev/null $feston"
copy="cp $work/sample.ans $work/copy.ans"
member="unzip -o -j -q $work/swap/screens/HOLIDAYS.ZIP TODAY1.ANS -d $work/unzipped"
script="sh $work/swap.sh $work/swap"

# Every command is started directly (-N), so each pays exactly one process
# start, as /bin/true does. The swap runs in the board's directory.
cd "$work/swap"
# -i: the run without FESTON.INI ends with 255 on purpose.
hyperfine -N -i --style basic --warmup "$warmup" --runs "$runs" \
  --export-json "$out/results.json" \
  -n "/bin/true" /bin/true \
  -n "SwapRun, 2 holidays today" "$swap" \
  -n "feston -LIST by name (999 rows)" "$by_name" \
  -n "feston -LIST by date, 999 equal keys" "$by_date" \
  -n "feston without FESTON.INI (255)" "$no_ini" \
  -n "with_input /bin/true (launcher)" "$launcher" \
  -n "cp one screen" "$copy" \
  -n "unzip -o -j one member" "$member" \
  -n "shell script swap (unzip, cp)" "$script"

peak_kib() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null </dev/null |
    sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p'
}
# Summed over every program the command runs (the script's unzip, cp and
# rm; the launcher's few thousand before feston).
instructions() {
  valgrind --tool=callgrind --trace-children=yes --callgrind-out-file=/dev/null "$@" \
    2>&1 >/dev/null </dev/null |
    awk '/Collected :/ { sum += $NF } END { printf "%d", sum }'
}

{
  echo "command	peak_kib	instructions"
  for name in true launcher swap by_name by_date no_ini copy member script; do
    case $name in
      true) set -- /bin/true ;;
      launcher) set -- "$work/with_input" "$work" "$work/answers" /bin/true ;;
      swap) set -- "$feston" ;;
      by_name) set -- "$work/with_input" "$work/swap" "$work/answers" "$feston" -LIST ;;
      by_date) set -- "$work/with_input" "$work/equal" "$work/by_date" "$feston" -LIST ;;
      no_ini) set -- "$work/with_input" "$work/empty" /dev/null "$feston" ;;
      copy) set -- cp "$work/sample.ans" "$work/copy.ans" ;;
      member) set -- unzip -o -j -q "$work/swap/screens/HOLIDAYS.ZIP" TODAY1.ANS -d "$work/unzipped" ;;
      script) set -- sh "$work/swap.sh" "$work/swap" ;;
    esac
    printf '%s\t%s\t%s\n' "$name" "$(peak_kib "$@")" "$(instructions "$@")"
  done
} >"$out/resources.tsv"

# The system calls of one swap and of /bin/true, by name, on a board of its
# own (the shell script has left the timed one as it swaps it), swapped once
# before, as hyperfine's runs found it: the run a board makes day after day.
# Columns: the call, its count, its errors.
python3 "$top/bench/make_board.py" "$work/calls"
(cd "$work/calls/swap" && "$feston" >/dev/null 2>&1 </dev/null) || true
syscalls() {
  strace -c -f -U name,calls,errors -o "$work/strace.txt" "$@" >/dev/null 2>&1 </dev/null || true
  awk 'NF >= 2 && $2 ~ /^[0-9]+$/ { printf "%s\t%s\t%s\n", $1, $2, (NF >= 3 ? $3 : 0) }' \
    "$work/strace.txt"
}
syscalls /bin/true >"$out/syscalls_true.tsv"
(cd "$work/calls/swap" && syscalls "$feston") >"$out/syscalls_swap.tsv"

python3 - "$out" <<'EOF'
import json
import os
import sys

out = sys.argv[1]
results = json.load(open(os.path.join(out, "results.json")))["results"]
median = {r["command"]: r["median"] for r in results}
floor = median["/bin/true"]
launcher = median["with_input /bin/true (launcher)"] - floor
lines = ["| command | median ms | ratio to /bin/true | net of launcher |",
         "|---|---:|---:|---:|"]
for r in results:
    name = r["command"]
    net = ""
    if name.startswith("feston -LIST") or name.startswith("feston without"):
        net = "%.2f" % ((r["median"] - launcher) / floor)
    lines.append("| %s | %.3f | %.2f | %s |" % (name, r["median"] * 1000,
                                               r["median"] / floor, net))
script = median["shell script swap (unzip, cp)"]
by_name = median["feston -LIST by name (999 rows)"] - launcher
lines.append("")
lines.append("shell script swap / listing by name (net): %.2f" % (script / by_name))
lines.append("shell script swap / SwapRun: %.2f" % (script / median["SwapRun, 2 holidays today"]))
lines.append("")
lines.append("| run | peak RSS KiB | instructions |")
lines.append("|---|---:|---:|")
for row in open(os.path.join(out, "resources.tsv")).read().splitlines()[1:]:
    name, kib, count = row.split("\t")
    lines.append("| %s | %s | %s |" % (name, kib, count))


def calls(name):
    rows = [row.split("\t") for row in open(os.path.join(out, name)).read().splitlines()]
    return {row[0]: int(row[1]) for row in rows}


swap = calls("syscalls_swap.tsv")
floor_calls = calls("syscalls_true.tsv")
lines.append("")
lines.append("| system call | SwapRun | /bin/true |")
lines.append("|---|---:|---:|")
for name in sorted(swap, key=lambda n: (-swap[n], n)):
    if name != "total":
        lines.append("| %s | %d | %d |" % (name, swap[name], floor_calls.get(name, 0)))
lines.append("| total | %d | %d |" % (swap.get("total", 0), floor_calls.get("total", 0)))
text = "\n".join(lines) + "\n"
open(os.path.join(out, "results.md"), "w").write(text)
print()
print(text)
EOF
echo "bench: results in $out/results.md"
