// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vyxui {

// Shows a failure the way the program shows every failure: a modal box with the error icon,
// one OK button, the application title as its caption and `message` as its text, with "."
// appended by the usual rule. Returns when the user has closed it.
void showErrorBox(QWidget* parent, const QString& message);

// Shows what a run that went through wants the user to know: as the error box, with the
// warning icon and one line each.
void showWarningBox(QWidget* parent, const QStringList& lines);

// The warning box after a run of one word list, with «Просмотр…» beside OK: true when the
// user chose to look at the list in the preview window.
bool showWarningBoxWithPreview(QWidget* parent, const QStringList& lines);

}  // namespace vyxui
