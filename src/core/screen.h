#pragma once

#include "core/context.h"

namespace quimbly {

/// What all of the app's screens do: announce themselves, give way to an accepted vesk, offer a tip on their
/// first frame, and take their overlays with them when they go.
class Screen : public Scene {
public:
    /// `key` names the screen to the help tips and in `currentscene`.
    Screen(Context& app, Group view, std::string_view key);

    void enterFrame() override;
    void exit() final;

protected:
    virtual void offerHelp() { app_.help.offer(key_); }
    /// The screen's own share of every frame.
    virtual void poll() {}
    /// The screen's own share of exiting.
    virtual void leave() {}

    /// Opens the live screen if an accepted vesk is ready, and says whether it did.
    bool joinIncomingVesk();
    void offerHelpOnce();

    Context& app_;
    State& state_;
    const Dim& dim_;

private:
    std::string_view key_;
    bool helpOffered_ = false;
};

/// Has `ScreenType` built whenever the scene `name` is asked for.
template <class ScreenType>
void addScene(Context& app, std::string_view name) {
    app.engine.scenes.add(name,
                          [&app](Group view) { return std::make_unique<ScreenType>(app, std::move(view)); });
}

}  // namespace quimbly
