/*
 * Plays sounds through the real SDL mixer and reads its channels back, since a channel that holds
 * a chunk is one whose sound was loaded and started. The last song queued is the marker: once
 * channel 24 holds it, the earlier requests have had their turn, so an empty channel means refused
 * or stopped, not merely late.
 */
#include <QFileInfo>

#include <SDL_mixer.h>

#include "platform/desktop_test.h"
#include "platform/system/sdl_audio.h"

namespace quimbly {
namespace {

using Sound = DesktopTest;

TEST_F(Sound, OnlyMp3sPlayAndTheyOutliveTheirFiles) {
    DiskFiles files(QFileInfo(QUIMBLY_PROGRAM).path(), directory_.path());
    const File song{Folder::Temporary, "song.mp3"}, wave{Folder::Temporary, "wave.mp3"};
    ASSERT_TRUE(files.copy("sounds/ta.mp3", song));
    using namespace std::string_literals;
    // The s suffix makes a std::string of the whole literal; a plain one would end at its first
    // zero byte.
    files.write(wave,
                "RIFF\x24\0\1\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\x40\x1f\0\0\1\0\x08\0data\0\0\1\0"s +
                    std::string(1 << 16, 'x'));

    SdlAudio audio(files);
    audio.play(wave, 21);
    audio.play("sounds/missing.mp3", 22);
    audio.play(song, 23);
    audio.stop(23);
    audio.play(song, 24);
    files.remove(song);

    // The mixer remembers a channel's sound after it has ended, and songs are decoded in order.
    ASSERT_TRUE(runUntil([] {
        return Mix_QuerySpec(nullptr, nullptr, nullptr) && Mix_GroupCount(1) > 0 && Mix_GetChunk(24);
    }));
    for (const int channel : {21, 22, 23}) EXPECT_FALSE(Mix_GetChunk(channel)) << channel;

    audio.play("sounds/button.mp3", Audio::kAnyChannel);
    EXPECT_TRUE(runUntil([] { return Mix_GetChunk(1) != nullptr; }));
}

}  // namespace
}  // namespace quimbly
