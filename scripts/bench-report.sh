#!/usr/bin/env bash
# The report at a district's scale: records per second and peak memory of `zorvin --report` at
# 10 k, 100 k and 1 M records, against a streaming `jq` group-by and `cat` on the same files in
# the same run; and the same report with the portable reader (the one the web page falls back
# to without simdjson's source) natively.
# Usage: scripts/bench-report.sh [--sizes="10000 100000 1000000"] [--before=ZORVIN_BINARY]
# (--before adds a column of an earlier build's --report, measured in the same run.) Each
# --report figure is the run of least elapsed time of BENCH_RUNS runs (3 by default), with its
# CPU time (user + system; above the elapsed time where it reads on several cores); "on one
# core" is the same report held to one core by taskset. Records per second are of elapsed
# time, jq's of CPU time.
# It builds two releases in build-bench-report/ (with simdjson, and without it; BENCH_JOBS
# compile jobs, 6 by default). The files are made once, from real --results lines of headless
# runs of the sample passages, and kept there.
set -euo pipefail
cd "$(dirname "$0")/.."
sizes="10000 100000 1000000"
before=""
for arg in "$@"; do
  case $arg in
    --sizes=*) sizes=${arg#--sizes=} ;;
    --before=*) before=${arg#--before=} ;;
    *) echo "usage: scripts/bench-report.sh [--sizes=\"N...\"] [--before=BINARY]" >&2; exit 2 ;;
  esac
done
work=build-bench-report
mkdir -p "$work"
for kind in fast portable; do
  simd=ON; [ $kind = portable ] && simd=OFF
  cmake -S . -B "$work/$kind" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVIN_TESTS=OFF \
        -DZORVIN_WINDOW=OFF -DZORVIN_SIMDJSON=$simd >/dev/null
  cmake --build "$work/$kind" --target zorvin -j "${BENCH_JOBS:-6}" >/dev/null
done
bin=$work/fast/src/zorvin
portable=$work/portable/src/zorvin
command -v jq >/dev/null || { echo "jq is needed (apt-get install -y jq)" >&2; exit 1; }

# Real lines: each sample passage worked through with answers drawn at random, and left early.
seed=$work/seed.jsonl
if [ ! -s "$seed" ]; then
  rm -f "$seed"
  for passage in 0 1 2; do
    for run in 1 2 3 4 5; do
      python3 - "$passage" "$run" > "$work/keys" <<'PY'
import random, sys
passage, run = int(sys.argv[1]), int(sys.argv[2])
random.seed(passage * 10 + run)
keys = ["a", "a", "a"] + ["Down"] * passage + ["Enter"]
if run == 5:
    keys += ["1", "a", "Esc", "F", "a"]
else:
    for _ in range(120):
        keys += [random.choice("123"), "a"]
    keys += ["k"]
keys += ["Esc", "F"]
print(" ".join(keys))
PY
      "$bin" --display=headless --keys="$work/keys" --screen=/dev/null --results="$seed" \
        --pupil=seed content/passages || true
    done
  done
fi

# Seconds of CPU (user + system) and peak memory in MB of a command, its output thrown away:
# of the run of least elapsed time of $runs runs (others may be busy on the machine too), whose
# elapsed seconds go to $work/elapsed.
measure() {
  local runs=$1 best="" bestkb=0 bestelapsed="" k
  shift
  for ((k = 0; k < runs; ++k)); do
    /usr/bin/time -f "%U %S %M %e" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || true
    read -r user sys kb elapsed < "$work/time"
    cpu=$(python3 -c "print('%.2f' % ($user + $sys))")
    if [ -z "$bestelapsed" ] ||
       python3 -c "import sys; sys.exit(0 if $elapsed < $bestelapsed else 1)"; then
      best=$cpu bestkb=$kb bestelapsed=$elapsed
    fi
  done
  echo "$bestelapsed" > "$work/elapsed"
  python3 -c "print('%s %.1f' % ('$best', $bestkb / 1024))"
}

# Records per second from a count and seconds.
rate() {
  python3 -c "print('{:,}'.format(int($1 / max($2, 0.001))))"
}

runs=${BENCH_RUNS:-3}
uptime
echo "cores: $(nproc) (the report reads on up to 3 of them while one counts)"
printf '| records (file size) |%s --report elapsed (CPU), peak | records/s (elapsed) | on one core: elapsed (CPU) | --report --csv | portable reader | streaming jq group-by passage | jq records/s | cat > /dev/null (elapsed), peak | cat records/s |\n' \
  "${before:+ before: --report |}"
printf '|---|%s---|---|---|---|---|---|---|---|---|\n' "${before:+---|}"
for n in $sizes; do
  file=$work/records-$n.jsonl
  [ -s "$file" ] || python3 bench/report-data.py "$seed" "$n" "$file"
  mb=$(python3 -c "import os; print('%.1f' % (os.path.getsize('$file') / 1e6))")
  cat "$file" > /dev/null  # in the page cache for every reader alike
  old=""
  if [ -n "$before" ]; then
    read -r bcpu bmem < <(measure "$runs" "$before" --report "$file")
    old=" $(cat "$work/elapsed") s ($bcpu s), $bmem MB |"
  fi
  read -r rcpu rmem < <(measure "$runs" "$bin" --report "$file")
  rwall=$(cat "$work/elapsed")
  read -r ocpu _ < <(measure "$runs" taskset -c 0 "$bin" --report "$file")
  owall=$(cat "$work/elapsed")
  read -r ccpu cmem < <(measure "$runs" "$bin" --report --csv "$file")
  read -r pcpu pmem < <(measure 1 "$portable" --report "$file")
  # Grouped by passage: jq 1.6 copies an object for every update, so a group by pupil (tens of
  # thousands of keys) would measure that instead of reading. Once: it takes ten times as long.
  read -r jcpu jmem < <(measure 1 jq -n -c 'reduce inputs as $r ({};
      .[$r.file].n += 1 | .[$r.file].grades += $r.grade)' "$file")
  read -r _ tmem < <(measure 1 cat "$file")
  # Elapsed time, in finer steps than time(1) tells: the best of the runs.
  tms=""
  for ((k = 0; k < runs; ++k)); do
    start=$(date +%s%N); cat "$file" > /dev/null; end=$(date +%s%N)
    t=$(( (end - start) / 1000000 ))
    if [ -z "$tms" ] || [ "$t" -lt "$tms" ]; then tms=$t; fi
  done
  printf '| %s (%s MB) |%s %s s (%s s), %s MB | %s | %s s (%s s) | %s s, %s MB | %s s, %s MB | %s s, %s MB | %s | %s ms, %s MB | %s |\n' \
    "$(python3 -c "print('{:,}'.format($n))")" "$mb" "$old" "$rwall" "$rcpu" "$rmem" \
    "$(rate "$n" "$rwall")" "$owall" "$ocpu" "$ccpu" "$cmem" "$pcpu" "$pmem" "$jcpu" "$jmem" "$(rate "$n" "$jcpu")" \
    "$tms" "$tmem" "$(rate "$n" "$(python3 -c "print($tms / 1000)")")"
done
