/*
 * Makes the steps that errands are queued from. Each step holds a function that makes one attempt
 * and says whether the step is done; a false result means another try in a later turn, until the
 * patience runs out. The functions capture their arguments by value, because they run long after
 * the maker has returned. Screen sizes and positions are read at the attempt, not when the step is
 * made.
 */
#include "storm/steps.h"

#include <fmt/core.h>

namespace quimbly::sim::step {
namespace {

// Turns an action into a step that takes exactly one attempt, whatever the action brought about.
Step always(std::string name, std::function<void(Actor&)> action) {
    return {std::move(name), [action = std::move(action)](Actor& actor) {
                action(actor);
                return true;
            }};
}

/// A row that is half hidden behind one of the bars does not count.
std::optional<Point> findRow(Actor& actor, const std::string& name) {
    const auto place = actor.spot(name);
    const Dim& dim = actor.phone.app().dim;
    if (place && place->y > Dim::menuHeight && place->y < dim.mY) return place;
    // Scrolls only now and then, mostly towards the lower rows, and finds nothing in that turn
    // even if the row has come into view. The caller looks again next turn, when the list has
    // moved on and the position is fresh.
    if (actor.chance(0.15)) {
        actor.phone.drag({160, 260}, {160, actor.chance(0.7) ? 140.0 : 380.0}, 6);
        actor.phone.wait(600ms);
    }
    return std::nullopt;
}

Point inPlayArea(Actor& actor) {
    const Box area = actor.phone.app().dim.playArea();
    return {actor.random.fraction() * area.width(), actor.random.fraction() * (area.height() - 100)};
}

}  // namespace

// Needs long patience because `headHome` makes a single move per call and may have to sign in on
// the way.
Step goHome() {
    return {"is home", &Actor::headHome, 20s, true};
}

// Makes no gesture, only waits. The view is stored as it is, so `scene` must refer to text that
// outlives the step.
Step arriveAt(std::string_view scene) {
    return {"has arrived", [scene](Actor& actor) { return actor.phone.shows(scene); }};
}

Step linger(Millis time) {
    // The end time is set at the first attempt, not when the errand is planned: a 600 ms wait
    // first tried at 10.0 s is over at 10.6 s. The patience is a second longer than the wait, or
    // the default of 3 s would cut off a wait of 4 s.
    const auto until = std::make_shared<std::optional<Uptime>>();
    return {"has waited",
            [time, until](Actor& actor) {
                const Uptime now = actor.phone.hardware.clock.uptime();
                if (!*until) *until = now + time;
                return now >= **until;
            },
            time + 1s};
}

Step whim() {
    return always("whim", &Actor::actOnAWhim);
}

Step tap(std::string name) {
    return {"tap " + name, [name](Actor& actor) { return actor.tap(name); }};
}

Step tapRow(std::string name) {
    return {"tap row " + name, [name](Actor& actor) {
                const auto place = findRow(actor, name);
                if (place) actor.phone.tap(*place);
                return place.has_value();
            }};
}

// A positive distance swipes to the right: 120 goes from x 160 to 280, and -120 to 40.
Step swipeRow(std::string name, double distance) {
    return {"swipe " + name, [name, distance](Actor& actor) {
                const auto place = findRow(actor, name);
                if (place) actor.phone.drag({160, place->y}, {160 + distance, place->y}, 4);
                return place.has_value();
            }};
}

Step tapAt(Point share) {
    return always("tap", [share](Actor& actor) {
        const Dim& dim = actor.phone.app().dim;
        actor.phone.tap(Point{share.x * dim.xB, share.y * dim.yB});
    });
}

Step pullToRefresh() {
    return always("pull", [](Actor& actor) { actor.phone.drag({160, 150}, {160, 320}, 5); });
}

// Fails while no field has the keyboard, which gives a preceding tap time to take effect.
Step enter(std::string text) {
    return {"enter " + text, [text](Actor& actor) {
                if (!actor.phone.hardware.keyboard.focus()) return false;
                actor.phone.hardware.keyboard.edit(text);
                actor.phone.pressReturn();
                return true;
            }};
}

Step answer(std::string label, std::string about) {
    // The order matters: the message may be read only once an alert is known to be there.
    const auto attempt = [label, about](Actor& actor) {
        return actor.phone.hasAlert() && actor.phone.alert().message.find(about) != std::string::npos &&
               actor.answer(label);
    };
    return {"answer " + label, attempt, 1s, true};
}

Step chooseTool(live::Tool tool) {
    const std::string icon = fmt::format("images/mg{}.png", static_cast<int>(tool));
    return {"tool " + icon, [tool, icon](Actor& actor) {
                Phone& phone = actor.phone;
                if (!phone.shows(scene::veskactive)) return false;
                const bool found = actor.tap(icon);
                const Point left{40, phone.app().dim.mY - Dim::submH / 2}, right{280, left.y};
                // Drags the row of icons towards higher or lower numbers, and leaves the tap to a
                // later turn.
                if (!found) tool > live::Tool::Draw ? phone.drag(right, left) : phone.drag(left, right);
                phone.wait(found ? 150ms : 600ms);
                return found;
            }};
}

Step stroke() {
    return always("stroke", [](Actor& actor) {
        const Point from = inPlayArea(actor);
        actor.phone.drag(from, inPlayArea(actor), 6);
    });
}

Step shake() {
    return always("shake", [](Actor& actor) { actor.phone.shake(); });
}

// An alert is answered but does not end the step, so the live screen is looked at afresh in the
// next turn.
Step awaitPartner() {
    const auto attempt = [](Actor& actor) {
        Phone& phone = actor.phone;
        if (!phone.hasAlert())
            return phone.shows(scene::veskactive) && !phone.sees("images/icons/connect.png");
        if (!actor.answer(phone.tr(text::tBVeskMail))) actor.answer(1);
        return false;
    };
    return {"can begin", attempt, 15s, true};
}

}  // namespace quimbly::sim::step
