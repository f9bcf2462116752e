#include "platform/window/phone_window.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/paint/conversions.h"

namespace quimbly {
namespace {

constexpr QColor kBars(24, 26, 28);
constexpr double kUnitsPerNotch = 60;
constexpr int kTrembleFrames = 21;
constexpr double kTrembleUnits = 3;

}  // namespace

PhoneWindow::PhoneWindow(Size content, QSize pixels) : content_(content) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(pixels / devicePixelRatioF());
    setMinimumSize(size().boundedTo(toPixels(content) / 2));
    setFocus();
}

void PhoneWindow::attach(Engine& engine) {
    engine_ = &engine;
    engine.frameEnded.listen(attachment_, [this] { frameEnded(); });
}

void PhoneWindow::detach() {
    engine_ = nullptr;
    attachment_.renew();
}

double PhoneWindow::zoom() const {
    return std::min(width() / content_.width, height() / content_.height);
}

QPointF PhoneWindow::origin() const {
    return QPoint(toPixel((width() - content_.width * zoom()) / 2),
                  toPixel((height() - content_.height * zoom()) / 2));
}

QRect PhoneWindow::toWindow(Box box) const {
    return toPixels(Transform::of({origin().x(), origin().y()}, 0, {zoom(), zoom()})(box));
}

Point PhoneWindow::toContent(QPointF position) const {
    const QPointF inside = (position - origin()) / zoom();
    return {inside.x(), inside.y()};
}

void PhoneWindow::tremble() {
    tremblesLeft_ = kTrembleFrames;
}

void PhoneWindow::frameEnded() {
    // Glass reports a finger that rests on it, a mouse reports nothing: a held button that has not stirred
    // for a whole frame is a finger at rest.
    if (!std::exchange(stirred_, false) && held_) press(Press::Phase::Stationary, finger_);

    const bool changed = std::exchange(revision_, engine_->stage.revision()) != engine_->stage.revision();
    if (!changed && tremblesLeft_ == 0) return;
    stale_ |= changed;
    tremblesLeft_ = std::max(0, tremblesLeft_ - 1);
    update();
}

void PhoneWindow::paintEvent(QPaintEvent*) {
    const QSize pixels = toPixels(Size{content_.width * pixelsPerUnit(), content_.height * pixelsPerUnit()});
    if (frame_.size() != pixels) {
        frame_ = QImage(pixels, QImage::Format_RGB32);
        frame_.fill(Qt::white);
        stale_ = true;
    }
    if (engine_ && std::exchange(stale_, false)) painter_.paint(engine_->stage, frame_);

    QPainter painter(this);
    if (tremblesLeft_ > 0 || contentRect() != rect()) painter.fillRect(rect(), kBars);
    const double ratio = devicePixelRatioF();
    const QPointF shift(std::sin(tremblesLeft_ * 2.0) * kTrembleUnits * zoom(), 0);
    painter.scale(1 / ratio, 1 / ratio);
    painter.drawImage(((origin() + shift) * ratio).toPoint(), frame_);
}

void PhoneWindow::resizeEvent(QResizeEvent*) {
    zoomed.raise();
}

void PhoneWindow::press(Press::Phase phase, QPointF position) {
    using enum Press::Phase;
    if (phase == Began) held_ = true;
    if (phase == Ended || phase == Cancelled) held_ = false;
    stirred_ |= phase == Began || position != finger_;
    finger_ = position;
    // A finger cannot leave the glass, but a mouse can leave the window.
    const Point at = toContent(position);
    const Point onScreen{std::clamp(at.x, 0.0, content_.width), std::clamp(at.y, 0.0, content_.height)};
    if (engine_) engine_->stage.input().press(phase, onScreen);
}

void PhoneWindow::cancelPress() {
    // Later, because the caller may be a listener of this very press.
    QMetaObject::invokeMethod(
        this, [this] { press(Press::Phase::Cancelled, finger_); }, Qt::QueuedConnection);
}

void PhoneWindow::mousePressEvent(QMouseEvent* event) {
    if (!isActiveWindow()) activateWindow();
    if (event->button() == Qt::LeftButton && contentRect().contains(event->position().toPoint())) {
        press(Press::Phase::Began, event->position());
    }
}

void PhoneWindow::mouseMoveEvent(QMouseEvent* event) {
    press(Press::Phase::Moved, event->position());
}

void PhoneWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) press(Press::Phase::Ended, event->position());
}

void PhoneWindow::wheelEvent(QWheelEvent* event) {
    const QPointF distance =
        QPointF(event->angleDelta()) / QWheelEvent::DefaultDeltasPerStep * kUnitsPerNotch;
    if (engine_) engine_->stage.input().wheel(toContent(event->position()), {distance.x(), distance.y()});
}

void PhoneWindow::keyPressEvent(QKeyEvent* event) {
    if (engine_ && event->key() == Qt::Key_F5 && !event->isAutoRepeat()) engine_->shaken.raise();
}

}  // namespace quimbly
