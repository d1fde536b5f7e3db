#!/usr/bin/env bash
# The age payload beside the floor of its work, on 1, 2, 4 and 8 threads,
# in one run of zuno_payload_bench: the floor's threads each pread their
# own 64 KiB chunks of a cached file of random bytes and seal them (or
# open its sealed copy) with libgcrypt's ChaCha20-Poly1305, nothing else;
# ZUNO's payload seals and opens the same files to nowhere on as many
# threads. Every round runs each of the sixteen in a new random order.
#
#   bench/compare-payload.sh [--quick] [--size MIB] [--rounds N] [--keep]
#     --quick   256 MiB instead of 1 GiB, 3 rounds instead of 5
#     --keep    leave the scratch folder (its path is printed)
#   ZUNO_BENCH_BUILD_DIR overrides the build folder (default build/release).
#
# Goals (reported, not enforced), medians of the per-round ratios: the
# payload within 1.2 x the floor, and 8 threads at least 6 x as fast as 1.
set -euo pipefail

source "$(dirname -- "${BASH_SOURCE[0]}")/timing.sh"
size_mib=1024
quick_mib=256
bench_options "$@"
(($(nproc) >= 8)) || echo "$me: only $(nproc) processors usable; fewer threads than asked will run" >&2

bench_build
cmake --build "$build" --target zuno_payload_bench >/dev/null
bench_scratch

echo "== making a ${size_mib} MiB file"
bench_random_file "$scratch/data.bin"
"$build/bench/zuno_payload_bench" "$scratch/data.bin" "$scratch/data.payload" 0 >/dev/null
warm "$scratch/data.bin" "$scratch/data.payload"

bench_load "before"
cpu_busy_since >/dev/null
"$build/bench/zuno_payload_bench" "$scratch/data.bin" "$scratch/data.payload" "$rounds"
bench_load "after"
