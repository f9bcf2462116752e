#pragma once

#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>

#include "engine/device/dialogs.h"

namespace quimbly {

/// One alert: a white card on a backdrop that dims, and takes all input from, what lies beneath.
class AlertCard final : public QWidget {
public:
    AlertCard(QWidget& window, Alert alert, const AlertHandler& pressed);

    /// Covers `screen`, with `zoom` pixels to a content unit.
    void layOut(QRect screen, double zoom);
    void takeKeys() { focus(buttons_.front()); }

private:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    /// Returns the height that the text needs at this width.
    int setText(int width);
    bool buttonsFitSideBySide(int width) const;
    /// Shows `label` on `button` within its width.
    void fitLabel(QPushButton& button, const std::string& label, int gap) const;
    void focus(QPushButton* button);
    int pixels(double units) const { return qRound(units * zoom_); }

    const Alert alert_;
    QTextEdit text_{this};
    /// Scrolls when there are more buttons than the screen has room for.
    QScrollArea buttonArea_{this};
    QWidget* buttonBox_ = new QWidget;
    QList<QPushButton*> buttons_;
    QRect card_;
    double zoom_ = 1;
};

}  // namespace quimbly
