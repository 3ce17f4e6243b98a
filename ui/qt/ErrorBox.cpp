// SPDX-License-Identifier: MIT
#include "ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "ApplicationTitle.h"
#include "vyx/status.h"

namespace vyxui {

namespace {

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    const QString title = QString::fromStdString(
        applicationTitle(QCoreApplication::applicationFilePath().toStdString()));
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void showErrorBox(QWidget* parent, const QString& message) {
    showBox(parent, QMessageBox::Critical,
            QString::fromStdString(vyx::messageForDisplay(message.toStdString())));
}

void showWarningBox(QWidget* parent, const QStringList& lines) {
    showBox(parent, QMessageBox::Warning, lines.join(QLatin1Char('\n')));
}

}  // namespace vyxui
