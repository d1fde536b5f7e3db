# Shared by the comparison scripts: their options, the release build of
# zuno-cli, the scratch folder, timed runs with the input cached first,
# zuno-cli's peak resident set, and medians.

me=$(basename -- "$0")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# bench_options "$@": --quick, --rounds N, --keep, --help (the script's
# opening comment up to its `set` line).
bench_options() {
    size_mib=1024
    rounds=
    keep=0
    while [[ $# -gt 0 ]]; do
        case $1 in
        --quick) size_mib=100 ;;
        --rounds) rounds=$2; shift ;;
        --keep) keep=1 ;;
        -h | --help) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        *) echo "$me: unknown option $1" >&2; exit 64 ;;
        esac
        shift
    done
    [[ -n $rounds ]] || rounds=$([[ $size_mib == 100 ]] && echo 3 || echo 5)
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
# tmpfs; removed at the end unless --keep.
bench_scratch() {
    scratch=$(mktemp -d "$root/build/bench-scratch.XXXXXX")
    if [[ $keep == 0 ]]; then
        trap 'rm -rf "$scratch"' EXIT
    else
        echo "scratch: $scratch"
    fi
}

warm() { cat "$@" >/dev/null; }
now() { date +%s.%N; }
declare -A times
peak_kib=0

# time_it NAME INPUT COMMAND...: one timed run, input cached first.
time_it() {
    local name=$1 input=$2
    shift 2
    warm "$input"
    local t0 t1
    t0=$(now)
    "$@"
    t1=$(now)
    times[$name]+="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }') "
}

# zuno-cli under /usr/bin/time for its peak resident set.
zuno() {
    /usr/bin/time -f %M -o "$scratch/rss" "$cli" "$@"
    local kib
    kib=$(tail -n1 "$scratch/rss")
    ((kib > peak_kib)) && peak_kib=$kib
    return 0
}

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END {
    print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# print_rows WIDTH "NAME:SECONDS"...: one line each, with the rate for the
# file of $size_mib MiB.
print_rows() {
    local width=$1 row
    shift
    for row in "$@"; do
        awk -v n="${row%%:*}" -v t="${row##*:}" -v mib="$size_mib" -v w="$width" \
            'BEGIN { printf "  %-" w "s %8.3f  (%7.1f MB/s)\n", n, t, mib * 1048576 / t / 1e6 }'
    done
}
