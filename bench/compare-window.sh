#!/usr/bin/env bash
# The window's encryption of a file against zuno-cli's: the same 1 GiB
# text file (CR LF lines) to .kry, in interleaved rounds, each with its
# input in the page cache. The window runs on real Qt widgets offscreen
# (bench/window_encrypt.cpp) and is timed from the click on "Šifrování"
# until its handler returns; zuno-cli as a whole process.
#
#   bench/compare-window.sh [--quick] [--rounds N] [--keep]
#     --quick   100 MiB instead of 1 GiB, 3 rounds instead of 5
#     --keep    leave the scratch folder (its path is printed)
#   ZUNO_BENCH_BUILD_DIR overrides the build folder (default build/release).
#
# Goal (reported, not enforced): the window within 5 % of zuno-cli.
set -euo pipefail

source "$(dirname -- "${BASH_SOURCE[0]}")/timing.sh"
bench_options "$@"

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

for ((r = 1; r <= rounds; r++)); do
    echo "== round $r of $rounds"
    rm -f "$plain.kry"
    sync
    time_it cli "$plain" "$cli" encrypt --password-file "$scratch/password" "$plain"
    cli_kry=$(md5sum <"$plain.kry")
    rm -f "$plain.kry"
    sync
    warm "$plain"
    times[window]+="$("$window" "$plain" heslo) "
    [[ $(md5sum <"$plain.kry") == "$cli_kry" ]] || {
        echo "$me: the window wrote another file than zuno-cli" >&2
        exit 1
    }
done

cli_s=$(median "${times[cli]}")
window_s=$(median "${times[window]}")
echo
echo "file: ${size_mib} MiB, rounds: $rounds, medians in seconds (MB/s)"
print_rows 22 "zuno-cli encrypt:$cli_s" "window encrypt:$window_s"
awk -v w="$window_s" -v c="$cli_s" 'BEGIN {
    printf "ratio (goal):\n"
    printf "  window / zuno-cli  %5.3f  (<= 1.05) %s\n", w / c, (w / c <= 1.05) ? "ok" : "MISSED"
}'
