/*
 * Finds the examples folder from the program's own folder, with "/../" collapsed.
 */
#include "app/examples_folder.h"

#include <QCoreApplication>
#include <QDir>

std::string ExamplesFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/quillmere/examples")
        .toStdString();
}
