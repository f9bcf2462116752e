#pragma once

#include "engine/device/files.h"

namespace quimbly {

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
