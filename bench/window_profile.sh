#!/usr/bin/env bash
# Where the window's CPU goes, by the library that spent it: sampled with perf (Debian's
# linux-perf) on a private Xvfb, for the start-up to the first painted frame (u235 beside the bare
# window) and for a whole run (u235 beside the bare window doing the same frames by hand). Each
# figure is the mean of the rounds, taken in turns, in milliseconds of CPU.
#   bench/window_profile.sh BUILD_DIR [ROUNDS]      (bench/measure_run.sh runs it after its table)
set -euo pipefail
build=$1
rounds=${2:-5}
u235=$build/desktop/u235
bare=$build/bench/bare_window
if ! perf record -e cpu-clock -o /dev/null -- true >/dev/null 2>&1; then
    echo "perf is missing or not allowed here (apt-get install linux-perf; as root, or with" \
         "kernel.perf_event_paranoid at most 1): no breakdown by library"
    exit 0
fi
work=$(mktemp -d)
display=:$((100 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
cleanup() {
    kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display XDG_RUNTIME_DIR=$work
sleep 1

# The samples of one perf file, in ms of CPU by library: "library ms" lines.
by_library() {
    perf report -i "$1" --stdio --sort dso -F period,dso 2>/dev/null |
        awk '!/^#/ && NF == 2 { printf "%s %.3f\n", $2, $1 / 1e6 }'
}

# The start-up of a program to its first painted frame and the second after it (it is idle by
# then), sampled.
startup() {
    local out=$1
    shift
    perf record -q -e cpu-clock -F 10000 -o "$out" -- timeout 1.5 "$@" >/dev/null 2>&1 || true
}

# A whole run from the click on Start, and the second after it, sampled.
run() {
    local out=$1 title=$2
    shift 2
    "$@" >/dev/null 2>&1 &
    local program=$!
    local window=""
    for _ in $(seq 100); do
        window=$(xdotool search --name "$title" 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    sleep 1
    perf record -q -e cpu-clock -F 10000 -p "$program" -o "$out" >/dev/null 2>&1 &
    local recorder=$!
    sleep 0.2
    xdotool mousemove --window "$window" 120 652 click 1
    sleep 12
    kill -INT "$recorder"
    wait "$recorder" || true
    kill "$program"
    wait "$program" 2>/dev/null || true
}

for ((i = 0; i < rounds; ++i)); do
    startup "$work/start-u235-$i.data" "$u235"
    startup "$work/start-bare-$i.data" "$bare"
    run "$work/run-u235-$i.data" "Die Grundlagen des Zerfalls" "$u235"
    run "$work/run-hand-$i.data" "Bare window" "$bare" --frames
done

# One table: the mean of the rounds by library, for each kind of file.
table() {
    local heading=$1 first=$2 second=$3 a=$4 b=$5
    echo
    echo "$heading (ms of CPU, mean of $rounds rounds in turns; perf samples at 10 kHz):"
    echo
    echo "| Library | $first | $second |"
    echo "|---|---|---|"
    for ((i = 0; i < rounds; ++i)); do
        by_library "$work/$a-$i.data" | sed 's/^/A /'
        by_library "$work/$b-$i.data" | sed 's/^/B /'
    done | awk -v n="$rounds" '
        { sum[$2, $1] += $3; names[$2] = 1; total[$1] += $3 }
        END {
            for (name in names) {
                a = sum[name, "A"] / n
                b = sum[name, "B"] / n
                if (a >= 0.5 || b >= 0.5) {
                    printf "| %s | %.1f | %.1f |\n", name, a, b
                } else {
                    restA += a
                    restB += b
                }
            }
            printf "| all | %.1f | %.1f |\n", total["A"] / n, total["B"] / n
            printf "| the rest, each under 0.5 ms | %.1f | %.1f |\n", restA, restB
        }' | sort -t'|' -k3 -g -r
}

table "Start-up to the first painted frame, by library" "u235" "bare window" start-u235 start-bare
table "A whole run (Start and 12 s), by library" "u235" "the same frames by hand" run-u235 run-hand
