/*
 * Drives the phone window, its text fields, its alerts and its mouse input with events sent
 * straight to the widgets, and compares what the listeners logged. Fields and alerts write to one
 * shared log, so a test sees their order across both; presses go to a list of their own. Events
 * sent this way are handled before the call returns, while a layout change or a deferred deletion
 * needs the event loop or an explicit flush.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>

#include "platform/desktop_test.h"
#include "platform/system/desktop_system.h"
#include "platform/window/alert_queue.h"
#include "platform/window/phone_window.h"
#include "platform/window/qt_keyboard.h"
#include "world/headless_device.h"

namespace quimbly {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Event = TextField::Event;

class Window : public DesktopTest {
protected:
    Window() { window_.show(); }

    // The box gives left, top, right and bottom, not a size: {10, 20, 110, 50} is 100 wide and 30
    // high. The caller owns the field, and dropping the pointer destroys it.
    std::unique_ptr<TextField> addField(char name, Box box) {
        auto field = keyboard_.newTextField();
        field->place(box);
        field->onEvent([this, name](Event event) {
            // Indexed by the value of the event, so the names have to stay in the order of the
            // enumeration.
            constexpr const char* kNames[] = {" began", " editing", " submitted", " ended"};
            log_.push_back(name + std::string(kNames[static_cast<int>(event)]));
        });
        return field;
    }

    void alert(std::string message, std::vector<std::string> buttons) {
        alerts_.show({"Title", message, std::move(buttons)},
                     [this, message](int button) { log_.push_back(message + " " + std::to_string(button)); });
    }

    // Goes to whatever has the focus at that moment, so after a Tab the next key reaches another
    // widget.
    void key(int code, const QString& text = {}, bool repeated = false) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, text, repeated);
        QApplication::sendEvent(window_.focusWidget(), &event);
    }

    // Empties the log as it hands it over, so each check sees only what came after the one before.
    std::vector<std::string> happened() { return std::exchange(log_, {}); }

    // The keyboard and the alerts are built on the window, so it is declared before them and
    // destroyed after them.
    PhoneWindow window_{{320, 480}, {640, 960}};
    QtKeyboard keyboard_{window_};
    AlertQueue alerts_{window_, keyboard_};
    std::vector<std::string> log_;
};

TEST_F(Window, TheContentIsLetterboxedAndFieldsFollowIt) {
    const auto field = addField('a', {10, 20, 110, 50});
    // The content keeps its 320 by 480, which leaves 200 spare in the width, 100 on each side. The
    // field's left edge moves from 10 to 110.
    window_.resize(520, 480);
    ASSERT_TRUE(runUntil([&] { return window_.findChild<QLineEdit*>()->width() == 100; }));
    EXPECT_EQ(window_.contentRect(), QRect(100, 0, 320, 480));
    EXPECT_EQ(window_.findChild<QLineEdit*>()->geometry(), QRect(110, 20, 100, 30));
}

TEST_F(Window, TheTitleCountsTheBadge) {
    DesktopSystem system(window_);
    EXPECT_EQ(window_.windowTitle(), "Quimbly");
    for (const auto& [badge, title] : {std::pair{1, "Quimbly (1)"}, {12, "Quimbly (12)"}, {0, "Quimbly"}}) {
        system.setBadge(badge);
        EXPECT_EQ(window_.windowTitle(), title) << badge;
    }
}

/// The window as the finger of an engine that runs on a virtual clock.
class MouseFinger : public Window {
protected:
    using Phase = Press::Phase;

    MouseFinger() {
        window_.attach(engine_);
        engine_.overlay.addHitArea(engine_.stage.bounds()).onPress([this](const Press& press) {
            presses_.emplace_back(press.phase, press.position);
            return true;
        });
    }
    // The engine belongs to this class and the window to its base, so the engine is destroyed
    // first; the window has to let go of it before that.
    ~MouseFinger() override { window_.detach(); }

    void mouse(QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window_, &event);
    }
    /// Runs whole frames from the middle of one to the middle of another.
    void frames(int count) { loop_.run(count * 16'667us); }

    sim::EventLoop loop_;
    sim::HeadlessDevice phone_{loop_, {}};
    Engine engine_{phone_.device, {320, 480}};
    std::vector<std::pair<Phase, Point>> presses_;
};

TEST_F(MouseFinger, IsLiftedByAnAlert) {
    // The content doubles to 640 by 960, with a bar of 100 on either side. So (120, 41) becomes
    // (10, 20.5), and the release at 2000 would be 950 but is held at the edge, 320.
    window_.resize(840, 960);
    mouse(QEvent::MouseButtonPress, {50, 50});  // on a bar
    mouse(QEvent::MouseButtonPress, {120, 41});
    mouse(QEvent::MouseButtonRelease, {2000, 41});
    mouse(QEvent::MouseButtonPress, {100, 0});
    alert("stop", {"OK"});
    QApplication::processEvents();
    frames(2);
    // The alert has already cancelled this press, so the release must add nothing to the list.
    mouse(QEvent::MouseButtonRelease, {100, 0});

    using enum Press::Phase;
    using testing::Pair;
    EXPECT_THAT(presses_, ElementsAre(Pair(Began, Point{10, 20.5}), Pair(Ended, Point{320, 20.5}),
                                      Pair(Began, Point{}), Pair(Cancelled, Point{})));
}

TEST_F(MouseFinger, RestsOnceAFrameWhileHeldStill) {
    // Moves to the middle of a frame, so that the events below never fall on the edge between two.
    loop_.run(8ms);
    mouse(QEvent::MouseButtonPress, {20, 20});
    // Three frames give Began and two rests, since the frame of the press has no rest of its own.
    // The two moves that follow, to 40 and 60, arrive as one Moved at 30, half the window's 60.
    frames(3);
    mouse(QEvent::MouseMove, {40, 20});
    mouse(QEvent::MouseMove, {60, 20});
    frames(2);
    mouse(QEvent::MouseButtonRelease, {60, 20});
    frames(2);

    using enum Press::Phase;
    using testing::Pair;
    EXPECT_THAT(presses_, ElementsAre(Pair(Began, Point{10, 10}), Pair(Stationary, Point{10, 10}),
                                      Pair(Stationary, Point{10, 10}), Pair(Moved, Point{30, 10}),
                                      Pair(Stationary, Point{30, 10}), Pair(Ended, Point{30, 10})));
}

TEST_F(Window, FieldsReportWhatTheUserDoesAndNothingElse) {
    // The third field lies between the others and is one unit in size. Tab passes over it from a
    // to b, yet focus() still reaches it further down.
    auto a = addField('a', {0, 0, 100, 30}), b = addField('b', {0, 40, 100, 70}),
         hidden = addField('h', {0, 35, 1, 36});
    // Neither text set by code, nor a second focus(), nor dropFocus() on a field that has already
    // lost the focus may show up in the log.
    a->setText("é");
    a->focus();
    a->focus();
    key(Qt::Key_X, "x");
    key(Qt::Key_Tab);
    key(Qt::Key_Return);
    a->dropFocus();
    EXPECT_THAT(happened(), ElementsAre("a began", "a editing", "a ended", "b began", "b submitted"));
    EXPECT_EQ(a->text(), "éx");

    // Destroyed while it has the focus: no "b ended" may follow, and the next key must not reach
    // its listener.
    b.reset();
    key(Qt::Key_Y, "y");
    EXPECT_THAT(happened(), IsEmpty());
    hidden->focus();
    key(Qt::Key_Z, "z");
    EXPECT_EQ(hidden->text(), "z");
}

TEST_F(Window, AFieldMayBeDestroyedByItsOwnListener) {
    auto field = addField('a', {0, 0, 100, 30});
    field->focus();
    // Return fires the event from inside the field's own key handling, so the widget has to
    // outlive the object that is destroyed here.
    field->onEvent([&](Event) { field.reset(); });
    key(Qt::Key_Return);
    // No event loop runs in this test, so a widget marked for later deletion goes only when this
    // is called.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_.findChild<QLineEdit*>(), nullptr);
}

TEST_F(Window, AlertsQueueAndBorrowTheKeysFromAField) {
    const auto field = addField('a', {0, 0, 100, 30});
    field->focus();
    alert("first", {"Yes", "No", "Later"});
    alert("second", {"OK", "Cancel"});
    // The open alert swallows the x, and neither Escape nor a repeated Return answers it. Backtab
    // wraps from the first button to the third, so the first real Return gives 3 and the next
    // answers the second alert with 1. The y then reaches the field, which reports neither an end
    // nor a new beginning.
    key(Qt::Key_X, "x");
    key(Qt::Key_Escape);
    key(Qt::Key_Return, {}, true);
    key(Qt::Key_Backtab);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Y, "y");
    EXPECT_THAT(happened(), ElementsAre("a began", "first 3", "second 1", "a editing"));
    EXPECT_EQ(field->text(), "y");
}

TEST_F(Window, ALongAlertShowsMarkupAsItIsCutShortAndKeepsEveryButtonOnItsCard) {
    const std::string message = "<img src=x><b>" + std::string(1 << 20, 'w');
    std::vector<std::string> labels;
    for (int n = 1; n <= 40; ++n) labels.push_back(std::to_string(n) + std::string(1 << 20, 'b'));
    alert(message, labels);
    EXPECT_EQ(window_.findChild<QTextEdit*>()->toPlainText().toStdString(),
              "Title\n" + message.substr(0, 4096) + "\u2026");
    const auto buttons = window_.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 40);
    // A label too long for its button ends in an ellipsis.
    EXPECT_TRUE(buttons[0]->text().endsWith(QChar(0x2026)));
    EXPECT_LE(buttons[0]->sizeHint().width(), buttons[0]->width());

    // They scroll within the card, and each comes into sight as the keys reach it.
    const QScrollArea& area = *window_.findChild<QScrollArea*>();
    EXPECT_TRUE(window_.rect().contains(QRect(area.mapTo(&window_, QPoint()), area.size())));
    const auto inSight = [&](const QPushButton* button) {
        return area.viewport()->rect().contains(
            QRect(button->mapTo(area.viewport(), QPoint()), button->size()));
    };
    // Makes sure that the buttons really overflow; otherwise the loop would pass without any
    // scrolling.
    EXPECT_FALSE(inSight(buttons.back()));
    for (const QPushButton* button : buttons) {
        EXPECT_EQ(window_.focusWidget(), button);
        EXPECT_TRUE(inSight(button)) << button->text().left(2).toStdString();
        key(Qt::Key_Tab);
    }
}

}  // namespace
}  // namespace quimbly
