#pragma once
// The program's own PNG pictures (its icon, the style's pictures), read with the PNG decoder that
// reads the item files. Qt's reader would first ask every picture plugin whether it reads PNG,
// which scans the plugin folder before the first frame.

#include <QImage>
#include <QString>

// The picture in the file or resource, or a null image when it cannot be read.
QImage ReadPngPicture(const QString& fileName);
