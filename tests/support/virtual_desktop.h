#pragma once

#include <functional>
#include <string>

#include "engine/util/colour.h"
#include "engine/util/geometry.h"
#include "engine/util/time.h"
#include "support/child_process.h"

struct _XDisplay;

namespace quimbly::test {

/// Tests the condition over and over, in real time. Returns whether it came true.
bool eventually(const std::function<bool()>& condition, Millis limit = 20s);

/// An X server of its own with a black screen, a real mouse and a real keyboard. Places are in pixels.
class VirtualDesktop {
public:
    explicit VirtualDesktop(Size pixels);
    ~VirtualDesktop();

    /// For the DISPLAY variable.
    const std::string& name() const { return name_; }

    void moveMouse(Point to);
    void setButton(bool down);
    /// Sends a key, named as in "Return", to the window under the mouse.
    void pressKey(const char* name);
    Colour colourAt(Point at) const;

private:
    TemporaryFolder folder_;
    ChildProcess server_;
    std::string name_;
    _XDisplay* display_ = nullptr;
};

}  // namespace quimbly::test
