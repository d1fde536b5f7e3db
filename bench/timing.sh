# Shared by the comparison scripts: their options, the release build of
# zuno-cli, the scratch folder, and the timing. Every round runs the
# commands in a new random order, each with its input in the page cache,
# so that no command gains or loses by its place (on a shared machine the
# place alone moved one command by 3 x). Reports give each command's
# minimum, median, 90th percentile and maximum, the ratio of two commands
# within each round, and the machine's load, which the figures depend on.
#
#   bench_add NAME INPUT COMMAND...   a command to time, INPUT cached first
#   bench_add_reported NAME INPUT COMMAND...
#                                     one that prints its own time in
#                                     seconds (a program timing a part)
#   bench_before_round, bench_after_round
#                                     the script's own, if defined: run
#                                     before and after each round, untimed
#   bench_run                         $rounds rounds
#   bench_rows WIDTH NAME:LABEL...    min, median, p90, max and rate per
#                                     command
#   bench_random_file PATH            $size_mib MiB of random bytes
#   bench_ratio LABEL A B OP GOAL     A / B per round, its median against
#                                     the goal (OP is <= or >=)
#   bench_slowest_ratio LABEL A B GOAL
#                                     A's slowest round over B's slowest

me=$(basename -- "$0")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# bench_options "$@": --quick, --size MIB, --rounds N, --keep, --help (the
# script's opening comment up to its `set` line). The script sets
# size_mib (its full size) and quick_mib first.
bench_options() {
    rounds=
    keep=0
    while [[ $# -gt 0 ]]; do
        case $1 in
        --quick) size_mib=$quick_mib ;;
        --size) size_mib=$2; shift ;;
        --rounds) rounds=$2; shift ;;
        --keep) keep=1 ;;
        -h | --help) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        *) echo "$me: unknown option $1" >&2; exit 64 ;;
        esac
        shift
    done
    [[ $size_mib =~ ^[1-9][0-9]*$ ]] || { echo "$me: --size takes a number of MiB" >&2; exit 64; }
    [[ -n $rounds ]] || rounds=$([[ $size_mib == "$quick_mib" ]] && echo 3 || echo 5)
}

# bench_build [CMAKE_ARGS...]: zuno-cli in the release preset, as $cli.
bench_build() {
    build=${ZUNO_BENCH_BUILD_DIR:-$root/build/release}
    echo "== building the release preset in $build"
    local log
    log=$(mktemp)
    if ! { (cd "$root" && cmake --preset release -B "$build" "$@") &&
        cmake --build "$build" --target zuno-cli; } >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "$me: the release build failed" >&2
        exit 1
    fi
    rm -f "$log"
    cli="$build/src/cli/zuno-cli"
}

# bench_scratch: $scratch on the file system the build lives on, not a
# tmpfs; removed at any end (a signal too) unless --keep.
bench_scratch() {
    mkdir -p "$root/build"
    scratch=$(mktemp -d "$root/build/bench-scratch.XXXXXX")
    if [[ $keep == 0 ]]; then
        trap 'bench_cleanup; rm -rf "$scratch"' EXIT
    else
        trap 'bench_cleanup' EXIT
        echo "scratch: $scratch"
    fi
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
}

# The script's own, if defined (a helper daemon to stop).
bench_cleanup() {
    if declare -F bench_at_exit >/dev/null; then bench_at_exit || true; fi
}

warm() { cat "$@" >/dev/null; }

# The busy share of all processors since the last call, from /proc/stat.
cpu_busy_since() {
    local cpu user nice system idle iowait irq softirq steal rest
    read -r cpu user nice system idle iowait irq softirq steal rest </proc/stat
    local busy=$((user + nice + system + irq + softirq + steal)) total
    total=$((busy + idle + iowait))
    if [[ -n ${_busy0:-} ]]; then
        awk -v b=$((busy - _busy0)) -v t=$((total - _total0)) \
            'BEGIN { printf "%.0f %%", (t > 0) ? 100 * b / t : 0 }'
    fi
    _busy0=$busy _total0=$total
}

# The machine's load: the same file and the same build run at different
# speeds as others use it.
bench_load() {
    local label=$1
    printf '%s: load average %s on %s processors (%s usable here)' \
        "$label" "$(cut -d' ' -f1-3 /proc/loadavg)" "$(grep -c ^processor /proc/cpuinfo)" "$(nproc)"
    local busy
    busy=$(cpu_busy_since)
    [[ -z $busy ]] || printf '; processors busy during the rounds: %s, these runs included' "$busy"
    printf '\n'
}

declare -a bench_names=()
declare -A bench_inputs=() bench_commands=() bench_reported=() times=()
peak_kib=0

bench_add() {
    local name=$1 input=$2
    shift 2
    bench_names+=("$name")
    bench_inputs[$name]=$input
    bench_commands[$name]=$(printf '%q ' "$@")
}

bench_add_reported() {
    bench_add "$@"
    bench_reported[$1]=1
}

# time_it NAME: one timed run of the command, its input cached first.
time_it() {
    local name=$1
    warm "${bench_inputs[$name]}"
    if [[ -n ${bench_reported[$name]:-} ]]; then
        times[$name]+="$(eval "${bench_commands[$name]}") "
        return
    fi
    local t0=$EPOCHREALTIME
    eval "${bench_commands[$name]}"
    local t1=$EPOCHREALTIME
    times[$name]+="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }') "
}

bench_run() {
    bench_load "before"
    cpu_busy_since >/dev/null
    local r name order
    for ((r = 1; r <= rounds; r++)); do
        if declare -F bench_before_round >/dev/null; then bench_before_round; fi
        order=$(printf '%s\n' "${bench_names[@]}" | shuf)
        echo "== round $r of $rounds:" $order
        for name in $order; do
            time_it "$name"
        done
        if declare -F bench_after_round >/dev/null; then bench_after_round; fi
    done
    bench_load "after"
}

# zuno-cli under /usr/bin/time for its peak resident set.
zuno() {
    /usr/bin/time -f %M -o "$scratch/rss" "$cli" "$@"
    local kib
    kib=$(tail -n1 "$scratch/rss")
    ((kib > peak_kib)) && peak_kib=$kib
    return 0
}

# The n-th (1-based) time of a command: the same round for every command.
nth() { awk -v n="$2" '{ print $n }' <<<"${times[$1]}"; }
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END {
    print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
minimum() { tr ' ' '\n' <<<"$1" | grep . | sort -g | head -n1; }
maximum() { tr ' ' '\n' <<<"$1" | grep . | sort -g | tail -n1; }
# The nearest-rank percentile P (0 to 100) of the times.
percentile() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk -v p="$2" '{ v[NR] = $1 } END {
    r = int(p * NR / 100); if (r < p * NR / 100) r++; if (r < 1) r = 1; print v[r] }'; }

# bench_rows WIDTH NAME:LABEL...: min, median, p90 and max of each, the
# rate of the median for the file of $size_mib MiB.
bench_rows() {
    local width=$1 row
    shift
    printf "  %-${width}s %8s %8s %8s %8s  %s\n" "" "min s" "median s" "p90 s" "max s" "(MB/s at the median)"
    for row in "$@"; do
        local name=${row%%:*} all
        all=${times[$name]}
        awk -v n="${row#*:}" -v lo="$(minimum "$all")" -v t="$(median "$all")" \
            -v p90="$(percentile "$all" 90)" -v hi="$(maximum "$all")" -v mib="$size_mib" -v w="$width" \
            'BEGIN { printf "  %-" w "s %8.3f %8.3f %8.3f %8.3f  (%7.1f MB/s)\n", n, lo, t, p90, hi, mib * 1048576 / t / 1e6 }'
    done
}

# bench_ratio LABEL A B OP GOAL: A's time over B's in each round, where the
# two ran side by side; the median of these against the goal.
bench_ratio() {
    local label=$1 a=$2 b=$3 op=$4 goal=$5 r per=""
    for ((r = 1; r <= rounds; r++)); do
        per+="$(awk -v x="$(nth "$a" $r)" -v y="$(nth "$b" $r)" 'BEGIN { printf "%.2f", x / y }') "
    done
    awk -v l="$label" -v m="$(median "$per")" -v op="$op" -v g="$goal" -v per="$per" 'BEGIN {
        ok = (op == "<=") ? (m <= g) : (m >= g)
        printf "  %-34s %5.2f  (%s %s) %-6s per round: %s\n", l, m, op, g, ok ? "ok" : "MISSED", per }'
}

# bench_slowest_ratio LABEL A B GOAL: A's slowest run over B's slowest, in
# the same rounds, against the goal (at most).
bench_slowest_ratio() {
    local label=$1 a=$2 b=$3 goal=$4
    awk -v l="$label" -v x="$(maximum "${times[$a]}")" -v y="$(maximum "${times[$b]}")" -v g="$goal" 'BEGIN {
        printf "  %-34s %5.2f  (<= %s) %-6s slowest: %.3f s / %.3f s\n", l, x / y, g, (x / y <= g) ? "ok" : "MISSED", x, y }'
}

# bench_random_file PATH: $size_mib MiB of random bytes (one random MiB
# repeated: the ciphers see no difference, and it is made in a moment).
bench_random_file() {
    head -c 1048576 /dev/urandom >"$scratch/block"
    for ((i = 0; i < size_mib; i++)); do cat "$scratch/block"; done >"$1"
    rm "$scratch/block"
}
