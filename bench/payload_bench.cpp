// The age payload beside its floor, on 1, 2, 4 and 8 threads: the floor's
// threads each pread their own 64 KiB chunks of the file and seal (or
// open) them with libgcrypt's ChaCha20-Poly1305, and nothing else; ZUNO's
// payload seals the same file and opens its sealed copy, to nowhere, on
// as many threads. Each round runs every pair in a new random order; the
// report gives each one's min, median, p90 and max, and ZUNO over the
// floor and 1 thread over 8 within each round.
//
//   zuno_payload_bench PLAIN SEALED [ROUNDS]
//     PLAIN   a file to seal, best in the page cache already
//     SEALED  its sealed payload, made from PLAIN when missing
#include "age/payload.h"
#include "files/os_file.h"

#include <gcrypt.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using age::kChunkSize;
using age::kSealedChunkSize;

constexpr unsigned kThreads[] = {1, 2, 4, 8};

struct NullSink : ByteSink {
    bool writeAll(const uint8_t*, size_t) override { return true; }
};

// The calling thread, and the threads it starts, on the first n processors.
void useProcessors(unsigned n) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (unsigned i = 0; i < n; ++i) {
        CPU_SET(i, &set);
    }
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

age::FileReads readsOf(InputFile& input) {
    return {[&input](uint64_t at, uint8_t* buffer, size_t size) {
                return input.readAt(at, buffer, size);
            },
            [](uint64_t) {}};
}

const uint8_t kFileKey[age::kFileKeySize] = {7};

// The floor: thread t takes chunks t, t + n, ...; open checks each tag.
void floorRun(InputFile& input, unsigned n, bool open) {
    const uint64_t chunk = open ? kSealedChunkSize : kChunkSize;
    const uint64_t start = open ? age::kPayloadNonceSize : 0;
    const uint64_t chunks = (input.size() - start + chunk - 1) / chunk;
    const auto work = [&](unsigned t) {
        gcry_cipher_hd_t cipher = nullptr;
        gcry_cipher_open(&cipher, GCRY_CIPHER_CHACHA20, GCRY_CIPHER_MODE_POLY1305, 0);
        const uint8_t key[32] = {1};
        gcry_cipher_setkey(cipher, key, sizeof key);
        std::vector<uint8_t> in(kSealedChunkSize), out(kSealedChunkSize);
        for (uint64_t i = t; i < chunks; i += n) {
            const ptrdiff_t got = input.readAt(start + i * chunk, in.data(), chunk);
            uint8_t nonce[12] = {};
            memcpy(nonce + 3, &i, sizeof i);
            gcry_cipher_setiv(cipher, nonce, sizeof nonce);
            if (open) {
                const size_t size = size_t(std::max<ptrdiff_t>(got, 16)) - 16;
                gcry_cipher_decrypt(cipher, out.data(), size, in.data(), size);
                (void)gcry_cipher_checktag(cipher, in.data() + size, 16);
            } else {
                gcry_cipher_encrypt(cipher, out.data(), size_t(got), in.data(), size_t(got));
                gcry_cipher_gettag(cipher, out.data() + got, 16);
            }
        }
        gcry_cipher_close(cipher);
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < n; ++t) {
        threads.emplace_back(work, t);
    }
    work(0);
    for (auto& thread : threads) {
        thread.join();
    }
}

bool zunoSeal(InputFile& input, ByteSink& out) {
    age::PayloadWriter writer(out, kFileKey);
    return writer.sealFile(readsOf(input), {}) == age::PayloadStatus::Ok;
}

// The nonce is read from the start of input, the chunks at their offsets.
bool zunoOpen(InputFile& input) {
    NullSink out;
    const age::FileReads reads = readsOf(input);
    return age::openPayload(kFileKey, {}, input, out, {}, 0, &reads) == age::PayloadStatus::Ok;
}

bool makeSealed(const std::string& plain, const std::string& sealed) {
    InputFile input;
    AtomicOutput out;
    return input.open(plain) && out.open(sealed) && zunoSeal(input, out) && out.commit();
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t rank = size_t(std::max(1.0, std::ceil(p * double(v.size()))));
    return v[std::min(rank, v.size()) - 1];
}

// A over b within each round; their median against the goal, at most (or
// at least, with atLeast).
void printRatio(const std::string& label, const std::vector<double>& a,
                const std::vector<double>& b, double goal, bool atLeast) {
    std::vector<double> per;
    for (size_t r = 0; r < a.size(); ++r) {
        per.push_back(a[r] / b[r]);
    }
    const double median = percentile(per, 0.5);
    const bool met = atLeast ? median >= goal : median <= goal;
    std::printf("  %-34s %5.2f  (%s %.1f) %-6s per round:", label.c_str(), median,
                atLeast ? ">=" : "<=", goal, met ? "ok" : "MISSED");
    for (const double x : per) {
        std::printf(" %.2f", x);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zuno_payload_bench PLAIN SEALED [ROUNDS]\n");
        return 64;
    }
    age::initCrypto();
    const std::string plainName = argv[1], sealedName = argv[2];
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    if (kindOf(sealedName) == FileKind::Missing && !makeSealed(plainName, sealedName)) {
        std::fprintf(stderr, "zuno_payload_bench: cannot seal %s into %s\n", argv[1], argv[2]);
        return 1;
    }
    if (rounds <= 0) {
        return 0; // only the sealed copy was asked for
    }
    InputFile plain, sealed;
    if (!plain.open(plainName) || !sealed.open(sealedName)) {
        std::fprintf(stderr, "zuno_payload_bench: cannot open the files\n");
        return 1;
    }
    // Both files into the page cache first, as the script's cat would.
    std::vector<uint8_t> buffer(size_t{1} << 20);
    for (InputFile* file : {&plain, &sealed}) {
        for (uint64_t at = 0; file->readAt(at, buffer.data(), buffer.size()) > 0;) {
            at += buffer.size();
        }
    }
    const std::vector<std::string> kinds = {"floor seal", "floor open", "zuno seal", "zuno open"};
    std::vector<std::pair<std::string, unsigned>> runs;
    for (const auto& kind : kinds) {
        for (const unsigned n : kThreads) {
            runs.emplace_back(kind, n);
        }
    }
    std::map<std::pair<std::string, unsigned>, std::vector<double>> times;
    std::mt19937 shuffle{std::random_device{}()};
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    for (int r = 0; r < rounds; ++r) {
        std::shuffle(runs.begin(), runs.end(), shuffle);
        for (const auto& [kind, n] : runs) {
            useProcessors(n);
            const auto t0 = std::chrono::steady_clock::now();
            bool ok = true;
            if (kind == "floor seal" || kind == "floor open") {
                floorRun(kind == "floor seal" ? plain : sealed, n, kind == "floor open");
            } else if (kind == "zuno seal") {
                NullSink out;
                ok = zunoSeal(plain, out);
            } else {
                InputFile again; // openPayload reads the nonce from the start
                ok = again.open(sealedName) && zunoOpen(again);
            }
            const double s =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            pthread_setaffinity_np(pthread_self(), sizeof all, &all);
            if (!ok) {
                std::fprintf(stderr, "zuno_payload_bench: %s failed\n", kind.c_str());
                return 1;
            }
            times[{kind, n}].push_back(s);
        }
    }
    const double mb = double(plain.size()) / 1e6;
    std::printf("%zu MiB, %d rounds, every round in a new random order\n",
                size_t(plain.size() >> 20), rounds);
    std::printf("  %-22s %8s %8s %8s %8s  %s\n", "", "min s", "median s", "p90 s", "max s",
                "(MB/s at the median)");
    for (const auto& kind : kinds) {
        for (const unsigned n : kThreads) {
            const auto& t = times[{kind, n}];
            std::printf("  %-12s %u thread%s %8.3f %8.3f %8.3f %8.3f  (%7.1f MB/s)\n", kind.c_str(),
                        n, n == 1 ? " " : "s", percentile(t, 0), percentile(t, 0.5),
                        percentile(t, 0.9), percentile(t, 1), mb / percentile(t, 0.5));
        }
    }
    std::printf("ratios, median of the rounds (goal):\n");
    for (const unsigned n : kThreads) {
        const std::string on = " / floor, " + std::to_string(n) + " thread" + (n > 1 ? "s" : "");
        printRatio("zuno seal" + on, times[{"zuno seal", n}], times[{"floor seal", n}], 1.2, false);
        printRatio("zuno open" + on, times[{"zuno open", n}], times[{"floor open", n}], 1.2, false);
    }
    for (const auto& kind : kinds) {
        printRatio(kind + ", 1 thread / 8", times[{kind, 1}], times[{kind, 8}], 6, true);
    }
    return 0;
}
