#!/bin/sh
# Times the whole program from its start to the login box under a virtual X
# screen, with an empty data root and with a generated one of <clients> clients
# (2 bike frames and 3 sessions each), <runs> times each, alternating.
#
#   tests/tools/time_start_up.sh <QuarnApp> <make_data_root> [clients] [runs]
#
# The login box shows right after the program logs the tracker's answer, so the
# time is taken when that line reaches the log. Each run has a home of its own
# below a temporary folder that is removed afterwards.
set -eu

app=$1
maker=$2
clients=${3:-10000}
runs=${4:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A home with the operator "Admin" (so no first-run password dialog) and a data
# root of $1 clients; the data root is made once and copied by hard links.
make_home() {
    home=$work/home-$1
    if [ ! -d "$home" ]; then
        mkdir -p "$home"
        "$maker" "$home/Quarn_Data_V7" "$1" "$home/data/Morvane/Quarn" "Velo-2026" >/dev/null
    fi
}

# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

# One start: prints the milliseconds to the login box.
time_one() {
    home=$work/home-$1
    log=$home/data/Morvane/Quarn/log0.txt
    rm -f "$log"
    start=$(now_ms)
    env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        XDG_RUNTIME_DIR="$work/runtime" QUARN_SERIAL_PORTS=/nonexistent/tty QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1920x1080x24" "$app" >/dev/null 2>&1 &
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

mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
make_home 0
make_home "$clients"
for run in $(seq "$runs"); do
    empty=$(time_one 0)
    full=$(time_one "$clients")
    echo "run $run: empty root ${empty} ms, $clients clients ${full} ms, difference $((full - empty)) ms"
done
