#include "toolkit/bitmap32_list.h"

#include <QFile>
#include <cstdint>
#include <span>

#include "raster/exceptions.h"
#include "raster/stored_bitmap.h"

TBitmap32List::TBitmap32List(TForm*) {}

void TBitmap32List::AddStored(const std::string& resourcePath) {
    QFile file(QString::fromStdString(resourcePath));
    if (!file.open(QIODevice::ReadOnly)) {
        throw EFOpenError(resourcePath, file.errorString().toStdString());
    }
    const QByteArray data = file.readAll();
    auto bitmap = std::make_unique<TBitmap32>();
    ReadStoredBitmap(std::span(reinterpret_cast<const std::uint8_t*>(data.constData()),
                               static_cast<std::size_t>(data.size())),
                     *bitmap);
    bitmaps_.push_back(std::move(bitmap));
}
