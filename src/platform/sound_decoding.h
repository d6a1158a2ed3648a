// Loading sounds so that long Ogg Vorbis music neither holds up the caller nor
// sits in memory decoded: the file is kept compressed and streamed as it plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets.h"

// Sounds announcing at least this many sample frames (about 1.5 s at 44.1 kHz)
// are streamed; shorter ones are decoded whole, which takes only a few
// milliseconds.
constexpr size_t kBackgroundDecodeFrames = 1 << 16;

// Decodes the sound file in `bytes` into *out.  A long Ogg Vorbis stream is
// opened and checked here, with the same refusals a whole decode makes before
// its first sample (truncated, not Vorbis, unsupported format, too long); a
// worker then decodes it through once to learn its real length, and the sound
// is streamed through out->decoding.  Anything else is decoded at once.  False, with a reason, when the file is refused.
bool DecodeSoundInBackground(std::vector<uint8_t> bytes, Sound* out, std::string* error);
