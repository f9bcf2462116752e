#pragma once

#include "core/state.h"

namespace quimbly::live {

/// Each side publishes on one channel and listens on the other; the partner has the same two, swapped.
struct ChannelNames {
    std::string outgoing;
    std::string incoming;

    /// Nothing for a playback or a visit alone.
    static std::optional<ChannelNames> of(const VeskHandoff& handoff, const Identity& me) {
        if (handoff.veskinit == VeskKind::PlaybackOrAlone) return std::nullopt;
        const std::string anonymous = kAnonymousFbId + handoff.stChannel;
        const bool hidden = handoff.veskinit == VeskKind::Secret || handoff.veskinit == VeskKind::Several;
        const std::string own = hidden ? anonymous : me.fb_user_id;
        // The id that the partner's pushes go to is also the one that their phone knows itself by.
        const std::string partner = handoff.partner.isAnonymous() ? anonymous : handoff.partner.tag();
        return ChannelNames{"FROM" + own + "TO" + partner, "FROM" + partner + "TO" + own};
    }
};

}  // namespace quimbly::live
