#include "platform/window/qt_keyboard.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/paint/text_block.h"
#include "platform/window/phone_window.h"

namespace quimbly {

class QtKeyboard::Field final : public TextField, private QObject {
public:
    explicit Field(QtKeyboard& keyboard) : keyboard_(keyboard), edit_(new QLineEdit(&keyboard.window_)) {
        keyboard_.fields_.push_back(this);
        QPalette palette(Qt::white);
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 155));
        palette.setColor(QPalette::Highlight, QColor(184, 240, 187));
        palette.setColor(QPalette::HighlightedText, Qt::black);
        edit_->setPalette(palette);
        edit_->setFrame(false);
        edit_->setFocusPolicy(Qt::NoFocus);
        edit_->installEventFilter(this);
        connect(edit_, &QLineEdit::textEdited, this, [this] { raise(Event::Editing); });
        connect(edit_, &QLineEdit::returnPressed, this, [this] { raise(Event::Submitted); });
        keyboard_.window_.zoomed.listen(lifetime_, [this] { layOut(); });
        layOut();
        edit_->lower();
        edit_->show();
    }

    ~Field() override {
        std::erase(keyboard_.fields_, this);
        if (keyboard_.focused_ == this) {
            keyboard_.focused_ = nullptr;
            keyboard_.routeKeys();
        }
        // Not at once: the field may be going because of a key that the line edit is still handling.
        edit_->hide();
        edit_->deleteLater();
    }

    void place(Box box) override {
        box_ = box;
        layOut();
    }

    void setStyle(const Style& style) override {
        fontSize_ = style.fontSize;
        edit_->setPlaceholderText(QString::fromStdString(style.placeholder));
        edit_->setEchoMode(style.secure ? QLineEdit::Password : QLineEdit::Normal);
        if (!style.secure) {
            edit_->setInputMethodHints(style.inputType == InputType::Email ? Qt::ImhEmailCharactersOnly
                                                                           : Qt::ImhNone);
        }
        layOut();
    }

    void setText(const std::string& text) override {
        // Setting the same text again would move the cursor to its end.
        if (text != this->text()) edit_->setText(QString::fromStdString(text));
    }
    std::string text() const override { return edit_->text().toStdString(); }

    void focus() override { keyboard_.moveFocus(this); }
    void dropFocus() override {
        if (keyboard_.focused_ == this) keyboard_.moveFocus(nullptr);
    }
    void onEvent(std::function<void(Event)> listener) override { listener_ = std::move(listener); }

    /// The listener may destroy the field.
    void raise(Event event) const {
        if (const auto listener = listener_) listener(event);
    }
    bool canBeSeen() const { return box_.width() > 1 && box_.height() > 1; }
    double top() const { return box_.top; }
    QWidget& widget() const { return *edit_; }

private:
    void layOut() {
        // A hidden widget gets no keys, so a field that must not be seen lies outside the window.
        edit_->setGeometry(canBeSeen() ? keyboard_.window_.toWindow(box_) : QRect(-2, -2, 1, 1));
        const double fontPixels = fontSize_ * keyboard_.window_.zoom();
        const auto margin = static_cast<int>(fontPixels / 2);
        edit_->setFont(typeface(QFont::Normal, fontPixels));
        edit_->setTextMargins(margin, 0, margin, 0);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto alive = lifetime_.token();
            edit_->activateWindow();
            focus();
            return alive.expired();
        }
        const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return false;
        keyboard_.tabFrom(*this, key == Qt::Key_Tab);
        return true;
    }

    QtKeyboard& keyboard_;
    QLineEdit* const edit_;
    Box box_;
    double fontSize_ = Style().fontSize;
    std::function<void(Event)> listener_;
    Lifetime lifetime_;
};

std::unique_ptr<TextField> QtKeyboard::newTextField() {
    return std::make_unique<Field>(*this);
}

void QtKeyboard::setLent(bool lent) {
    lent_ = lent;
    routeKeys();
}

void QtKeyboard::moveFocus(Field* field) {
    if (field == focused_) return;
    Field* const previous = std::exchange(focused_, field);
    routeKeys();
    if (previous) previous->raise(TextField::Event::Ended);
    // The listener may have moved the focus on, or destroyed the field.
    if (field && focused_ == field) field->raise(TextField::Event::Began);
}

void QtKeyboard::tabFrom(const Field& field, bool forwards) {
    std::vector<Field*> order = fields_;
    std::erase_if(order, [](const Field* other) { return !other->canBeSeen(); });
    std::ranges::stable_sort(order, {}, &Field::top);
    if (!forwards) std::ranges::reverse(order);
    if (auto next = std::ranges::find(order, &field); next != order.end()) {
        moveFocus(++next == order.end() ? order.front() : *next);
    }
}

void QtKeyboard::routeKeys() {
    if (!lent_) (focused_ ? focused_->widget() : window_).setFocus();
}

}  // namespace quimbly
