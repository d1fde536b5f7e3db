#!/usr/bin/env bash
# End-to-end speed of zuno-cli's age format against yardsticks on the same
# 1 GiB file: cp + sync (the disk's pace) and the age tool + sync. The
# files are written with --work-factor 10, so scrypt is noise; peak memory
# is read at the default work factor 18 as well. Rounds are interleaved and
# every command starts with its input in the page cache.
#
#   bench/compare-age.sh [--quick] [--rounds N] [--keep]
#     --quick   100 MiB instead of 1 GiB, 3 rounds instead of 5
#     --keep    leave the scratch folder (its path is printed)
#   ZUNO_BENCH_BUILD_DIR overrides the build folder (default build/release).
#
# Goals (reported, not enforced): encrypt and decrypt within 1.3 x cp+sync,
# decrypt within 0.5 x (age -d + sync); peak memory at work factor 18 within
# 288 MiB, and under 32 MiB beyond scrypt's own.
set -euo pipefail

source "$(dirname -- "${BASH_SOURCE[0]}")/timing.sh"
bench_options "$@"

for tool in age expect; do
    command -v $tool >/dev/null || { echo "compare-age.sh: $tool is missing; run scripts/install-deps" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || apt-get install -y time >/dev/null

bench_build
bench_scratch

echo "== making a ${size_mib} MiB file"
plain="$scratch/data.bin"
head -c 1048576 /dev/urandom >"$scratch/block"
for ((i = 0; i < size_mib; i++)); do cat "$scratch/block"; done >"$plain"
rm "$scratch/block"
printf 'heslo\n' >"$scratch/password"

# The age tool takes its passphrase from a terminal only.
cat >"$scratch/age.exp" <<'EXP'
set timeout -1
spawn -noecho age {*}$argv
expect {
  -re "passphrase.*:" { send -- "heslo\r"; exp_continue }
  eof
}
catch wait result
exit [lindex $result 3]
EXP
age_d() { expect "$scratch/age.exp" -d -o "$2" "$1" >/dev/null && sync "$2"; }

for ((r = 1; r <= rounds; r++)); do
    echo "== round $r of $rounds"
    rm -f "$plain.age" "$scratch/data.bin.dec" "$scratch/copy" "$scratch/by-age"
    sync
    time_it encrypt "$plain" zuno encrypt --format age --work-factor 10 \
        --password-file "$scratch/password" "$plain"
    time_it decrypt "$plain.age" zuno decrypt --password-file "$scratch/password" "$plain.age"
    time_it cp_sync "$plain" sh -c 'cp "$1" "$2" && sync "$2"' _ "$plain" "$scratch/copy"
    time_it age_sync "$plain.age" age_d "$plain.age" "$scratch/by-age"
done
cmp -s "$plain" "$scratch/data.bin.dec" || { echo "compare-age.sh: zuno-cli did not give the bytes back" >&2; exit 1; }
cmp -s "$plain" "$scratch/by-age" || { echo "compare-age.sh: age did not give the bytes back" >&2; exit 1; }
peak_small=$peak_kib

# At the default work factor scrypt alone takes 256 MiB.
peak_kib=0
head -c $((64 << 20)) "$plain" >"$scratch/part.bin"
zuno encrypt --format age --password-file "$scratch/password" "$scratch/part.bin"
zuno decrypt --password-file "$scratch/password" "$scratch/part.bin.age"
peak_default=$peak_kib

enc=$(median "${times[encrypt]}")
dec=$(median "${times[decrypt]}")
cps=$(median "${times[cp_sync]}")
ags=$(median "${times[age_sync]}")

echo
echo "file: ${size_mib} MiB, rounds: $rounds, medians in seconds (MB/s); $(nproc) processors"
print_rows 22 "zuno-cli encrypt age:$enc" "zuno-cli decrypt age:$dec" "cp + sync:$cps" "age -d + sync:$ags"
awk -v e="$enc" -v d="$dec" -v c="$cps" -v a="$ags" -v s="$peak_small" -v f="$peak_default" 'BEGIN {
    printf "ratios (goal):\n"
    printf "  encrypt / cp+sync        %5.2f  (<= 1.3) %s\n", e / c, (e / c <= 1.3) ? "ok" : "MISSED"
    printf "  decrypt / cp+sync        %5.2f  (<= 1.3) %s\n", d / c, (d / c <= 1.3) ? "ok" : "MISSED"
    printf "  decrypt / age -d+sync    %5.2f  (<= 0.5) %s\n", d / a, (d / a <= 0.5) ? "ok" : "MISSED"
    printf "peak memory, work factor 10  %6.1f MiB (< 32 beyond scrypt'"'"'s 1 MiB) %s\n", s / 1024, (s < 33 * 1024) ? "ok" : "MISSED"
    printf "peak memory, work factor 18  %6.1f MiB (<= 288) %s\n", f / 1024, (f <= 288 * 1024) ? "ok" : "MISSED"
}'
