// Whether a derived text is meant to be stored (durable: the caller's providers give it a fresh nonce and
// time) or only shown while it is edited (transient: it keeps its own stamps, so a live preview draws no
// random numbers and reads no clock).
#pragma once

#include <cstdint>

namespace vantiro {

enum class TextMutationMetadata : std::uint8_t { durable, transient };

} // namespace vantiro
