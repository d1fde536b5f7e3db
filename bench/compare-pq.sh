#!/usr/bin/env bash
# Decryption of a file made for a post-quantum key (ML-KEM-768 with X25519)
# against the same file made for an X25519 key: only the header's unwrap
# differs (a millisecond), so the two should run at one speed. Every round
# runs the commands in a new random order, each with its input in the page
# cache.
#
#   bench/compare-pq.sh [--quick] [--size MIB] [--rounds N] [--keep]
#     --quick   100 MiB instead of 1 GiB, 3 rounds instead of 5
#     --keep    leave the scratch folder (its path is printed)
#   ZUNO_BENCH_BUILD_DIR overrides the build folder (default build/release).
#
# Goal (reported, not enforced): decrypt -i for the post-quantum key within
# 1.05 x the X25519 key's, the median of the per-round ratios.
set -euo pipefail

source "$(dirname -- "${BASH_SOURCE[0]}")/timing.sh"
size_mib=1024
quick_mib=100
bench_options "$@"
[[ -x /usr/bin/time ]] || { echo "$me: /usr/bin/time is missing; run scripts/install-deps" >&2; exit 1; }
command -v shuf >/dev/null || { echo "$me: shuf is missing" >&2; exit 1; }

bench_build
bench_scratch

echo "== making a ${size_mib} MiB file and its two age files"
plain="$scratch/data.bin"
bench_random_file "$plain"
"$cli" keygen -o "$scratch/pq.txt" 2>/dev/null
"$cli" keygen --x25519 -o "$scratch/x25519.txt" 2>/dev/null
zuno encrypt -r "$("$cli" keygen -y "$scratch/pq.txt")" -o "$scratch/pq.age" "$plain"
zuno encrypt -r "$("$cli" keygen -y "$scratch/x25519.txt")" -o "$scratch/x25519.age" "$plain"

bench_add pq "$scratch/pq.age" zuno decrypt -i "$scratch/pq.txt" -o "$scratch/pq.dec" \
    "$scratch/pq.age"
bench_add x25519 "$scratch/x25519.age" zuno decrypt -i "$scratch/x25519.txt" \
    -o "$scratch/x25519.dec" "$scratch/x25519.age"
bench_before_round() {
    rm -f "$scratch"/*.dec
    sync
}
bench_run
for out in pq x25519; do
    cmp -s "$plain" "$scratch/$out.dec" || { echo "$me: $out did not give the bytes back" >&2; exit 1; }
done

echo
echo "file: ${size_mib} MiB, rounds: $rounds, commands shuffled in every round"
bench_rows 36 "pq:decrypt -i (post-quantum)" "x25519:decrypt -i (X25519)"
echo "ratios, median of the rounds (goal):"
bench_ratio "post-quantum / X25519" pq x25519 "<=" 1.05
