/*
 * Plays one person at random, a turn at a time. A turn may start, quit or suspend the app or serve
 * the camera; otherwise it tries the front step of the current errand, a queue that is dropped
 * when a step takes too long. Alerts that the step does not handle interrupt it, and accepting a
 * call replaces the errand. Taps go through spot or aim, which find places among the things on the
 * screen.
 */
#include "storm/actor.h"

#include <spdlog/spdlog.h>

#include "storm/errands.h"
#include "world/world.h"

namespace quimbly::sim {
namespace {

using namespace text;

/// None of these names anybody, so that nobody gives themselves away in a secret vesk.
const std::string kTexts[] = {
    "a",    "love",  "x@y.z",    " ",         "",         "{1,2}", "a###b",
    "#CR#", "%s {}", "\"\\/../", "é😀ñ\u0301", "\xFF\xC3", "-",     std::string(300, 'w')};

}  // namespace

void Actor::takeTurn() {
    if (!phone.isRunning()) {
        if (chance(0.1)) phone.launch();
        return;
    }
    witness.note("scene " + phone.scene());
    if (chance(0.002)) {
        spdlog::info("{} quits", role().first);
        witness.note("restart");
        // The steps left over assumed screens that are gone after a quit.
        setErrand({});
        phone.quit();
    } else if (chance(0.005)) {
        phone.suspendAndResume();
    } else if (phone.hardware.camera.waiting) {
        // Per turn the camera takes a photo with a chance of 0.3 * 0.8 = 0.24, is cancelled with
        // 0.06 and otherwise stays open. A fifth of the photos are a mere 1 by 9.
        if (chance(0.3))
            chance(0.8) ? phone.takePhoto(chance(0.8) ? Size{400, 300} : Size{1, 9}) : phone.cancelCamera();
    } else {
        // followErrand takes the front step without checking, so an empty errand has to be
        // replaced first.
        if (errand_.empty() || chance(0.003)) setErrand(anyErrand(*this));
        followErrand();
    }
}

void Actor::followErrand() {
    const Step step = errand_.front();
    // A call is recognised by its last button. It interrupts even a step that handles alerts.
    const bool rings = phone.hasAlert() && phone.alert().buttons.back() == phone.tr(tBNoThanks);
    if (rings || (phone.hasAlert() && !step.handlesAlerts)) return interrupted();
    if (!phone.hasAlert() && phone.app().help.helpOnScreen())
        return phone.tap(phone.app().dim.screen().centre());

    const Uptime now = phone.hardware.clock.uptime();
    // Set at a step's first attempt and cleared when it succeeds, so every step has its own
    // patience. Turns spent on alerts or the camera in between count against it.
    if (!deadline_) deadline_ = now + step.patience;
    // Tried before the deadline is checked, so a step that succeeds late still counts.
    if (step.attempt(*this)) {
        spdlog::info("{} on {}: {}", role().first, phone.scene(), step.name);
        errand_.pop_front();
        deadline_.reset();
    } else if (now > *deadline_) {
        spdlog::info("{} on {} gives up: {}", role().first, phone.scene(), step.name);
        setErrand({});
    }
}

void Actor::setErrand(Errand errand) {
    errand_ = std::move(errand);
    deadline_.reset();
}

// Leaves the alert alone in 0.6 of the turns. A call is declined with 0.4 * 0.4 = 0.16 and
// accepted with 0.24; any other alert gets a random button.
void Actor::interrupted() {
    if (chance(0.6)) return;
    const std::vector<std::string> buttons = phone.alert().buttons;
    if (buttons.back() != phone.tr(tBNoThanks)) return answer(random.between<int>(1, std::ssize(buttons)));
    if (chance(0.4)) return answer(2);
    // Noted before the answer, because accepting changes the scene that tells the two cases apart.
    witness.note(phone.scene() == scene::veskactive ? "vesk replaced" : "vesk accepted");
    answer(1);
    setErrand(takePart(*this));
}

// Does one thing per call and returns true once the home screen is there without its connecting
// picture, so it has to be called again until then. What covers the screen, such as the camera, an
// alert or the help, is dealt with before the scene is looked at.
bool Actor::headHome() {
    if (!phone.isRunning()) {
        phone.launch();
    } else if (phone.hardware.camera.waiting) {
        phone.cancelCamera();
    } else if (phone.hasAlert()) {
        answerSensibly();
    } else if (phone.app().help.helpOnScreen()) {
        phone.tap(phone.app().dim.screen().centre());
    } else if (phone.shows(scene::veskopen)) {
        return !phone.sees("images/indconnect.png");
    } else if (phone.shows(scene::vesklogreg)) {
        tap(role().isSocial() ? "images/fblogo.png" : phone.tr(tLLogin));
    } else if (phone.shows(scene::vesklogin) && !role().isSocial()) {
        signIn();
    } else if (phone.hardware.keyboard.focus() && chance(0.3)) {
        phone.pressReturn();
    } else if (phone.scene() != scene::veskactive && phone.shows(phone.scene()) && chance(0.3)) {
        // A chooser may be open, which covers the way back and closes on a choice.
        phone.tap(aim());
    } else {
        const std::string exits[] = {"images/back.png", "images/disconnect.png", "images/searchclose.png",
                                     phone.tr(tBCancel)};
        // Makes up to four random picks, which may repeat, and stops at the first exit found on
        // the screen.
        for (int tries = 0; tries < 4 && !tap(random.oneOf(exits));) ++tries;
    }
    return false;
}

void Actor::answerSensibly() {
    const Alert alert = phone.alert();
    if (alert.title == phone.tr(tTDisconnect)) return answer(1);
    // A veskmail that has been recorded is worth sending.
    if (alert.title.ends_with(" Vesk") && alert.buttons.front() == phone.tr(tBOk)) return answer(1);
    // Tries the button with the person's own name, then Cancel, then the last one. Each attempt by
    // label answers nothing if there is no such button.
    if (!answer(role().name()) && !answer(phone.tr(tBCancel))) answer(static_cast<int>(alert.buttons.size()));
}

void Actor::signIn() {
    if (!phone.hardware.keyboard.focus()) {
        const auto label = spot(phone.tr(tLUsername));
        // The field lies 1.8 rows below its label: with yB at 600, a row is 520 / 26 = 20 and the
        // tap lands 36 lower.
        if (label) phone.tap(*label + Point{0, 1.8 * (phone.app().dim.yB - 80) / 26});
    }
    // Return is relied on to move to the next field and, after the last, to leave none in focus,
    // which ends the loop.
    while (const auto field = phone.hardware.keyboard.focus()) {
        phone.hardware.keyboard.edit(field->style.secure ? World::kPassword : role().first);
        phone.pressReturn();
    }
    tap("images/iconli.png");
}

// Matches the beginning of a name, so a title followed by more text is found too. Gives nothing
// while an alert is open or the scene is not on show; among several matches it picks one at
// random.
std::optional<Point> Actor::spot(std::string_view name) {
    std::vector<Point> places;
    for (const Seen& thing : phone.everything()) {
        if (thing.name.starts_with(name) && phone.app().dim.screen().contains(thing.box.centre()))
            places.push_back(thing.box.centre());
    }
    if (places.empty() || phone.hasAlert() || !phone.shows(phone.scene())) return std::nullopt;
    return random.oneOf(places);
}

// True means that something was pressed, not that the press had an effect.
bool Actor::tap(std::string_view name) {
    const auto place = spot(name);
    if (place) phone.tap(*place);
    return place.has_value();
}

// Buttons count from 1. The alert is copied first, as its title is needed to judge the answer.
void Actor::answer(int button) {
    const Alert alert = phone.alert();
    spdlog::info("{} answers \"{}\" to \"{}\"", role().first, alert.buttons.at(button - 1), alert.message);
    const bool secretCall = alert.title == phone.tr(tTSecretVeskQ) && button == 1;
    // Emptied so that the pushes handed to the witness below are those this answer caused.
    phone.link.sent.clear();
    phone.link.received.clear();
    phone.answer(button);
    if (secretCall && phone.scene() == scene::veskactive)
        witness.calledInSecret(phone.link.sentTo("/push/all"));
}

bool Actor::answer(std::string_view label) {
    if (!phone.hasAlert()) return false;
    const std::vector<std::string>& buttons = phone.alert().buttons;
    const auto button = std::ranges::find(buttons, label);
    if (button == buttons.end()) return false;
    // Turns the position, counted from 0, into a button number: the third button is at 2 and
    // becomes 3.
    answer(static_cast<int>(button - buttons.begin()) + 1);
    return true;
}

void Actor::actOnAWhim() {
    if (phone.hardware.keyboard.focus() && chance(0.5))
        return chance(0.6) ? phone.type(random.oneOf(kTexts)) : phone.pressReturn();

    const Point at = aim();
    // Numbers 10 to 20 fall to the default, so 11 in 20 gestures are plain taps.
    const int gesture = random.between(1, 20);
    spdlog::info("{} on {}: gesture {} at {}, {}", role().first, phone.scene(), gesture, at.x, at.y);
    switch (gesture) {
        case 1: return phone.shake();
        case 2: return phone.fingerDown(at);  // And there it stays, whatever happens to the screen.
        case 3: return phone.fingerTo(at);
        case 4: return phone.fingerUp();
        case 5: return phone.drag(at, at + Point{120, 0}, 4);
        case 6: return phone.drag(at, at - Point{120, 0}, 4);
        case 7: return phone.drag(at, at + Point{0, 160}, 4);
        case 8: return phone.drag(at, aim(), random.between(1, 12));
        // A double tap, unless the first tap opened an alert, which the second would then hit.
        case 9: phone.tap(at); return phone.hasAlert() ? void() : phone.tap(at);
        default: return phone.tap(at);
    }
}

// Mostly picks a point inside a random thing, clipped to the screen, and otherwise anywhere on it.
// Nameless things are left out in 0.7 of the cases. A box from 100 with width 40 and a fraction of
// 0.25 gives 110.
Point Actor::aim() {
    std::vector<Seen> things = phone.everything();
    if (chance(0.7)) std::erase_if(things, [](const Seen& thing) { return thing.name.empty(); });
    Box box = phone.app().dim.screen();
    if (!things.empty() && chance(0.9)) box = box.intersected(random.oneOf(things).box);
    return {box.left + random.fraction() * box.width(), box.top + random.fraction() * box.height()};
}

}  // namespace quimbly::sim
