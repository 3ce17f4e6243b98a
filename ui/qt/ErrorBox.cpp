// SPDX-License-Identifier: MIT
#include "ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "ApplicationTitle.h"
#include "vyx/status.h"

namespace vyxui {

namespace {

// Returns whether «Просмотр…» closed it, where `preview` offers it.
bool showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, bool preview = false) {
    const QString title = QString::fromStdString(
        applicationTitle(QCoreApplication::applicationFilePath().toStdString()));
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    // Without this, Qt guesses the format, and a file name holding something like "<b>" could be
    // drawn as markup instead of shown as it is.
    box.setTextFormat(Qt::PlainText);
    // Stays null without `preview`, so the result below is then false whichever button closed the
    // box.
    QPushButton* look =
        preview ? box.addButton(QStringLiteral("Просмотр…"), QMessageBox::ActionRole) : nullptr;
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // The clicked button is known only once exec() has returned; OK gives false.
    return look != nullptr && box.clickedButton() == look;
}

}  // namespace

void showErrorBox(QWidget* parent, const QString& message) {
    // Only error text goes through messageForDisplay(); the two warning functions show their lines
    // as given.
    showBox(parent, QMessageBox::Critical,
            QString::fromStdString(vyx::messageForDisplay(message.toStdString())));
}

void showWarningBox(QWidget* parent, const QStringList& lines) {
    // The lines "a" and "b" become one text, "a\nb", which plain text format shows on two lines.
    showBox(parent, QMessageBox::Warning, lines.join(QLatin1Char('\n')));
}

bool showWarningBoxWithPreview(QWidget* parent, const QStringList& lines) {
    return showBox(parent, QMessageBox::Warning, lines.join(QLatin1Char('\n')), true);
}

}  // namespace vyxui
