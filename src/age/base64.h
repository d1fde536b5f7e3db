// Standard base64, as the age header writes it (no padding) and as its
// armor writes it (padded). Decoding is strict: only canonical text, the
// one encoding a given run of bytes has, is accepted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace age {

std::string base64Encode(std::string_view bytes, bool padded);

// Empty on any character outside the alphabet, on padding where none (or
// the wrong amount) belongs, and on unused low bits that are not zero.
std::optional<std::string> base64Decode(std::string_view text, bool padded);

} // namespace age
