// SPDX-License-Identifier: MIT
#include "Panel.h"

#include <QPainter>
#include <cmath>

namespace {
const QColor kHighlight(255, 255, 255);
const QColor kShadow(159, 159, 159);
}  // namespace

Panel::Panel(QWidget* parent) : QFrame(parent) {}

void Panel::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    // Drawn in device pixels: the panel covers the whole device pixels inside its logical
    // rectangle, and each edge takes the whole device pixels of one logical pixel, at least one.
    const qreal scale = devicePixelRatioF();
    painter.scale(1 / scale, 1 / scale);
    const int width = static_cast<int>(std::floor(this->width() * scale));
    const int height = static_cast<int>(std::floor(this->height() * scale));
    const int edge = std::max(1, static_cast<int>(std::floor(scale)));
    painter.fillRect(0, 0, width, edge, kHighlight);
    painter.fillRect(0, 0, edge, height, kHighlight);
    painter.fillRect(0, height - edge, width, edge, kShadow);
    painter.fillRect(width - edge, 0, edge, height, kShadow);
}
