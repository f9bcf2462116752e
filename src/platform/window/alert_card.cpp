#include "platform/window/alert_card.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/paint/text_block.h"

namespace quimbly {
namespace {

// In content units.
constexpr double kCardWidth = 272, kCorner = 16, kPadding = 16, kScreenMargin = 20;
constexpr double kButtonHeight = 38, kGap = 7;
constexpr double kTitleSize = 17, kMessageSize = 14, kButtonSize = 15;

constexpr const char* kStyle = R"(
    QTextEdit { background: transparent; border: none; color: #1c1e21; }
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
    : QWidget(&window), alert_(std::move(alert)) {
    setAttribute(Qt::WA_NoMousePropagation);
    text_.setReadOnly(true);
    text_.setTextInteractionFlags(Qt::NoTextInteraction);
    text_.setContextMenuPolicy(Qt::NoContextMenu);
    text_.setFocusPolicy(Qt::NoFocus);
    text_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_.document()->setDocumentMargin(0);

    for (const std::string& label :
         alert_.buttons.empty() ? std::vector<std::string>{"OK"} : alert_.buttons) {
        // A single ampersand would make a shortcut.
        buttons_.append(new QPushButton(QString::fromStdString(label).replace("&", "&&"), this));
        connect(buttons_.back(), &QPushButton::clicked, this,
                [pressed, number = static_cast<int>(buttons_.size())] { pressed(number); });
    }
}

void AlertCard::layOut(QRect screen, double zoom) {
    zoom_ = zoom;
    setGeometry(screen);
    setStyleSheet(QString(kStyle).arg(pixels(10)).arg(2 * pixels(2)).arg(pixels(2)));
    for (QPushButton* button : buttons_) button->setFont(typeface(QFont::Medium, kButtonSize * zoom));

    const int padding = pixels(kPadding), gap = pixels(kGap), inner = pixels(kCardWidth) - 2 * padding;
    const int count = static_cast<int>(buttons_.size());
    const int columns = count == 2 && buttonsFitSideBySide((inner - gap) / 2) ? 2 : 1;
    const QSize cell((inner + gap) / columns, pixels(kButtonHeight) + gap);
    const int withoutText = 3 * padding + count / columns * cell.height() - gap;
    const int wanted = setText(inner), room = height() - 2 * pixels(kScreenMargin) - withoutText;
    const int textHeight = std::min(wanted, room);
    text_.setVerticalScrollBarPolicy(wanted > room ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    card_ = QRect(0, 0, inner + 2 * padding, withoutText + textHeight);
    card_.moveCenter(rect().center());
    text_.setGeometry(card_.left() + padding, card_.top() + padding, inner, textHeight);
    const QPoint first(text_.x(), text_.y() + textHeight + padding);
    for (int index = 0; index < count; ++index) {
        const QPoint place(index % columns * cell.width(), index / columns * cell.height());
        buttons_[index]->setGeometry({first + place, cell - QSize(gap, gap)});
        const int needed = buttons_[index]->sizeHint().width() + gap, has = buttons_[index]->width();
        if (needed > has)
            buttons_[index]->setFont(typeface(QFont::Medium, kButtonSize * zoom * has / needed));
    }
    update();
}

bool AlertCard::buttonsFitSideBySide(int width) const {
    return std::ranges::all_of(buttons_, [&](const QPushButton* button) {
        return button->sizeHint().width() + pixels(kPadding) <= width;
    });
}

int AlertCard::setText(int width) {
    text_.clear();
    QTextCursor cursor(text_.document());
    const auto addParagraph = [&](const std::string& words, QFont::Weight weight, double size) {
        if (words.empty()) return;
        QTextBlockFormat block;
        block.setAlignment(Qt::AlignHCenter);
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
    return static_cast<int>(std::ceil(copy->size().height()));
}

void AlertCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card_, pixels(kCorner), pixels(kCorner));
}

void AlertCard::keyPressEvent(QKeyEvent* event) {
    QScrollBar& scroll = *text_.verticalScrollBar();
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
    const qsizetype count = buttons_.size(), current = buttons_.indexOf(focusWidget());
    buttons_[(current + count + (next ? 1 : -1)) % count]->setFocus();
    return true;
}

}  // namespace quimbly
