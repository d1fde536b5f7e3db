#!/usr/bin/env bash
# Decryption of a file made for an X25519 key against the same file made
# for a passphrase: once scrypt is out of the way (work factor 10) the two
# should run at one speed, as only the header's unwrap differs. The default
# work factor 18 shows what scrypt adds. Rounds are interleaved and every
# command starts with its input in the page cache.
#
#   bench/compare-x25519.sh [--quick] [--rounds N] [--keep]
#     --quick   100 MiB instead of 1 GiB, 3 rounds instead of 5
#     --keep    leave the scratch folder (its path is printed)
#   ZUNO_BENCH_BUILD_DIR overrides the build folder (default build/release).
#
# Goal (reported, not enforced): decrypt -i within 1.05 x the passphrase
# file's decryption at work factor 10.
set -euo pipefail

source "$(dirname -- "${BASH_SOURCE[0]}")/timing.sh"
bench_options "$@"
[[ -x /usr/bin/time ]] || apt-get install -y time >/dev/null

bench_build
bench_scratch

echo "== making a ${size_mib} MiB file and its three age files"
plain="$scratch/data.bin"
head -c 1048576 /dev/urandom >"$scratch/block"
for ((i = 0; i < size_mib; i++)); do cat "$scratch/block"; done >"$plain"
rm "$scratch/block"
printf 'heslo\n' >"$scratch/password"
"$cli" keygen -o "$scratch/key.txt" 2>/dev/null
zuno encrypt -r "$("$cli" keygen -y "$scratch/key.txt")" -o "$scratch/key.age" "$plain"
zuno encrypt --format age --work-factor 10 --password-file "$scratch/password" \
    -o "$scratch/wf10.age" "$plain"
zuno encrypt --format age --password-file "$scratch/password" -o "$scratch/wf18.age" "$plain"

for ((r = 1; r <= rounds; r++)); do
    echo "== round $r of $rounds"
    rm -f "$scratch"/*.dec
    sync
    time_it key "$scratch/key.age" zuno decrypt -i "$scratch/key.txt" -o "$scratch/key.dec" \
        "$scratch/key.age"
    time_it wf10 "$scratch/wf10.age" zuno decrypt --password-file "$scratch/password" \
        -o "$scratch/wf10.dec" "$scratch/wf10.age"
    time_it wf18 "$scratch/wf18.age" zuno decrypt --password-file "$scratch/password" \
        -o "$scratch/wf18.dec" "$scratch/wf18.age"
done
for out in key wf10 wf18; do
    cmp -s "$plain" "$scratch/$out.dec" || { echo "$me: $out did not give the bytes back" >&2; exit 1; }
done

key=$(median "${times[key]}")
wf10=$(median "${times[wf10]}")
wf18=$(median "${times[wf18]}")

echo
echo "file: ${size_mib} MiB, rounds: $rounds, medians in seconds (MB/s); $(nproc) processors"
print_rows 36 "decrypt -i (X25519):$key" "decrypt, passphrase, work factor 10:$wf10" \
    "decrypt, passphrase, work factor 18:$wf18"
awk -v k="$key" -v a="$wf10" -v b="$wf18" 'BEGIN {
    printf "ratios (goal):\n"
    printf "  X25519 / passphrase at 10   %5.2f  (<= 1.05) %s\n", k / a, (k / a <= 1.05) ? "ok" : "MISSED"
    printf "  scrypt at 18 adds           %5.2f s\n", b - a
}'
