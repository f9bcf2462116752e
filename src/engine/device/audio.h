#pragma once

#include <cstdint>
#include <string_view>

#include "engine/device/files.h"

namespace quimbly {

/// Whether a file begins as an MP3 does: with its tag, or with the sync bits of an MPEG audio frame.
inline bool looksLikeMp3(std::string_view bytes) {
    return bytes.starts_with("ID3") ||
           (bytes.size() > 1 && bytes[0] == '\xff' && (static_cast<uint8_t>(bytes[1]) & 0xe6) == 0xe2);
}

/// MP3 files on channels 1 to 32. A file that is missing or is no MP3 plays nothing.
class Audio {
public:
    /// Any free channel of those below `kFirstReservedChannel`.
    static constexpr int kAnyChannel = 0;
    static constexpr int kFirstReservedChannel = 21;

    virtual ~Audio() = default;

    /// Keeps a resource ready, so that its first play is not late.
    virtual void preload(const File& sound) = 0;
    /// Replaces what the channel is playing. The file may be moved or removed as soon as this returns.
    virtual void play(const File& sound, int channel = kAnyChannel) = 0;
    /// Also releases the sound, unless it is a resource.
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, double volume) = 0;
};

}  // namespace quimbly
