#pragma once

#include <QThreadPool>
#include <array>
#include <map>
#include <memory>
#include <set>

#include "engine/device/audio.h"

struct Mix_Chunk;

namespace quimbly {

/// Sound through SDL_mixer, of which a process has one. Silent where there is no sound card.
///
/// The calling thread only reads files. Opening the card and all mixer calls happen in order on a second
/// thread, and a third decodes music, so that neither a frame nor a button's click waits for a song.
class SdlAudio final : public Audio {
public:
    explicit SdlAudio(const Files& files);
    ~SdlAudio() override;

    void preload(const File& sound) override;
    void play(const File& sound, int channel) override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;

private:
    using Sound = std::shared_ptr<Mix_Chunk>;
    static constexpr int kLastChannel = 32;

    struct Channel {
        Sound sound;
        /// Rises with every play and stop, so that a song that is decoded too late is dropped.
        int turn = 0;
    };

    /// Runs `action` on the mixer's thread, if there is a sound card.
    template <class Action>
    void withMixer(Action action);
    void start(Sound sound, int channel);
    void silence(int channel);

    const Files& files_;
    std::set<std::string> preloaded_;

    // These belong to the mixer's thread.
    bool open_ = false;
    std::map<std::string, Sound> resources_;
    std::array<Channel, kLastChannel + 1> channels_;

    QThreadPool mixer_;
    QThreadPool decoder_;
};

}  // namespace quimbly
