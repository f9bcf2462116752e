#pragma once

#include "app/app.h"
#include "core/context.h"
#include "live/menus/tool.h"
#include "world/headless_device.h"

namespace quimbly::sim {

struct PhoneOptions {
    std::string language = "en";
    Size screenPixels{640, 1136};
    /// Tips cover the screen, so only the tests about them want them.
    bool helpTips = false;
    Graphics* realGraphics = nullptr;
    /// In place of `hardware.files`, which then stays empty.
    Files* realFiles = nullptr;
    /// In place of `hardware.workers`, such as threads.
    Workers* realWorkers = nullptr;
};

/// Something that a person can see on a phone.
struct Seen {
    /// A text, or the file name of a picture; empty for the other shapes.
    std::string name;
    /// On the screen.
    Box box;
    double alpha;
    /// Valid until the world runs on.
    const Node* node;

    template <class Kind>
    const Kind* as() const {
        return std::get_if<Kind>(&node->shape);
    }
};

/// The real app on a headless device, and a person to handle it. What the person does takes a little time,
/// during which the whole world runs on. Asking for something that is not there throws.
class Phone {
public:
    Phone(EventLoop& loop, Settings settings, uint64_t seed, const PhoneOptions& options);

    void launch();
    /// Files, credentials and the push token stay.
    void quit();
    bool isRunning() const { return app_ != nullptr; }
    /// Quits, launches, and waits for the start-up to end.
    void restart();
    /// The window loses and regains the focus.
    void suspendAndResume();

    void fingerDown(Point at);
    void fingerTo(Point to);
    void fingerUp();
    void tap(Point at);
    /// Taps the topmost text or picture of that name.
    void tap(std::string_view name);
    void tap(const Phrase& phrase) { tap(tr(phrase)); }
    /// One move a frame.
    void drag(Point from, Point to, int moves = 10);
    /// Drags sideways across the text or picture of that name.
    void swipeLeft(std::string_view name);
    void swipeRight(std::string_view name);
    void shake();

    /// Adds to the text of the field with the keyboard.
    void type(const std::string& text);
    void pressReturn();
    /// Both need an open camera.
    void takePhoto(Size pixels = {400, 300});
    void cancelCamera();

    // On the live screen.
    /// Opens a tool's menu, after dragging the strip if the tool is out of sight.
    void chooseTool(live::Tool tool);
    /// These two turn draw mode on. Numbers count from 1.
    void chooseColour(int number);
    void chooseStroke(int number);
    void chooseTrash();
    void pressUndo();
    /// Presses the leave button, and confirms if a partner is there.
    void leaveVesk();
    /// From the bottom up.
    std::vector<LineShape> lines();

    bool hasAlert() const { return !hardware.dialogs.queue.empty(); }
    const Alert& alert() const;
    void answer(int button);
    void answer(std::string_view label);
    void answer(const Phrase& label) { answer(tr(label)); }

    /// The scene on show or coming in.
    const std::string& scene() { return app().engine.scenes.current(); }
    /// Whether the scene has arrived and takes input.
    bool shows(std::string_view scene);
    /// From the bottom up; the lines of a sketch one by one.
    std::vector<Seen> everything();
    std::vector<Seen> all(std::string_view name);
    Seen find(std::string_view name);
    bool sees(std::string_view name) { return !all(name).empty(); }
    bool sees(const Phrase& phrase) { return sees(tr(phrase)); }
    std::vector<std::string> texts();
    int timesHeard(std::string_view sound) const;

    Context& app() { return app_->context(); }
    State& state() { return app().state; }
    std::string tr(const Phrase& phrase, std::string_view first = {}, std::string_view second = {}) {
        return app().tr(phrase, first, second);
    }
    /// Lets the world run.
    void wait(Uptime time) { loop_.run(time); }
    /// Throws when the scene has not arrived within ten seconds.
    void waitFor(std::string_view scene);

    HeadlessDevice hardware;
    Link& link = hardware.link;

private:
    void feed(Press::Phase phase, Point at);

    EventLoop& loop_;
    Settings settings_;
    bool helpTips_;
    Point finger_;
    std::unique_ptr<App> app_;
};

}  // namespace quimbly::sim
