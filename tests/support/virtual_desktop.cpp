/*
 * Starts an Xvfb server as a child process and holds one Xlib connection to it, through which a
 * test moves the pointer, presses buttons and keys and reads pixels back. The constructor learns
 * the display number from the child's output file, then opens the connection that the other
 * methods share. Input is faked with XTest, and XSync then waits until the server has taken it.
 */
#include "support/virtual_desktop.h"

#include <stdexcept>
#include <thread>

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fmt/core.h>

namespace quimbly::test {

bool eventually(const std::function<bool()>& condition, Millis limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (; !condition(); std::this_thread::sleep_for(2ms)) {
        // The limit is looked at after a failed test, so even a limit of zero tests the condition
        // once.
        if (std::chrono::steady_clock::now() > deadline) return false;
    }
    return true;
}

// The server picks a free display and prints its number, on a line of its own, once it is ready.
VirtualDesktop::VirtualDesktop(Size pixels)
    : server_({"sh", "-c",
               fmt::format("exec Xvfb -displayfd 1 -br -nolisten tcp -screen 0 {}x{}x24 2>/dev/null",
                           pixels.width, pixels.height)},
              folder_.path / "display") {
    std::string number;
    // The newline shows that the number is whole: without it, "1" might be the start of "12". A
    // server that has ended writes no more, so that stops the wait too.
    eventually([&] {
        return (number = contentsOf(folder_.path / "display")).ends_with('\n') || !server_.isRunning();
    });
    name_ = ":" + number.substr(0, number.find('\n'));
    if (number.empty() || !(display_ = XOpenDisplay(name_.c_str())))
        throw std::runtime_error("Xvfb did not start");
}

VirtualDesktop::~VirtualDesktop() {
    // The connection closes first, since Xlib ends the whole process when it loses its server.
    XCloseDisplay(display_);
    server_.end(SIGTERM);
}

void VirtualDesktop::moveMouse(Point to) {
    XTestFakeMotionEvent(display_, 0, static_cast<int>(to.x), static_cast<int>(to.y), CurrentTime);
    XSync(display_, False);
}

void VirtualDesktop::setButton(bool down) {
    XTestFakeButtonEvent(display_, Button1, down, CurrentTime);
    XSync(display_, False);
}

void VirtualDesktop::pressKey(const char* name) {
    // There is no window manager to hand out the focus.
    Window root = 0, underMouse = 0;
    int unused = 0;
    unsigned buttons = 0;
    // Over the bare root there is no child window: the focus then becomes None and the server
    // discards the key.
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &underMouse, &unused, &unused, &unused,
                  &unused, &buttons);
    XSetInputFocus(display_, underMouse, RevertToParent, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(100ms);

    for (const bool down : {true, false}) {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(name)), down, CurrentTime);
    }
    XSync(display_, False);
}

Colour VirtualDesktop::colourAt(Point at) const {
    XImage* const image = XGetImage(display_, DefaultRootWindow(display_), static_cast<int>(at.x),
                                    static_cast<int>(at.y), 1, 1, AllPlanes, ZPixmap);
    const Colour colour = Colour::hex(static_cast<uint32_t>(XGetPixel(image, 0, 0)));
    XDestroyImage(image);
    return colour;
}

}  // namespace quimbly::test
