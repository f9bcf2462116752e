// What people do on the live screen.

#include <fmt/core.h>

#include "world/world.h"

namespace quimbly::sim {

World::Vesk World::liveVesk() {
    Phone& caller = socialUser(kAda);
    return liveVesk(caller, socialUser(kBram));
}

// The caller's app files the request directly, without taps. If no alert reaches the callee within
// ten seconds, answering it below throws.
World::Vesk World::liveVesk(Phone& caller, Phone& callee) {
    caller.app().handoffs.requestLive(callee.state().me.person());
    runUntil([&] { return callee.hasAlert(); });
    // Nobody answers within the instant that the caller takes to file the request.
    run(1s);
    callee.answer(text::tBVesk);
    // Each phone keeps its own flag, so both are polled before either may be used.
    if (!runUntil([&] { return caller.state().handoff.veskactive && callee.state().handoff.veskactive; })) {
        throw std::logic_error("the two did not meet");
    }
    run(1500ms);
    return {caller, callee};
}

void Phone::chooseTool(live::Tool tool) {
    const std::string icon = fmt::format("images/mg{}.png", static_cast<int>(tool));
    const Dim& dim = app().dim;
    const Point left{0.15 * dim.xB, dim.mY - Dim::submH / 2}, right{0.85 * dim.xB, left.y};
    wait(250ms);  // The strip may still be scrolling.
    for (int drags = 0; !sees(icon) && drags < 2; ++drags) {
        // Tools after Draw lie to the right, so the finger pulls the strip leftwards; with an xB
        // of 320 it goes from 272 to 48. After two drags without the icon, the tap throws.
        tool > live::Tool::Draw ? drag(right, left, 30) : drag(left, right, 30);
        wait(1s);
    }
    tap(icon);
    wait(150ms);
}

void Phone::chooseColour(int number) {
    chooseTool(live::Tool::Draw);
    tap(fmt::format("images/draw/{}.png", number));
}

void Phone::chooseStroke(int number) {
    chooseTool(live::Tool::Draw);
    // Number 1 is index 0; at() throws beyond the end.
    tap(state().palettes.drawIcons.at(number - 1).centre);
}

// The trash is the last of the icons that the stroke numbers index.
void Phone::chooseTrash() {
    chooseTool(live::Tool::Draw);
    tap(state().palettes.drawIcons.back().centre);
}

void Phone::pressUndo() {
    tap("images/iconeraser.png");
}

void Phone::leaveVesk() {
    tap("images/disconnect.png");
    // Without a partner no such question opens; comparing the title leaves other alerts
    // unanswered.
    if (hasAlert() && alert().title == tr(text::tTDisconnect)) answer(text::tBYes);
    wait(300ms);
}

std::vector<LineShape> Phone::lines() {
    std::vector<LineShape> found;
    for (const Seen& thing : everything()) {
        if (const auto* line = thing.as<LineShape>()) found.push_back(*line);
    }
    return found;
}

}  // namespace quimbly::sim
