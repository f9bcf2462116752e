/*
 * Plays a snippet on one fixed channel and lets a timer end it. Marking is a call of its own, so a
 * row can be coloured while its audio is still on the way; stop() ends the sound and clears the
 * mark.
 */
#pragma once

#include "core/context.h"
#include "engine/widgets/list_view.h"

namespace quimbly::social {

/// Plays one snippet of a list at a time, and marks its row while it does.
class PreviewPlayer {
public:
    PreviewPlayer(Audio& audio, const Scope& visit, ListView& list)
        : audio_(audio), visit_(visit), list_(list) {}

    void mark(std::optional<size_t> row) {
        const Colour playing = Colour{207, 255, 214}.withAlpha(0.7);
        // An empty row equals no number, so every row gets the plain colour back.
        for (size_t n = 0; n < list_.rowCount(); ++n)
            list_.setRowColour(n, n == row ? playing : ListView::kRowColour);
    }

    void play(const TbFavEntry& snippet, const File& audio) {
        // A timer left from the previous snippet would cut this one short.
        end_.cancel();
        audio_.play(audio, tbPlayChannel);
        end_ = visit_.after(playingTime(snippet), [this] { stop(); });
    }

    void stop() {
        end_.cancel();
        audio_.stop(tbPlayChannel);
        mark(std::nullopt);
    }

private:
    Audio& audio_;
    const Scope& visit_;
    ListView& list_;
    Timer end_;
};

}  // namespace quimbly::social
