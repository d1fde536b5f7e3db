#!/usr/bin/env bash
# End-to-end speed of zuno-cli against yardsticks on the same file:
# cp + sync (the disk's pace) and openssl's AES-128-ECB + sync. Rounds
# are interleaved so drift in the machine hits every command alike; each
# command starts with its input in the page cache.
#
#   bench/compare.sh [--quick] [--rounds N] [--keep]
#     --quick   100 MiB instead of 1 GiB, 3 rounds instead of 5
#     --keep    leave the scratch folder (its path is printed)
#   ZUNO_BENCH_BUILD_DIR overrides the build folder (default build/release).
#
# Goals (reported, not enforced): encrypt and decrypt within 1.3 x cp+sync,
# encrypt within 0.7 x openssl+sync, peak memory under 16 MiB.
set -euo pipefail

source "$(dirname -- "${BASH_SOURCE[0]}")/timing.sh"
bench_options "$@"

need() { command -v "$1" >/dev/null 2>&1; }
install_pkg() {
    echo "compare.sh: installing $1" >&2
    apt-get install -y "$1" >/dev/null
}
need openssl || install_pkg openssl
[[ -x /usr/bin/time ]] || install_pkg time

bench_build -DZUNO_BUILD_BENCH=ON
bench_scratch

echo "== making a ${size_mib} MiB text file with CR LF lines"
plain="$scratch/text.txt"
# 1 MiB of varied lines, repeated; 1 MiB is a whole number of AES blocks,
# which openssl -nopad needs.
LC_ALL=C awk 'BEGIN {
    srand(1); n = 0;
    while (n < 1048576) {
        line = sprintf("%08d Příliš žluťoučký kůň úpěl ďábelské ódy %d", n, int(rand() * 1e9));
        line = substr(line, 1, 20 + int(rand() * 50)) "\r\n";
        if (n + length(line) > 1048576) {
            line = ""
            rem = 1048576 - n
            while (length(line) < rem - 2) line = line "x"
            line = (rem >= 2) ? line "\r\n" : "x"
        }
        printf "%s", line; n += length(line);
    }
}' >"$scratch/block"
[[ $(stat -c %s "$scratch/block") == 1048576 ]] || { echo "block size wrong" >&2; exit 1; }
for ((i = 0; i < size_mib; i++)); do cat "$scratch/block"; done >"$plain"
rm "$scratch/block"
printf 'heslo\n' >"$scratch/password"
key=$(printf 'heslo' | md5sum | cut -c1-32)

for ((r = 1; r <= rounds; r++)); do
    echo "== round $r of $rounds"
    rm -f "$plain.kry" "$plain.dec" "$scratch/copy" "$scratch/ossl"
    sync # the freed blocks of the last round settle before anything is timed
    time_it encrypt "$plain" zuno encrypt --password-file "$scratch/password" "$plain"
    time_it decrypt "$plain.kry" zuno decrypt --password-file "$scratch/password" "$plain.kry"
    time_it cp_sync "$plain" sh -c 'cp "$1" "$2" && sync "$2"' _ "$plain" "$scratch/copy"
    time_it openssl_sync "$plain" sh -c \
        'openssl enc -aes-128-ecb -nopad -K "$1" -in "$2" -out "$3" && sync "$3"' \
        _ "$key" "$plain" "$scratch/ossl"
done

# The round trip must give the text back (plus at most 15 fill spaces),
# or the timings compare nothing.
plain_size=$(stat -c %s "$plain")
dec_size=$(stat -c %s "$plain.dec")
if ! cmp -s -n "$plain_size" "$plain" "$plain.dec" ||
    ((dec_size - plain_size < 0 || dec_size - plain_size > 15)); then
    echo "compare.sh: decrypting zuno-cli's output did not give the text back" >&2
    exit 1
fi

enc=$(median "${times[encrypt]}")
dec=$(median "${times[decrypt]}")
cps=$(median "${times[cp_sync]}")
oss=$(median "${times[openssl_sync]}")

echo
echo "file: ${size_mib} MiB, rounds: $rounds, medians in seconds (MB/s)"
print_rows 20 "zuno-cli encrypt:$enc" "zuno-cli decrypt:$dec" "cp + sync:$cps" "openssl enc + sync:$oss"
awk -v e="$enc" -v d="$dec" -v c="$cps" -v o="$oss" -v kib="$peak_kib" 'BEGIN {
    printf "ratios (goal):\n"
    printf "  encrypt / cp+sync       %5.2f  (<= 1.3) %s\n", e / c, (e / c <= 1.3) ? "ok" : "MISSED"
    printf "  decrypt / cp+sync       %5.2f  (<= 1.3) %s\n", d / c, (d / c <= 1.3) ? "ok" : "MISSED"
    printf "  encrypt / openssl+sync  %5.2f  (<= 0.7) %s\n", e / o, (e / o <= 0.7) ? "ok" : "MISSED"
    printf "peak memory of zuno-cli   %5.1f MiB (< 16) %s\n", kib / 1024, (kib < 16384) ? "ok" : "MISSED"
}'
