#!/usr/bin/env bash
# End-to-end speed of zuno-cli's .kry format against its peers on the same
# text file with CR LF lines, each writing a file and flushing it: cp + sync
# (the disk's pace), openssl's AES-128-ECB + sync and gpg's symmetric
# encryption + sync. Every round runs the commands in a new random order,
# each with its input in the page cache.
#
#   bench/compare.sh [--quick] [--size MIB] [--rounds N] [--keep]
#     --quick   64 MiB instead of 256 MiB, 3 rounds instead of 5
#     --keep    leave the scratch folder (its path is printed)
#   ZUNO_BENCH_BUILD_DIR overrides the build folder (default build/release).
#
# Goals (reported, not enforced), medians of the per-round ratios: encrypt
# and decrypt within 0.9 x cp+sync (the output is written on a second
# thread while the next piece is enciphered), encrypt within 0.7 x
# openssl+sync; peak memory under 16 MiB.
set -euo pipefail

source "$(dirname -- "${BASH_SOURCE[0]}")/timing.sh"
size_mib=256
quick_mib=64
bench_options "$@"

for tool in openssl gpg shuf; do
    command -v $tool >/dev/null || { echo "$me: $tool is missing; run scripts/install-deps" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "$me: /usr/bin/time is missing; run scripts/install-deps" >&2; exit 1; }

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
"$cli" encrypt --format kry --password-file "$scratch/password" -o "$scratch/text.kry" "$plain"

# gpg in a home of its own; its agent goes at the end.
export GNUPGHOME="$scratch/gnupg"
mkdir -m 700 "$GNUPGHOME"
bench_at_exit() { gpgconf --kill gpg-agent 2>/dev/null; }
gpg_c_sync() {
    gpg --batch --quiet --pinentry-mode loopback --passphrase-file "$scratch/password" --yes \
        --symmetric --cipher-algo AES --compress-algo none -o "$2" "$1" && sync "$2"
}

bench_add encrypt "$plain" zuno encrypt --format kry --password-file "$scratch/password" "$plain"
bench_add decrypt "$scratch/text.kry" zuno decrypt --password-file "$scratch/password" \
    -o "$scratch/text.dec" "$scratch/text.kry"
bench_add cp_sync "$plain" sh -c 'cp "$1" "$2" && sync "$2"' _ "$plain" "$scratch/copy"
bench_add openssl_sync "$plain" sh -c \
    'openssl enc -aes-128-ecb -nopad -K "$1" -in "$2" -out "$3" && sync "$3"' \
    _ "$key" "$plain" "$scratch/ossl"
bench_add gpg_sync "$plain" gpg_c_sync "$plain" "$scratch/text.gpg"

bench_before_round() {
    rm -f "$plain.kry" "$scratch/text.dec" "$scratch/copy" "$scratch/ossl" "$scratch/text.gpg"
    sync # the freed blocks of the last round settle before anything is timed
}
bench_run

# The round trip must give the text back (plus at most 15 fill spaces),
# or the timings compare nothing.
cmp -s "$plain.kry" "$scratch/text.kry" || { echo "$me: the .kry files of two runs differ" >&2; exit 1; }
plain_size=$(stat -c %s "$plain")
dec_size=$(stat -c %s "$scratch/text.dec")
if ! cmp -s -n "$plain_size" "$plain" "$scratch/text.dec" ||
    ((dec_size - plain_size < 0 || dec_size - plain_size > 15)); then
    echo "$me: decrypting zuno-cli's output did not give the text back" >&2
    exit 1
fi

echo
echo "file: ${size_mib} MiB, rounds: $rounds, commands shuffled in every round"
bench_rows 28 "encrypt:zuno-cli encrypt" "decrypt:zuno-cli decrypt" "cp_sync:cp + sync" \
    "openssl_sync:openssl enc + sync" "gpg_sync:gpg --symmetric + sync"
echo "ratios, median of the rounds (goal):"
bench_ratio "encrypt / cp+sync" encrypt cp_sync "<=" 0.9
bench_ratio "decrypt / cp+sync" decrypt cp_sync "<=" 0.9
bench_ratio "encrypt / openssl+sync" encrypt openssl_sync "<=" 0.7
awk -v kib="$peak_kib" 'BEGIN {
    printf "peak memory of zuno-cli   %5.1f MiB (< 16) %s\n", kib / 1024, (kib < 16384) ? "ok" : "MISSED"
}'
