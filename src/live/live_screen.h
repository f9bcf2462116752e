#pragma once

#include "core/screen.h"
#include "live/draw/draw_menu.h"
#include "live/draw/own_finger.h"
#include "live/draw/partner_finger.h"
#include "live/mail/player.h"
#include "live/mail/recorder.h"
#include "live/music/music_menu.h"
#include "live/play/flying_items.h"
#include "live/screen/waiting.h"

namespace quimbly::live {

/// Where a vesk happens: live with a partner, recorded as a veskmail, played back, or alone.
///
/// The screen itself only comes and goes. All else is done by its parts, which share a `Vesk`. A new part is
/// a member here, plugs its menu into `Menus`, and gets its line in `processelement`; what it must put away
/// on leaving, it puts away in its destructor.
class LiveScreen : public Screen {
public:
    LiveScreen(Context& app, Group view);

private:
    void enter() override;
    void enterFrame() override;
    void leave() override;

    /// Hands an element of the partner, or of a veskmail, to the part that shows it.
    void processelement(const Element& element);
    void partnerHeard();
    void partnerLost();
    void begin();
    void askToLeave();
    void goBack();

    Vesk vesk_{app_, visit_, view_};
    Bar bar_{vesk_};
    Menus menus_{vesk_};
    Waiting waiting_{vesk_};
    Recorder recorder_{vesk_};
    Player player_{vesk_};

    Drawing drawing_{vesk_, bar_};
    DrawMenu drawMenu_{vesk_, menus_, drawing_};
    OwnFinger ownFinger_{vesk_, drawing_};
    PartnerFinger partnerFinger_{vesk_};

    FlyingItems flying_{vesk_};

    SnippetPlayer snippets_{vesk_, flying_};
    MusicMenu musicMenu_{vesk_, menus_, snippets_};

    bool partnerLeft_ = false;
};

}  // namespace quimbly::live
