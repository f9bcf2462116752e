/*
 * Acts as the person holding the phone: it feeds touches, typing and alert answers to an app built
 * on the headless device, then runs the shared loop so that the app can react. Looking walks the
 * stage tree afresh on every call, and the lookups by name, taps included, filter that one walk.
 * The app exists only between launch and quit, and whatever reaches into it needs it running,
 * while the hardware outlives it and carries over to the next launch.
 */
#include "world/phone.h"

#include <fmt/format.h>

namespace quimbly::sim {
namespace {

/// Just over one frame.
constexpr Millis kMoment = 17ms;

// Gives an empty name to other shapes, to images without a picture and to pictures that are not a
// NamedPicture; the dynamic_cast yields null for both of the latter.
std::string nameOf(const Node& node) {
    if (const auto* text = std::get_if<TextShape>(&node.shape)) return text->text;
    const auto* image = std::get_if<ImageShape>(&node.shape);
    const auto* picture = image ? dynamic_cast<const NamedPicture*>(image->picture.get()) : nullptr;
    return picture ? picture->name : "";
}

}  // namespace

// The seed also serves as an identifier of 32 hex digits, padded with zeros: 255 becomes thirty
// zeros and "ff".
Phone::Phone(EventLoop& loop, Settings settings, uint64_t seed, const PhoneOptions& options)
    : hardware(loop, {"Headless", options.language, options.screenPixels, fmt::format("{:032x}", seed), seed},
               options.realGraphics, options.realFiles, options.realWorkers),
      loop_(loop),
      settings_(std::move(settings)),
      helpTips_(options.helpTips) {}

void Phone::launch() {
    app_ = std::make_unique<App>(hardware.device, settings_);
    // The and can only clear a flag, so with tips wanted, those already switched off stay off.
    // This comes before Start so that start-up sees the result.
    for (auto& flag : app().help.state) flag.second &= helpTips_;
    app().engine.appEvents.raise(AppEvent::Start);
}

// The app goes first, while the device that it was built on is still powered.
void Phone::quit() {
    app_.reset();
    hardware.powerOff();
}

void Phone::restart() {
    quit();
    launch();
    wait(1500ms);
}

void Phone::suspendAndResume() {
    app().engine.appEvents.raise(AppEvent::Suspend);
    app().engine.appEvents.raise(AppEvent::Resume);
    wait(300ms);
}

// Only a new touch is refused under an alert; a finger already down may still move and lift if one
// opens meanwhile. The point is kept because fingerUp has none of its own.
void Phone::feed(Press::Phase phase, Point at) {
    if (hasAlert() && phase == Press::Phase::Began)
        throw std::logic_error("an alert is in the way: " + alert().message);
    finger_ = at;
    app().engine.stage.input().press(phase, at);
    wait(kMoment);
}

void Phone::fingerDown(Point at) {
    feed(Press::Phase::Began, at);
}

void Phone::fingerTo(Point to) {
    feed(Press::Phase::Moved, to);
}

void Phone::fingerUp() {
    feed(Press::Phase::Ended, finger_);
}

void Phone::tap(Point at) {
    fingerDown(at);
    fingerUp();
}

void Phone::tap(std::string_view name) {
    tap(find(name).box.centre());
}

// The last step lands exactly on the target. From x 220 to 100 in 10 moves the finger passes 208,
// 196 and so on; with the touch and the lift that makes 12 moments of 17 ms, or 204 ms.
void Phone::drag(Point from, Point to, int moves) {
    fingerDown(from);
    for (int move = 1; move <= moves; ++move) fingerTo(from + (to - from) * move / moves);
    fingerUp();
}

void Phone::swipeLeft(std::string_view name) {
    const double y = find(name).box.centre().y;
    drag({220, y}, {100, y});
}

void Phone::swipeRight(std::string_view name) {
    const double y = find(name).box.centre().y;
    drag({100, y}, {220, y});
}

void Phone::shake() {
    app().engine.shaken.raise();
    wait(kMoment);
}

void Phone::type(const std::string& text) {
    const auto field = hardware.keyboard.focus();
    if (!field) throw std::logic_error("no field has the keyboard");
    // The edit hands over the field's whole new text, hence the old text in front.
    hardware.keyboard.edit(field->text + text);
    wait(kMoment);
}

void Phone::pressReturn() {
    hardware.keyboard.submit();
    wait(kMoment);
}

void Phone::takePhoto(Size pixels) {
    // The waiting callback is taken out before it runs, so a camera opened again from inside it is
    // not wiped.
    std::exchange(hardware.camera.waiting, nullptr)(std::make_shared<NamedPicture>("camera", pixels));
    wait(kMoment);
}

void Phone::cancelCamera() {
    std::exchange(hardware.camera.waiting, nullptr)(nullptr);
    wait(kMoment);
}

const Alert& Phone::alert() const {
    if (!hasAlert()) throw std::logic_error("no alert is open");
    return hardware.dialogs.queue.front().first;
}

void Phone::answer(int button) {
    if (button < 1 || button > std::ssize(alert().buttons)) {
        throw std::logic_error(fmt::format("the alert's buttons are: {}", fmt::join(alert().buttons, " | ")));
    }
    // The handler is moved out and its alert removed before the call, so the handler finds the
    // queue without it and may queue another.
    const AlertHandler answered = std::move(hardware.dialogs.queue.front().second);
    hardware.dialogs.queue.pop_front();
    if (answered) answered(button);
    wait(kMoment);
}

void Phone::answer(std::string_view label) {
    // A label that is not there gives one more than the number of buttons, such as 3 for two
    // buttons, which the overload above rejects with a list of the real ones.
    answer(static_cast<int>(std::ranges::find(alert().buttons, label) - alert().buttons.begin()) + 1);
}

bool Phone::shows(std::string_view name) {
    return scene() == name && app().engine.scenes.settled();
}

// A node counts as seen if any part of its box lies within the clip. The lines of a sketch skip
// that test and carry the box and alpha of the whole sketch.
std::vector<Seen> Phone::everything() {
    const Stage& stage = app().engine.stage;
    std::vector<Seen> seen;
    forEachVisible(stage.tree(), {.clip = stage.bounds()}, [&](const Node& node, const Placement& placement) {
        const auto* image = std::get_if<ImageShape>(&node.shape);
        // A picture from outside shows nothing until it has been decoded.
        if (image && !image->picture) return;
        const Box box = placement.transform(node.extent());
        const Box inView = box.intersected(*placement.clip);
        if (std::holds_alternative<SketchShape>(node.shape)) {
            for (const auto& line : node.children) seen.push_back({"", box, placement.alpha, line.get()});
        } else if (inView.width() > 0 && inView.height() > 0) {
            seen.push_back({nameOf(node), box, placement.alpha, &node});
        }
    });
    return seen;
}

std::vector<Seen> Phone::all(std::string_view name) {
    std::vector<Seen> seen = everything();
    std::erase_if(seen, [&](const Seen& thing) { return thing.name != name; });
    return seen;
}

Seen Phone::find(std::string_view name) {
    const std::vector<Seen> found = all(name);
    if (found.empty()) {
        throw std::logic_error(
            fmt::format("{} shows no \"{}\", only: {}", scene(), name, fmt::join(texts(), " | ")));
    }
    // The list runs from the bottom up, so among duplicates the last is the topmost.
    return found.back();
}

std::vector<std::string> Phone::texts() {
    std::vector<std::string> found;
    for (const Seen& thing : everything()) {
        if (thing.as<TextShape>()) found.push_back(thing.name);
    }
    return found;
}

int Phone::timesHeard(std::string_view sound) const {
    return static_cast<int>(std::ranges::count(hardware.audio.played, sound));
}

// Time here is the loop's, which moves only through the waits between checks; a scene already on
// show returns at once.
void Phone::waitFor(std::string_view name) {
    for (const Uptime deadline = loop_.now() + 10s; !shows(name); wait(kMoment)) {
        if (loop_.now() > deadline)
            throw std::logic_error(fmt::format("{} shows instead of {}", scene(), name));
    }
}

}  // namespace quimbly::sim
