#include "core/screen.h"

namespace quimbly {

Screen::Screen(Context& app, Group view, std::string_view key)
    : Scene(app.engine.timers, std::move(view)), app_(app), state_(app.state), dim_(app.dim), key_(key) {
    state_.currentscene = key;
    state_.incoming.inveskactive = key == scene::veskactive;
    key == scene::veskopen ? app.adverts.show() : app.adverts.hide();
}

void Screen::enterFrame() {
    if (joinIncomingVesk()) return;
    offerHelpOnce();
    poll();
}

void Screen::exit() {
    leave();
    app_.help.dismiss();
    app_.status.remove();
    state_.progress.doStatus.reset();
}

bool Screen::joinIncomingVesk() {
    if (!state_.incoming.incomingveskready) return false;
    app_.handoffs.joinIncoming();
    return true;
}

void Screen::offerHelpOnce() {
    if (!std::exchange(helpOffered_, true)) offerHelp();
}

}  // namespace quimbly
