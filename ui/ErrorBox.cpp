/*
 * Shows an error in a modal box and returns once it is dismissed.
 */
#include "ErrorBox.h"

#include <QMessageBox>

#include "ApplicationTitle.h"
#include "status.h"

namespace vyxui {

void showErrorBox(QWidget* parent, const QString& message) {
    const QString text = QString::fromStdString(vyx::messageForDisplay(message.toStdString()));
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, parent);
    // Otherwise "<b>" in a message could be rendered as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace vyxui
