# Shared by the comparison scripts: timed runs with the input cached first,
# zuno-cli's peak resident set, and medians. The caller sets $cli and
# $scratch before sourcing this.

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
