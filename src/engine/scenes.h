#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/stage.h"
#include "engine/scope.h"

namespace quimbly {

/// One visit of a screen. The constructor builds it; then it slides or fades in, `enter` runs, and `exit`
/// runs before it is destroyed. Every scene goes through all of these.
class Scene {
public:
    Scene(Timers& timers, Group view) : view_(std::move(view)), visit_(timers) {}
    virtual ~Scene() = default;

    /// The screen has shown and takes input.
    virtual void enter() {}
    /// Runs every frame from `enter` until another scene is asked for.
    virtual void enterFrame() {}
    /// The visit has ended; the view is removed afterwards.
    virtual void exit() {}

protected:
    Group view_;
    /// Ends the moment another scene is asked for.
    Scope visit_;

private:
    friend class Scenes;
};

enum class Effect { Fade, SlideLeft, SlideRight };

/// Shows one scene at a time. The old one exits completely before the new one is built.
class Scenes {
public:
    using Factory = std::function<std::unique_ptr<Scene>(Group view)>;

    Scenes(Stage& stage, Timers& timers) : stage_(stage), timers_(timers), layer_(stage.root().addGroup()) {}

    void add(std::string_view name, Factory factory) { factories_.emplace(name, std::move(factory)); }

    /// Returns at once; the change starts when the running callback has returned, or when the transition
    /// under way has ended. Of several requests made by then, the last one holds.
    void gotoScene(std::string_view name, Effect effect, Millis time);

    /// The scene on show or coming in.
    const std::string& current() const { return name_; }
    /// Whether that scene has been entered and no other has been asked for.
    bool settled() const { return phase_ == Phase::Showing; }

    void frame();
    /// Lets the scene on show exit, because the app is closing.
    void close();

private:
    enum class Phase { Showing, Leaving, Arriving };
    struct Request {
        std::string name;
        Effect effect;
        Millis time;
    };

    void leave();
    void change();
    void arrived();

    Stage& stage_;
    Timers& timers_;
    Group layer_;
    std::map<std::string, Factory, std::less<>> factories_;
    std::unique_ptr<Scene> scene_;
    std::string name_;
    std::optional<Request> request_;
    Phase phase_ = Phase::Showing;
};

}  // namespace quimbly
