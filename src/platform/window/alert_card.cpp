/*
 * Shows an alert as a white card over a dimmed window and reports which button was pressed,
 * counting from 1. The constructor shortens the texts and makes the widgets; layOut then sets
 * fonts, sizes and positions for one screen and zoom, and has to run again when either changes. It
 * stores the zoom first, because the helpers that fill in the text and the labels read it. A press
 * only calls the handler: the card does not close itself.
 */
#include "platform/window/alert_card.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "engine/util/strings.h"
#include "platform/paint/text_block.h"

namespace quimbly {
namespace {

// In content units.
constexpr double kCardWidth = 272, kCorner = 16, kPadding = 16, kScreenMargin = 20;
constexpr double kButtonHeight = 38, kGap = 7;
constexpr double kTitleSize = 17, kMessageSize = 14, kButtonSize = 15;
/// The smallest type of a label, as a share of its usual size.
constexpr double kSmallestLabel = 0.7;
/// Whatever an alert is given to say, it lays out no more than this: a title and a button are a name at
/// most, and the longest message names a few dozen people.
constexpr size_t kLongestLabel = 254, kLongestMessage = 4096;

// The limit counts bytes, not characters, and the ellipsis comes on top of it.
std::string shortened(const std::string& text, size_t longest) {
    return text.size() <= longest ? text : firstBytes(text, longest) + "\u2026";
}

// The buttons keep their number and order, on which the number given to the handler depends.
Alert shortened(const Alert& alert) {
    Alert shown{shortened(alert.title, kLongestLabel), shortened(alert.message, kLongestMessage), {}};
    for (const std::string& label : alert.buttons) shown.buttons.push_back(shortened(label, kLongestLabel));
    return shown;
}

// layOut fills in the numbers: %1 is the corner radius and the least height of a scroll handle, %2
// the scroll bar's width, and %3 half of that, which rounds the handle's ends.
constexpr const char* kStyle = R"(
    QTextEdit { background: transparent; border: none; color: #1c1e21; }
    QScrollArea { background: transparent; }
    QPushButton { background: #eef1ee; color: #1c1e21; border: none; border-radius: %1px; outline: none; }
    QPushButton:hover { background: #dff5e0; }
    QPushButton:focus { background: #4ed955; color: #0b2e0d; }
    QPushButton:pressed { background: #3cbf43; }
    QScrollBar { background: transparent; width: %2px; }
    QScrollBar::handle { background: #c9cdc9; border-radius: %3px; min-height: %1px; }
    QScrollBar::add-line, QScrollBar::sub-line { height: 0; }
    QScrollBar::add-page, QScrollBar::sub-page { background: none; }
)";

}  // namespace

AlertCard::AlertCard(QWidget& window, Alert alert, const AlertHandler& pressed)
    : QWidget(&window), alert_(shortened(alert)) {
    // Clicks beside the card end here and do not reach the window underneath, which is the parent.
    setAttribute(Qt::WA_NoMousePropagation);
    // The text can be neither edited, selected nor focused, which leaves the keyboard to the
    // buttons.
    text_.setReadOnly(true);
    text_.setTextInteractionFlags(Qt::NoTextInteraction);
    text_.setContextMenuPolicy(Qt::NoContextMenu);
    text_.setFocusPolicy(Qt::NoFocus);
    text_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_.document()->setDocumentMargin(0);

    buttonArea_.setFrameShape(QFrame::NoFrame);
    buttonArea_.setFocusPolicy(Qt::NoFocus);
    buttonArea_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    buttonArea_.viewport()->setAutoFillBackground(false);
    buttonArea_.setWidget(buttonBox_);
    buttonBox_->setAutoFillBackground(false);
    // An alert without buttons gets an "OK", which reports 1 as any first button does.
    for (const std::string& label :
         alert_.buttons.empty() ? std::vector<std::string>{"OK"} : alert_.buttons) {
        // A single ampersand would make a shortcut.
        buttons_.append(new QPushButton(QString::fromStdString(label).replace("&", "&&"), buttonBox_));
        // The size is read after the append, so the first button is number 1. The handler is
        // copied into each connection, since the constructor only borrows it.
        connect(buttons_.back(), &QPushButton::clicked, this,
                [pressed, number = static_cast<int>(buttons_.size())] { pressed(number); });
    }
}

void AlertCard::layOut(QRect screen, double zoom) {
    zoom_ = zoom;
    setGeometry(screen);
    setStyleSheet(QString(kStyle).arg(pixels(10)).arg(2 * pixels(2)).arg(pixels(2)));
    // Set afresh for each layout: fitLabel may have shrunk the type for an earlier screen, and the
    // widths measured below depend on it.
    for (QPushButton* button : buttons_) button->setFont(typeface(QFont::Medium, kButtonSize * zoom));

    const int padding = pixels(kPadding), gap = pixels(kGap), inner = pixels(kCardWidth) - 2 * padding;
    const int count = static_cast<int>(buttons_.size());
    // Exactly two buttons may share a row; a single one or three and more form a column.
    const int columns = count == 2 && buttonsFitSideBySide((inner - gap) / 2) ? 2 : 1;
    // Rows are rounded up, and the last has no gap after it. In content units, three stacked
    // buttons take 3 * (38 + 7) - 7 = 128.
    const int wantedButtons = (count + columns - 1) / columns * (pixels(kButtonHeight) + gap) - gap;
    // The three paddings lie above the text, between text and buttons, and below the buttons.
    const int wantedText = setText(inner), room = height() - 2 * pixels(kScreenMargin) - 3 * padding;
    // Text and buttons share the room; neither takes more than half of it while the other needs that.
    const int textHeight = std::min(wantedText, std::max(room - wantedButtons, room / 2));
    // With a room of 400, a text that wants 600 and buttons that want 128 get 272 and 128. If the
    // buttons want 300, each side gets 200.
    const int buttonsHeight = std::min(wantedButtons, room - textHeight);
    text_.setVerticalScrollBarPolicy(wantedText > textHeight ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
    const bool scrolls = wantedButtons > buttonsHeight;
    buttonArea_.setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    card_ = QRect(0, 0, inner + 2 * padding, 3 * padding + textHeight + buttonsHeight);
    card_.moveCenter(rect().center());
    text_.setGeometry(card_.left() + padding, card_.top() + padding, inner, textHeight);
    buttonArea_.setGeometry(text_.x(), text_.y() + textHeight + padding, inner, buttonsHeight);
    // A scroll bar takes its own width and a gap from the buttons, so that it covers none of them.
    const int boxWidth = inner - (scrolls ? buttonArea_.verticalScrollBar()->sizeHint().width() + gap : 0);
    // A cell is a button with the gaps to its right and below. For a width of 240 and two columns
    // it is (240 + 7) / 2 = 123 wide, which leaves 116 for the button.
    const QSize cell((boxWidth + gap) / columns, pixels(kButtonHeight) + gap);
    buttonBox_->resize(boxWidth, wantedButtons);
    for (int index = 0; index < count; ++index) {
        const QPoint place(index % columns * cell.width(), index / columns * cell.height());
        buttons_[index]->setGeometry({place, cell - QSize(gap, gap)});
        // Comes after the geometry, as the label is measured against the button's final width.
        fitLabel(*buttons_[index], alert_.buttons.empty() ? "OK" : alert_.buttons[index], gap);
    }
    update();
}

void AlertCard::fitLabel(QPushButton& button, const std::string& label, int gap) const {
    // A single ampersand would make a shortcut.
    const auto shown = [](const QString& text) { return QString(text).replace("&", "&&"); };
    // Kept with single ampersands, because an ellipsis cut must not split a doubled one; the
    // doubling is done after the cut.
    const QString whole = QString::fromStdString(label);
    button.setText(shown(whole));
    const int needed = button.sizeHint().width() + gap, has = button.width();
    if (needed <= has) return;
    // Smaller type, down to a size that can still be read; beyond it the label ends in an ellipsis.
    const double scale = std::max(kSmallestLabel, static_cast<double>(has) / needed);
    // A label that needs 200 where the button has 150 is scaled by 0.75. One that needs 300 stops
    // at 0.7 and may be cut below.
    button.setFont(typeface(QFont::Medium, kButtonSize * zoom_ * scale));
    // What the button adds around its bare text, measured with the smaller type.
    const int around = button.sizeHint().width() - button.fontMetrics().horizontalAdvance(button.text());
    // Measured again, since a button's width does not shrink in proportion to its type.
    if (button.sizeHint().width() + gap > has)
        button.setText(shown(button.fontMetrics().elidedText(whole, Qt::ElideRight, has - gap - around)));
}

// One long label is enough to stack both buttons. The type still has its usual size here, so
// stacking comes before shrinking.
bool AlertCard::buttonsFitSideBySide(int width) const {
    return std::ranges::all_of(buttons_, [&](const QPushButton* button) {
        return button->sizeHint().width() + pixels(kPadding) <= width;
    });
}

// Fills in the title and message, and returns the height that they need at this width, however
// much the screen has.
int AlertCard::setText(int width) {
    text_.clear();
    QTextCursor cursor(text_.document());
    // A newline becomes a line break within the paragraph, so that the margin appears only between
    // title and message.
    const auto addParagraph = [&](const std::string& words, QFont::Weight weight, double size) {
        if (words.empty()) return;
        QTextBlockFormat block;
        block.setAlignment(Qt::AlignHCenter);
        // An empty document already has one block, which the first paragraph uses. A message
        // without a title therefore gets no margin above it.
        if (!cursor.atStart()) {
            block.setTopMargin(pixels(kGap));
            cursor.insertBlock();
        }
        cursor.setBlockFormat(block);
        QTextCharFormat type;
        type.setFont(typeface(weight, size * zoom_));
        // As plain text: strangers' names appear in alerts.
        cursor.insertText(QString::fromStdString(words).replace('\n', QChar::LineSeparator), type);
    };
    addParagraph(alert_.title, QFont::Bold, kTitleSize);
    addParagraph(alert_.message, QFont::Normal, kMessageSize);
    text_.moveCursor(QTextCursor::Start);
    // Measured on a copy, because the widget keeps its own document at its own width.
    const std::unique_ptr<QTextDocument> copy(text_.document()->clone());
    copy->setTextWidth(width);
    // Rounded up, so that the last line does not lose a fraction of a pixel.
    return static_cast<int>(std::ceil(copy->size().height()));
}

void AlertCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The dimming covers the whole widget, so it has to come before the card. Text and buttons are
    // child widgets and appear on top.
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card_, pixels(kCorner), pixels(kCorner));
}

void AlertCard::keyPressEvent(QKeyEvent* event) {
    QScrollBar& scroll = *text_.verticalScrollBar();
    // Other keys end here too: the base class is not called, so the event stays accepted and does
    // not go on to the window.
    switch (event->key()) {
        case Qt::Key_PageUp: return scroll.triggerAction(QScrollBar::SliderPageStepSub);
        case Qt::Key_PageDown: return scroll.triggerAction(QScrollBar::SliderPageStepAdd);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The key that submitted a field, still held down, must not answer the alert that followed.
            if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && !event->isAutoRepeat())
                button->click();
    }
}

bool AlertCard::focusNextPrevChild(bool next) {
    // The index is -1 when no button has the focus, and a step forward then gives the first.
    // Adding the count keeps a step back from the first in range: of three buttons, (0 + 3 - 1) %
    // 3 = 2. There is always at least one button to divide by.
    const qsizetype count = buttons_.size(), current = buttons_.indexOf(focusWidget());
    focus(buttons_[(current + count + (next ? 1 : -1)) % count]);
    // Tells Qt that the focus has been dealt with, so Tab circles through the buttons and does not
    // leave the card.
    return true;
}

void AlertCard::focus(QPushButton* button) {
    button->setFocus();
    // In a long column the button may be scrolled out of sight.
    buttonArea_.ensureWidgetVisible(button, 0, 0);
}

}  // namespace quimbly
