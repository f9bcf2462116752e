#pragma once

#include "core/context.h"
#include "live/channel/live_channel.h"

namespace quimbly::live {

/// Of the bottom bar and the strip of tools together.
inline constexpr double kBarsHeight = Dim::menuHeight + Dim::submH;

/// The live screen from the bottom up.
struct Layers {
    Group view;
    Sketch lines = view.addSketch();
    /// Fingers, trails, flying items, the ball and the intro.
    Group play = view.addGroup();
    Group themeFall = view.addGroup();
    /// Hidden while a menu is open: it would clutter the menu, and get the presses that pass through it.
    Group musicPopup = view.addGroup();
    /// Turns the presses that nothing above it consumes into fingers.
    Group catcher = view.addGroup();
    /// With the strip of tools.
    Group bar = view.addGroup();
    Group menuVeil = view.addGroup();
    Group menu = view.addGroup();
    Group photoOverlay = view.addGroup();
    Group photoCapture = view.addGroup();
    Group waiting = view.addGroup();
};

/// One visit of the live screen as its parts see it: who it is with, where to draw, and how to be seen by
/// the other side, whether that is a live partner or a recording.
class Vesk {
public:
    Vesk(Context& context, const Scope& scope, Group view);

    Context& app;
    const Dim& dim;
    const Palettes& palettes;
    const Scope& visit;
    const Box playArea;
    const Layers layers;
    /// The visit's own copies, since a call that is accepted meanwhile writes its partner into `state`.
    VeskHandoff handoff;
    const std::vector<Person> recipients;
    LiveChannel channel;
    /// Every own element, for the recorder.
    Signal<const Element&> veskout;
    /// What the status strip is to say next.
    PendingStatus status;

    bool live() const { return handoff.veskactive; }
    bool recording() const { return handoff.veskMailRecord; }
    /// Whether anybody will see what the user does, now or later.
    bool hasAudience() const { return live() || recording(); }

    /// Goes out with the next batch.
    void appendElement(const Element& element);
    /// Goes out at once, with whatever the batch holds.
    void sendNow(const Element& element);
    /// Tells the audience, if there is one, what the user is busy with.
    void indicate(Indicator indicator);
    void sendHeartbeat();
    /// The partner has been heard: from now on the vesk works both ways.
    void turnLive();

    void playSound(const File& sound) const { app.device.audio.play(sound); }
    /// A received place, brought near enough to the screen to be harmless.
    Point withinReach(Point place) const;
};

}  // namespace quimbly::live
