#pragma once

#include "core/state.h"

namespace quimbly {

struct Context;

/// The ways into the live screen. Each starts from a fresh `VeskHandoff`, so that nothing of an earlier vesk
/// can decide who gets this one.
class Handoffs {
public:
    enum class Sender { Named, Anonymous };
    enum class ReturnTo { Home, Group };

    explicit Handoffs(Context& app) : app_(app) {}

    /// Rings the person and waits for them.
    void requestLive(const Person& partner, Sender sender = Sender::Named);
    void recordFor(const Person& recipient, Sender sender = Sender::Named, ReturnTo back = ReturnTo::Home);
    /// One recording for everybody in `tmgList`, in the name of `group` if there is one.
    void recordForSeveral(const std::optional<GroupRef>& group = {});
    void play(const Person& sender, const std::string& fileName, ReturnTo back = ReturnTo::Home);
    void playAlone();

    /// Prepares for an accepted call without opening the screen. A vesk on show keeps its flags, since it has
    /// yet to be wound up.
    void acceptIncoming(const Person& caller, const std::string& stChannel);
    /// Opens the screen for the call that was accepted.
    void joinIncoming();

    /// For the screen that follows the live screen. A call that has been accepted is kept.
    void forgetLastVesk();

private:
    std::string newChannel();
    void open(VeskHandoff handoff);

    Context& app_;
};

}  // namespace quimbly
