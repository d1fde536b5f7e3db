// One UTF-8 sequence at a time, for the codecs of this folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace codec {

inline constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at text[pos] and advances pos; kInvalid (pos
// unchanged) for overlong forms, surrogates, values past U+10FFFF and
// broken sequences.
char32_t decodeUtf8(std::string_view text, size_t& pos);

// Appends c, a Unicode scalar value, as UTF-8.
void appendUtf8(std::string& out, char32_t c);

} // namespace codec
