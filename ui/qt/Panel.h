// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>

// A panel as the form designs it: its own background and a raised edge one pixel wide,
// white above and left, grey below and right. The edge is drawn on whole device pixels
// inside the panel, so that every side shows at any scale factor (at 1.25 a panel 202
// pixels wide is 252.5 device pixels, and an edge drawn as a line on its last logical pixel
// can fall outside the panel and vanish). The edge colours are fixed, not the theme's.
class Panel : public QFrame {
    Q_OBJECT

public:
    explicit Panel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
