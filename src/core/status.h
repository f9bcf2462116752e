#pragma once

#include "core/state.h"
#include "engine/display/group.h"
#include "engine/timers.h"

namespace quimbly {

struct Context;

/// The thin strip that says what is being fetched.
class Status {
public:
    explicit Status(Context& app) : app_(app) {}

    void show(StatusCode code);
    /// For a screen's per-frame handler: shows the code that waits, if any, and clears it.
    void showPending(PendingStatus& pending);
    void showPending();
    void remove() { strip_.remove(); }
    bool statusOnScreen() const { return static_cast<bool>(strip_); }

private:
    Context& app_;
    Group strip_;
    Text message_;
    Timer expiry_;
};

}  // namespace quimbly
