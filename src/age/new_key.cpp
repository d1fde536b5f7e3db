/*
 * Makes a new identity with its key file text, and stamps the local time with its UTC offset.
 * generateKey picks the key type, and keyOf does the same steps for either. The offset comes from
 * reading the local clock fields as if they were UTC and subtracting the true time.
 */
#include "age/new_key.h"

#include "age/key_files.h"
#include "age/pq_keys.h"

#include <cstdio>
#include <ctime>

namespace age {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the year before, which puts a leap day at
    // the year's end.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: era 4, yoe 369, doy 306, doe 135080; 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

template <typename Identity> NewKey keyOf() {
    const Identity identity = Identity::generate();
    std::string text = identityFileText(identity, rfc3339Now());
    NewKey key{SecretBytes(text), identity.recipient().text()};
    // The plain string holds the secret identity as well, so it is wiped once fileText is built.
    wipeString(text);
    return key;
}

} // namespace

std::string rfc3339Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    const long long asUtc =
        daysFromCivil(local.tm_year + 1900LL, unsigned(local.tm_mon + 1), unsigned(local.tm_mday)) *
            86400 +
        local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // Two hours east of UTC, asUtc is 7200 seconds ahead, giving 120 and "+02:00".
    const long long offset = (asUtc - static_cast<long long>(now)) / 60;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string stamp = text;
    if (offset == 0) {
        return stamp + "Z";
    }
    // The sign is printed apart: -210 becomes 210, then "-03:30", where -210 % 60 would bring a
    // second minus.
    const long long minutes = offset < 0 ? -offset : offset;
    std::snprintf(text, sizeof text, "%c%02lld:%02lld", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return stamp + text;
}

NewKey generateKey(bool classic) {
    return classic ? keyOf<X25519Identity>() : keyOf<PqIdentity>();
}

} // namespace age
