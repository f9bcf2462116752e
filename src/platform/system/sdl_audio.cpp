/*
 * Plays sounds on numbered mixer channels. Public calls check their arguments and read files on
 * the calling thread, then queue the rest. The mixer's pool has a single thread, so its jobs run
 * in order and their state needs no lock. Resources are decoded there, once each; other files go
 * through the decoder's thread and come back with the turn they left with.
 */
#include "platform/system/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

namespace quimbly {
namespace {

constexpr int kUnreserved = 1;
/// A sound is decoded whole, to 10 MB a minute, and a small file can be very long.
constexpr double kLongestSeconds = 360;

bool openMixer(int lastChannel) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Quimbly");
    // SDL answers -1 when it cannot count the devices, so only a plain 0 gives up before trying to
    // open one.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || SDL_GetNumAudioDevices(0) == 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        spdlog::info("No sound card can be opened; running silent");
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(lastChannel + 1);
    // Channel 0 and the reserved channels stay outside the group from which a free channel is
    // picked.
    Mix_GroupChannels(1, Audio::kFirstReservedChannel - 1, kUnreserved);
    return true;
}

std::shared_ptr<Mix_Chunk> decode(const std::string& bytes) {
    // SDL_mixer picks its decoder by the first bytes, and a stranger's file must reach none of the others.
    if (!looksLikeMp3(bytes)) return nullptr;
    // Each load frees the source it is given, so the two loads below need one each, over the same
    // bytes.
    const auto source = [&] { return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())); };
    // Opened as a stream first, which tells the length before anything is decoded whole.
    const std::unique_ptr<Mix_Music, decltype(&Mix_FreeMusic)> stream(
        Mix_LoadMUSType_RW(source(), MUS_MP3, 1), Mix_FreeMusic);
    if (!stream || Mix_MusicDuration(stream.get()) > kLongestSeconds) return nullptr;
    return {Mix_LoadWAV_RW(source(), 1), Mix_FreeChunk};
}

}  // namespace

template <class Action>
void SdlAudio::withMixer(Action action) {
    // open_ is read when the job runs, not when it is queued; by then the first job, which opens
    // the card, has ended.
    mixer_.start([this, action = std::move(action)] {
        if (open_) action();
    });
}

SdlAudio::SdlAudio(const Files& files) : files_(files) {
    mixer_.setMaxThreadCount(1);
    // The thread never expires, so the mixer calls keep coming from the same one.
    mixer_.setExpiryTimeout(-1);
    decoder_.setMaxThreadCount(1);
    mixer_.start([this] { open_ = openMixer(kLastChannel); });
}

SdlAudio::~SdlAudio() {
    // Work goes from the mixer to the decoder and back.
    for (QThreadPool* thread : {&mixer_, &decoder_, &mixer_}) thread->waitForDone();
    // The sounds go while the mixer is still open, since freeing a chunk also halts a channel that
    // plays it.
    channels_ = {};
    resources_.clear();
    if (open_) Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::preload(const File& sound) {
    // A name is recorded at its first request, so a repeat costs neither a read nor a decode.
    if (sound.folder != Folder::Resources || !preloaded_.insert(sound.name).second) return;
    withMixer([this, name = sound.name, bytes = files_.read(sound).value_or("")] {
        resources_[name] = decode(bytes);
    });
}

void SdlAudio::play(const File& sound, int channel) {
    if (channel < 0 || channel > kLastChannel) return;
    if (sound.folder == Folder::Resources) {
        preload(sound);
        return withMixer([this, name = sound.name, channel] { start(resources_[name], channel); });
    }
    withMixer([this, bytes = files_.read(sound).value_or(""), channel] {
        // The old sound stops now, not when the new one is decoded. This also raises the turn that
        // the job takes along: if it leaves with 5 and a stop makes it 6, the song is dropped on
        // its return.
        if (channel != kAnyChannel) silence(channel);
        decoder_.start([this, bytes, channel, turn = channels_[channel].turn] {
            withMixer([this, song = decode(bytes), channel, turn] {
                if (channels_[channel].turn == turn) start(song, channel);
            });
        });
    });
}

void SdlAudio::stop(int channel) {
    if (channel >= 1 && channel <= kLastChannel) withMixer([this, channel] { silence(channel); });
}

void SdlAudio::setVolume(int channel, double volume) {
    if (channel < 1 || channel > kLastChannel) return;
    // A volume of 1.7 counts as 1, and 0.5 gives 64 of SDL_mixer's 128.
    withMixer([=] { Mix_Volume(channel, qRound(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)); });
}

void SdlAudio::start(Sound sound, int channel) {
    // The answer is -1 when the whole group is busy, and the sound is then skipped.
    if (channel == kAnyChannel) channel = Mix_GroupAvailable(kUnreserved);
    if (channel < 0) return;
    silence(channel);
    if (sound) Mix_PlayChannel(channel, sound.get(), 0);
    // The channel holds a share of the sound, so the chunk lives at least as long as it plays
    // here.
    channels_[channel].sound = std::move(sound);
}

void SdlAudio::silence(int channel) {
    Mix_HaltChannel(channel);
    // Only after the halt may the last share of the chunk go. The turn outlives the reset.
    channels_[channel] = {nullptr, channels_[channel].turn + 1};
}

}  // namespace quimbly
