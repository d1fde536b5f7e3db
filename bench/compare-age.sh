#!/usr/bin/env bash
# End-to-end speed of zuno-cli's age format against its peers on the same
# file of random bytes: cat (the pace of reading it), the age tool, openssl
# enc with ChaCha20 and gpg's symmetric encryption, to /dev/null; and to a
# file beside cp + sync (the disk's pace). zuno-cli runs on eight
# processors (taskset -c 0-7) and on one (taskset -c 0); the peers on the
# same eight. The files are written with --work-factor 10, so scrypt is
# noise; peak memory is read at the default work factor 18 as well. Every
# round runs the commands in a new random order, each with its input in
# the page cache.
#
#   bench/compare-age.sh [--quick] [--size MIB] [--rounds N] [--keep]
#     --quick   100 MiB instead of 1 GiB, 3 rounds instead of 5
#     --keep    leave the scratch folder (its path is printed)
#   ZUNO_BENCH_BUILD_DIR overrides the build folder (default build/release).
#
# Goals (reported, not enforced), medians of the per-round ratios: to
# /dev/null, encrypt and decrypt within 2 x cat, decrypt within 0.2 x
# age -d, eight processors at least 3 x as fast as one; to a file, encrypt
# and decrypt within 1.0 x cp+sync, and their slowest runs within 1.5 x
# cp+sync's slowest (--rounds 10 shows the odd slow run), decrypt within
# 0.5 x (age -d + sync); peak memory at work factor 18 within 288 MiB, and
# under 32 MiB beyond scrypt's own.
set -euo pipefail

source "$(dirname -- "${BASH_SOURCE[0]}")/timing.sh"
size_mib=1024
quick_mib=100
bench_options "$@"

for tool in age expect openssl gpg taskset shuf; do
    command -v $tool >/dev/null || { echo "$me: $tool is missing; run scripts/install-deps" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "$me: /usr/bin/time is missing; run scripts/install-deps" >&2; exit 1; }
(($(nproc) >= 8)) || echo "$me: only $(nproc) processors usable; taskset -c 0-7 will fail" >&2

bench_build
bench_scratch

echo "== making a ${size_mib} MiB file"
plain="$scratch/data.bin"
bench_random_file "$plain"
printf 'heslo\n' >"$scratch/password"
"$cli" encrypt --format age --work-factor 10 --password-file "$scratch/password" \
    -o "$scratch/data.age" "$plain"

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
age_d() { taskset -c 0-7 expect "$scratch/age.exp" -d -o "$2" "$1" >/dev/null; }
age_d_sync() { age_d "$1" "$2" && sync "$2"; }

# gpg in a home of its own; its agent goes at the end.
export GNUPGHOME="$scratch/gnupg"
mkdir -m 700 "$GNUPGHOME"
bench_at_exit() { gpgconf --kill gpg-agent 2>/dev/null; }
gpg_c() {
    taskset -c 0-7 gpg --batch --quiet --pinentry-mode loopback --passphrase-file "$scratch/password" \
        --symmetric --cipher-algo AES256 --compress-algo none -o - "$1" >/dev/null
}
key=$(printf '%064d' 7)
iv=$(printf '%032d' 9)

on() { local cpus=$1; shift; taskset -c "$cpus" "$cli" "$@"; }
enc() { on "$1" encrypt --format age --work-factor 10 --password-file "$scratch/password" -o - "$plain" >/dev/null; }
dec() { on "$1" decrypt --password-file "$scratch/password" -o - "$scratch/data.age" >/dev/null; }

bench_add cat "$plain" sh -c 'cat "$1" >/dev/null' _ "$plain"
bench_add enc8 "$plain" enc 0-7
bench_add dec8 "$scratch/data.age" dec 0-7
bench_add enc1 "$plain" enc 0
bench_add dec1 "$scratch/data.age" dec 0
bench_add age_d "$scratch/data.age" age_d "$scratch/data.age" /dev/null
bench_add openssl "$plain" taskset -c 0-7 openssl enc -chacha20 -K "$key" -iv "$iv" -in "$plain" -out /dev/null
bench_add gpg "$plain" gpg_c "$plain"
bench_add enc_file "$plain" zuno encrypt --format age --work-factor 10 \
    --password-file "$scratch/password" "$plain"
bench_add dec_file "$scratch/data.age" zuno decrypt --password-file "$scratch/password" \
    -o "$scratch/data.dec" "$scratch/data.age"
bench_add cp_sync "$plain" sh -c 'cp "$1" "$2" && sync "$2"' _ "$plain" "$scratch/copy"
bench_add age_d_sync "$scratch/data.age" age_d_sync "$scratch/data.age" "$scratch/by-age"

bench_before_round() {
    rm -f "$plain.age" "$scratch/data.dec" "$scratch/copy" "$scratch/by-age"
    sync # the freed blocks of the last round settle before anything is timed
}
bench_run

cmp -s "$plain" "$scratch/data.dec" || { echo "$me: zuno-cli did not give the bytes back" >&2; exit 1; }
cmp -s "$plain" "$scratch/by-age" || { echo "$me: age did not give the bytes back" >&2; exit 1; }
peak_small=$peak_kib

# At the default work factor scrypt alone takes 256 MiB.
peak_kib=0
head -c $((64 << 20)) "$plain" >"$scratch/part.bin"
zuno encrypt --format age --password-file "$scratch/password" "$scratch/part.bin"
zuno decrypt --password-file "$scratch/password" "$scratch/part.bin.age"
peak_default=$peak_kib

echo
echo "file: ${size_mib} MiB, rounds: $rounds, commands shuffled in every round"
echo "to /dev/null:"
bench_rows 36 "cat:cat" "enc8:zuno-cli encrypt age, 8 processors" \
    "dec8:zuno-cli decrypt age, 8 processors" "enc1:zuno-cli encrypt age, 1 processor" \
    "dec1:zuno-cli decrypt age, 1 processor" "age_d:age -d 1.1.1" \
    "openssl:openssl enc -chacha20" "gpg:gpg --symmetric (AES-256)"
echo "to a file:"
bench_rows 36 "enc_file:zuno-cli encrypt age" "dec_file:zuno-cli decrypt age" \
    "cp_sync:cp + sync" "age_d_sync:age -d + sync"
echo "ratios, median of the rounds (goal):"
bench_ratio "encrypt / cat" enc8 cat "<=" 2
bench_ratio "decrypt / cat" dec8 cat "<=" 2
bench_ratio "decrypt / age -d" dec8 age_d "<=" 0.2
bench_ratio "encrypt, 1 processor / 8" enc1 enc8 ">=" 3
bench_ratio "decrypt, 1 processor / 8" dec1 dec8 ">=" 3
bench_ratio "encrypt to a file / cp+sync" enc_file cp_sync "<=" 1.0
bench_ratio "decrypt to a file / cp+sync" dec_file cp_sync "<=" 1.0
bench_slowest_ratio "encrypt to a file / cp+sync" enc_file cp_sync 1.5
bench_slowest_ratio "decrypt to a file / cp+sync" dec_file cp_sync 1.5
bench_ratio "decrypt to a file / age -d+sync" dec_file age_d_sync "<=" 0.5
awk -v s="$peak_small" -v f="$peak_default" 'BEGIN {
    printf "peak memory, work factor 10  %6.1f MiB (< 32 beyond scrypt'"'"'s 1 MiB) %s\n", s / 1024, (s < 33 * 1024) ? "ok" : "MISSED"
    printf "peak memory, work factor 18  %6.1f MiB (<= 288) %s\n", f / 1024, (f <= 288 * 1024) ? "ok" : "MISSED"
}'
