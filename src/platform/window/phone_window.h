#pragma once

#include <QWidget>

#include "engine/engine.h"
#include "platform/paint/painter.h"

namespace quimbly {

/// The phone's screen: shows an engine's stage, letterboxed, and is its finger.
class PhoneWindow final : public QWidget {
public:
    PhoneWindow(Size content, QSize pixels);

    /// Shows `engine` until `detach`.
    void attach(Engine& engine);
    void detach();

    /// Where a part of the content area lies in the window.
    QRect toWindow(Box box) const;
    QRect contentRect() const { return toWindow({0, 0, content_.width, content_.height}); }
    /// Qt's device-independent pixels to a content unit.
    double zoom() const;
    double pixelsPerUnit() const { return zoom() * devicePixelRatioF(); }

    /// Ends the press under way, if any, as when something has come between the finger and the screen.
    void cancelPress();
    void tremble();

    /// What `toWindow` and `zoom` return has changed.
    Signal<> zoomed;

private:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    // Qt makes mouse events of the first finger on a touch screen.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

    QPointF origin() const;
    Point toContent(QPointF position) const;
    void press(Press::Phase phase, QPointF position);
    void frameEnded();

    const Size content_;
    Engine* engine_ = nullptr;
    Lifetime attachment_;

    Painter painter_;
    QImage frame_;
    /// Set at the end of a frame only: a text field's repaint must not use up a change that it cannot show.
    bool stale_ = true;
    uint64_t revision_ = 0;
    int tremblesLeft_ = 0;
    QPointF finger_;
    bool held_ = false;
    /// Whether the finger came down or moved since the last frame ended.
    bool stirred_ = false;
};

}  // namespace quimbly
