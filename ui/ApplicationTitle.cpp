/*
 * Builds a title by cutting and recasing the path's file name.
 */
#include "ApplicationTitle.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vyxui {

QString applicationTitle(const QString& executablePath) {
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name.truncate(dot);
    }
    // A path ending in a slash, or a name such as ".tool", leaves nothing to capitalise.
    if (name.isEmpty()) {
        return name;
    }
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString applicationTitle() {
    return applicationTitle(QCoreApplication::applicationFilePath());
}

}  // namespace vyxui
