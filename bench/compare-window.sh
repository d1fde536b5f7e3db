#!/usr/bin/env bash
# The window's encryption of a file against zuno-cli's: the same 1 GiB
# text file (CR LF lines) to .kry. The window runs on real Qt widgets
# offscreen (bench/window_encrypt.cpp) and is timed from the click on
# "Šifrování" until its handler returns; zuno-cli as a whole process.
# Every round runs the two in a new random order, each with its input in
# the page cache.
#
#   bench/compare-window.sh [--quick] [--size MIB] [--rounds N] [--keep]
#     --quick   100 MiB instead of 1 GiB, 3 rounds instead of 5
#     --keep    leave the scratch folder (its path is printed)
#   ZUNO_BENCH_BUILD_DIR overrides the build folder (default build/release).
#
# Goal (reported, not enforced): the window within 5 % of zuno-cli, the
# median of the per-round ratios.
set -euo pipefail

source "$(dirname -- "${BASH_SOURCE[0]}")/timing.sh"
size_mib=1024
quick_mib=100
bench_options "$@"
command -v shuf >/dev/null || { echo "$me: shuf is missing" >&2; exit 1; }

bench_build -DZUNO_BUILD_BENCH=ON
cmake --build "$build" --target zuno_window_encrypt >/dev/null
window="$build/bench/zuno_window_encrypt"
bench_scratch
# The window reads and writes its settings here, not in the user's.
export XDG_CONFIG_HOME="$scratch/config" HOME="$scratch"

echo "== making a ${size_mib} MiB text file with CR LF lines"
plain="$scratch/text.txt"
LC_ALL=C awk 'BEGIN { for (i = 0; i < 16384; i++) printf "%07d Příliš žluťoučký kůň úpěl ďábelské ódy\r\n", i }' \
    >"$scratch/block"
block_size=$(stat -c %s "$scratch/block")
for ((i = 0; i < size_mib * 1048576 / block_size; i++)); do cat "$scratch/block"; done >"$plain"
rm "$scratch/block"
printf 'heslo\n' >"$scratch/password"
"$cli" encrypt --format kry --password-file "$scratch/password" -o "$scratch/reference.kry" "$plain"

# The window writes its rule's name; zuno-cli is given another.
bench_add cli "$plain" "$cli" encrypt --format kry --password-file "$scratch/password" -o "$scratch/cli.kry" "$plain"
bench_add_reported window "$plain" "$window" "$plain" heslo
bench_before_round() {
    rm -f "$plain.kry" "$scratch/cli.kry"
    sync
}
bench_after_round() {
    cmp -s "$scratch/cli.kry" "$scratch/reference.kry" &&
        cmp -s "$plain.kry" "$scratch/reference.kry" || {
        echo "$me: the window wrote another file than zuno-cli" >&2
        exit 1
    }
}
bench_run

echo
echo "file: ${size_mib} MiB, rounds: $rounds, commands shuffled in every round"
bench_rows 22 "cli:zuno-cli encrypt" "window:window encrypt"
echo "ratio, median of the rounds (goal):"
bench_ratio "window / zuno-cli" window cli "<=" 1.05
