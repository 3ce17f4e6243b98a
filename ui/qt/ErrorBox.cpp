// SPDX-License-Identifier: MIT
#include "ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "ApplicationTitle.h"
#include "vyx/status.h"

namespace vyxui {

void showErrorBox(QWidget* parent, const QString& message) {
    const QString text = QString::fromStdString(vyx::messageForDisplay(message.toStdString()));
    const QString title = QString::fromStdString(
        applicationTitle(QCoreApplication::applicationFilePath().toStdString()));
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace vyxui
