#pragma once

#include <QPushButton>
#include <QTextEdit>

#include "engine/device/dialogs.h"

namespace quimbly {

/// One alert: a white card on a backdrop that dims, and takes all input from, what lies beneath.
class AlertCard final : public QWidget {
public:
    AlertCard(QWidget& window, Alert alert, const AlertHandler& pressed);

    /// Covers `screen`, with `zoom` pixels to a content unit.
    void layOut(QRect screen, double zoom);
    void takeKeys() { buttons_.front()->setFocus(); }

private:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    /// Returns the height that the text needs at this width.
    int setText(int width);
    bool buttonsFitSideBySide(int width) const;
    int pixels(double units) const { return qRound(units * zoom_); }

    const Alert alert_;
    QTextEdit text_{this};
    QList<QPushButton*> buttons_;
    QRect card_;
    double zoom_ = 1;
};

}  // namespace quimbly
