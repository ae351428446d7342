#!/bin/sh
# Times the whole program from its start to the login box under a virtual X
# screen, with an empty data root and with a generated one (2 bike frames and 3
# sessions a client), <runs> times each, alternating, and prints four figures:
#
#   1. <clients> clients, warm files, every core the shell may use;
#   2. the same on one core (the program and its X server limited to it);
#   3. <clients> clients with the page cache dropped before every start (cold
#      files; needs the right to write /proc/sys/vm/drop_caches, else skipped);
#   4. 5 x <clients> clients, warm, every core.
#
#   tests/tools/time_start_up.sh <QuarnApp> <make_data_root> [clients] [runs] [baseline QuarnApp]
#
# Each figure is the median over the runs of the difference between the data
# root and the empty one. With a baseline program, every run times it too, right
# after the first, so both see the same load. The login box shows right after the program logs the
# tracker's answer, so the time is taken when that line reaches the log. Each
# start has a home of its own below a temporary folder that is removed afterwards.
set -eu

app=$1
maker=$2
clients=${3:-10000}
runs=${4:-3}
baseline=${5:-}
many=$((5 * clients))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A home with the operator "Admin" (so no first-run password dialog) and a data
# root of $1 clients, made once.
make_home() {
    home=$work/home-$1
    if [ ! -d "$home" ]; then
        mkdir -p "$home"
        "$maker" "$home/Quarn_Data_V7" "$1" "$home/data/Morvane/Quarn" "Velo-2026" >/dev/null
    fi
}

# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

# One start of program $1 on the home of $2 clients, run through the rest of the
# arguments (a prefix such as "taskset -c 0"): prints the milliseconds to the
# login box.
time_one() {
    program=$1
    home=$work/home-$2
    shift 2
    log=$home/data/Morvane/Quarn/log0.txt
    rm -f "$log"
    start=$(now_ms)
    env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        XDG_RUNTIME_DIR="$work/runtime" QUARN_SERIAL_PORTS=/nonexistent/tty QT_QPA_PLATFORM=xcb \
        "$@" xvfb-run -a -s "-screen 0 1920x1080x24" "$program" >/dev/null 2>&1 &
    runner=$!
    while ! grep -qs -e "can't connect to tracker camera" -e "Connected to" "$log"; do
        if ! kill -0 "$runner" 2>/dev/null; then
            echo "the program ended before the login box" >&2
            return 1
        fi
        sleep 0.01
    done
    echo $(($(now_ms) - start))
    # xvfb-run's children: the program and the X server it started for it.
    pkill -TERM -P "$runner" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
}

drop_page_cache() {
    sync
    echo 3 >/proc/sys/vm/drop_caches
}

# The median of the numbers on standard input.
median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# The difference of one run of program $1 (cold: $2 = yes) on $3 clients, the
# rest of the arguments a prefix; the run is printed on standard error.
difference() {
    program=$1
    cold=$2
    size=$3
    shift 3
    [ "$cold" = yes ] && drop_page_cache
    empty=$(time_one "$program" 0 "$@")
    [ "$cold" = yes ] && drop_page_cache
    full=$(time_one "$program" "$size" "$@")
    echo "    $program: empty root $empty ms, $size clients $full ms, difference $((full - empty)) ms" >&2
    echo $((full - empty))
}

# figure <label> <clients> <cold: yes/no> [prefix...]: <runs> runs, each of the
# program and then the baseline.
figure() {
    label=$1
    size=$2
    cold=$3
    shift 3
    echo "  $label"
    # A warm figure starts from files read once already (a cold one may have run
    # before it).
    if [ "$cold" = no ]; then time_one "$app" "$size" "$@" >/dev/null; fi
    now=""
    before=""
    for run in $(seq "$runs"); do
        now="$now $(difference "$app" "$cold" "$size" "$@")"
        if [ -n "$baseline" ]; then before="$before $(difference "$baseline" "$cold" "$size" "$@")"; fi
    done
    result="$label: $(printf '%+d' "$(echo "$now" | tr ' ' '\n' | grep . | median)") ms"
    if [ -n "$baseline" ]; then
        result="$result (baseline $(printf '%+d' "$(echo "$before" | tr ' ' '\n' | grep . | median)") ms)"
    fi
    echo "$result, median of $runs"
}

mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
make_home 0
make_home "$clients"
make_home "$many"
cores=$(nproc)
first_core=$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), cores usable: $cores"
figure "1. $clients clients, warm, $cores cores" "$clients" no
figure "2. $clients clients, warm, 1 core" "$clients" no taskset -c "$first_core"
if (drop_page_cache) 2>/dev/null; then
    figure "3. $clients clients, cold, $cores cores" "$clients" yes
else
    echo "3. $clients clients, cold: skipped (the page cache can't be dropped without root)"
fi
figure "4. $many clients, warm, $cores cores" "$many" no
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
