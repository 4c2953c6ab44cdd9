/*
 * Keeps the resource paths and reads each bitmap's stored form the first time it is asked for,
 * caching it in its entry. Later calls return the cached bitmap.
 */
#include "toolkit/bitmap32_list.h"

#include <QFile>
#include <cstdint>
#include <span>

#include "raster/exceptions.h"
#include "raster/stored_bitmap.h"

TBitmap32List::TBitmap32List(TForm*) {}

void TBitmap32List::AddStored(const std::string& resourcePath) {
    // Only existence is checked here; an unreadable or malformed resource surfaces at the first
    // Bitmap call.
    if (!QFile::exists(QString::fromStdString(resourcePath))) {
        throw EFOpenError(resourcePath, "No such resource");
    }
    entries_.push_back({resourcePath, nullptr});
}

const TBitmap32& TBitmap32List::Bitmap(int index) const {
    // at throws std::out_of_range for an index outside the list.
    Entry& entry = entries_.at(index);
    if (entry.bitmap) return *entry.bitmap;
    QFile file(QString::fromStdString(entry.resourcePath));
    if (!file.open(QIODevice::ReadOnly)) {
        throw EFOpenError(entry.resourcePath, file.errorString().toStdString());
    }
    const QByteArray data = file.readAll();
    auto bitmap = std::make_unique<TBitmap32>();
    ReadStoredBitmap(std::span(reinterpret_cast<const std::uint8_t*>(data.constData()),
                               static_cast<std::size_t>(data.size())),
                     *bitmap);
    // The entry is filled only after ReadStoredBitmap succeeds, so a failed read leaves it empty
    // and the next call reads again.
    entry.bitmap = std::move(bitmap);
    return *entry.bitmap;
}
