#pragma once

#include <optional>

#include "support/server_process.h"
#include "support/virtual_desktop.h"

namespace quimbly::test {

/// The real phone program in a window of 640 by 1136, known by its pixels alone and worked with mouse and
/// keys. Places are in content units. A step that does not come about throws.
class PhoneProcess {
public:
    static constexpr Size kPixels{640, 1136};

    /// Windows stand side by side, in the order of `place`. The profile is new, but has seen every tip.
    PhoneProcess(VirtualDesktop& desktop, const ServerProcess& server, int place)
        : PhoneProcess(desktop, server.settingsFile(), place) {}
    /// With a settings file of its own, as one that leads through a proxy.
    PhoneProcess(VirtualDesktop& desktop, const std::filesystem::path& settings, int place);

    pid_t pid() const { return process_->pid(); }
    const std::filesystem::path& profile() const { return profile_.path; }
    /// Closes the window, and gives the exit status.
    int close() { return process_->end(SIGTERM); }

    /// Allows for the faint veil over the play area.
    bool shows(Point at, Colour colour) const;
    bool hasAlert() const;
    bool isAtHome() const;
    bool isLive() const;
    void await(const std::string& what, const std::function<bool()>& condition) const;
    /// Does `action` again while it has no effect, as when a screen is still sliding in.
    void repeat(const std::string& what, const std::function<void()>& action,
                const std::function<bool()>& effect);

    void click(Point at);
    void drag(Point from, Point to);
    /// Waits for an alert, and presses a button, counted from 1, with Tab and Enter.
    void answer(int button);

    /// `person` counts the sample people from 1.
    void signIn(int person);
    void openContacts();
    /// Calls the first of the contacts, who accepts.
    void call(PhoneProcess& callee);
    /// Picks a colour by its number, and returns it.
    Colour chooseColour(int number);
    /// Picks a width by its number, from 1.
    void chooseStroke(int number);

private:
    Point onDesktop(Point at) const { return origin_ + at * 2; }

    VirtualDesktop& desktop_;
    Point origin_;
    TemporaryFolder profile_;
    std::optional<ChildProcess> process_;
};

}  // namespace quimbly::test
