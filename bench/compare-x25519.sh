#!/usr/bin/env bash
# Decryption of a file made for an X25519 key against the same file made
# for a passphrase: once scrypt is out of the way (work factor 10) the two
# should run at one speed, as only the header's unwrap differs. The default
# work factor 18 shows what scrypt adds. Every round runs the commands in a
# new random order, each with its input in the page cache.
#
#   bench/compare-x25519.sh [--quick] [--size MIB] [--rounds N] [--keep]
#     --quick   100 MiB instead of 1 GiB, 3 rounds instead of 5
#     --keep    leave the scratch folder (its path is printed)
#   ZUNO_BENCH_BUILD_DIR overrides the build folder (default build/release).
#
# Goal (reported, not enforced): decrypt -i within 1.05 x the passphrase
# file's decryption at work factor 10, the median of the per-round ratios.
set -euo pipefail

source "$(dirname -- "${BASH_SOURCE[0]}")/timing.sh"
size_mib=1024
quick_mib=100
bench_options "$@"
[[ -x /usr/bin/time ]] || { echo "$me: /usr/bin/time is missing; run scripts/install-deps" >&2; exit 1; }
command -v shuf >/dev/null || { echo "$me: shuf is missing" >&2; exit 1; }

bench_build
bench_scratch

echo "== making a ${size_mib} MiB file and its three age files"
plain="$scratch/data.bin"
bench_random_file "$plain"
printf 'heslo\n' >"$scratch/password"
"$cli" keygen --x25519 -o "$scratch/key.txt" 2>/dev/null
zuno encrypt -r "$("$cli" keygen -y "$scratch/key.txt")" -o "$scratch/key.age" "$plain"
zuno encrypt --format age --work-factor 10 --password-file "$scratch/password" \
    -o "$scratch/wf10.age" "$plain"
zuno encrypt --format age --password-file "$scratch/password" -o "$scratch/wf18.age" "$plain"

bench_add key "$scratch/key.age" zuno decrypt -i "$scratch/key.txt" -o "$scratch/key.dec" \
    "$scratch/key.age"
bench_add wf10 "$scratch/wf10.age" zuno decrypt --password-file "$scratch/password" \
    -o "$scratch/wf10.dec" "$scratch/wf10.age"
bench_add wf18 "$scratch/wf18.age" zuno decrypt --password-file "$scratch/password" \
    -o "$scratch/wf18.dec" "$scratch/wf18.age"
bench_before_round() {
    rm -f "$scratch"/*.dec
    sync
}
bench_run
for out in key wf10 wf18; do
    cmp -s "$plain" "$scratch/$out.dec" || { echo "$me: $out did not give the bytes back" >&2; exit 1; }
done

echo
echo "file: ${size_mib} MiB, rounds: $rounds, commands shuffled in every round"
bench_rows 36 "key:decrypt -i (X25519)" "wf10:decrypt, passphrase, work factor 10" \
    "wf18:decrypt, passphrase, work factor 18"
echo "ratios, median of the rounds (goal):"
bench_ratio "X25519 / passphrase at 10" key wf10 "<=" 1.05
awk -v a="$(median "${times[wf10]}")" -v b="$(median "${times[wf18]}")" \
    'BEGIN { printf "  scrypt at 18 adds (medians)        %5.2f s\n", b - a }'
