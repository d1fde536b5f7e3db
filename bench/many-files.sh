#!/usr/bin/env bash
# zuno-cli over many small files in one run: the cost per file must not
# grow with the number of files (outputs already written are looked up,
# not compared one by one). Encrypts N and 4 N one-line files into .kry,
# alternating the two sizes, and prints the time of each and their ratio.
#
#   bench/many-files.sh [--files N] [--rounds R]   (defaults 1000 and 3)
#   ZUNO_BENCH_BUILD_DIR overrides the build folder (default build/release).
#
# Goal (reported, not enforced): 4 N files take at most about 4.4 x N files.
set -euo pipefail

source "$(dirname -- "${BASH_SOURCE[0]}")/timing.sh"
files=1000
rounds=3
while [[ $# -gt 0 ]]; do
    case $1 in
    --files) files=$2; shift ;;
    --rounds) rounds=$2; shift ;;
    -h | --help) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "$me: unknown option $1" >&2; exit 64 ;;
    esac
    shift
done

bench_build
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
printf 'heslo123\n' >"$scratch/heslo"

# run COUNT: seconds for one zuno-cli run over COUNT new files.
run() {
    local dir="$scratch/set-$1"
    rm -rf -- "$dir"
    mkdir -p "$dir"
    (cd "$dir" && for ((i = 0; i < $1; i++)); do printf 'radek %d\r\n' "$i" >"f$i.txt"; done)
    local start end
    start=$(date +%s.%N)
    (cd "$dir" && "$cli" encrypt -q --format kry --password-file "$scratch/heslo" f*.txt)
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }' 
}

echo "== $rounds rounds of $files and $((4 * files)) files, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %12s %12s %8s\n' round "$files files" "$((4 * files)) files" ratio
for ((r = 1; r <= rounds; r++)); do
    small=$(run "$files")
    large=$(run $((4 * files)))
    printf '%-8s %11.3fs %11.3fs %7.2fx\n' "$r" "$small" "$large" "$(awk -v a="$small" -v b="$large" 'BEGIN { print b / a }')"
done
