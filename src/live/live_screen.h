#pragma once

#include "core/screen.h"
#include "live/channel/flood_guard.h"
#include "live/draw/draw_menu.h"
#include "live/draw/own_finger.h"
#include "live/draw/partner_finger.h"
#include "live/mail/player.h"
#include "live/mail/recorder.h"
#include "live/music/music_menu.h"
#include "live/photo/photo_menu.h"
#include "live/play/ball.h"
#include "live/play/icons.h"
#include "live/play/piano.h"
#include "live/play/sparks.h"
#include "live/play/symbols.h"
#include "live/play/text_entry.h"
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
    void CheckCollision(const DisplayObject& finger);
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
    ThemeFall fall_{vesk_};
    Sparks sparks_{vesk_};
    Icons icons_{vesk_, menus_, flying_, fall_};
    Symbols symbols_{vesk_, menus_, flying_, fall_};
    Piano piano_{vesk_, menus_, flying_};
    Letters letters_{vesk_, menus_, flying_};
    TextEntry textEntry_{vesk_, menus_, letters_};
    Photos photos_{vesk_, flying_};
    PhotoMenu photoMenu_{vesk_, menus_, photos_};
    Ball ball_{vesk_, menus_};

    SnippetPlayer snippets_{vesk_, flying_};
    MusicMenu musicMenu_{vesk_, menus_, snippets_};

    FloodGuard floodGuard_;
    bool partnerLeft_ = false;
};

}  // namespace quimbly::live
