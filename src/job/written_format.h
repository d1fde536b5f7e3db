// The format an encryption writes, the one choice both fronts offer.
#pragma once

#include <cstdint>

enum class WrittenFormat : uint8_t { Kry, Age };
