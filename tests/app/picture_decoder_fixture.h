#pragma once
// Pictures built byte by byte for the decoder tests and benchmarks: metafiles holding a red
// rectangle on nothing, and icons and TIFF images written by Qt.

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cstdint>
#include <vector>

namespace picture_fixture {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& bytes, int value) {
    bytes.push_back(value & 0xFF);
    bytes.push_back((value >> 8) & 0xFF);
}

inline void Put32(Bytes& bytes, std::uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

inline Bytes Written(const QImage& image, const char* format, int compression = 0) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setCompression(compression);
    writer.write(image);
    return Bytes(data.begin(), data.end());
}

// A white TIFF image side pixels square in a few kilobytes: one bit a pixel, compressed. Drawn
// onto white it takes 4 bytes a pixel (256 MiB at 8,192).
inline Bytes LargeTiff(int side) {
    QImage image(side, side, QImage::Format_Mono);
    image.fill(1);
    return Written(image, "tiff", 1);
}

// A placeable metafile of size x size units at the given units per inch: a rectangle filled red,
// with no outline, over the middle half, on nothing.
inline Bytes PlaceableWmf(int size, int unitsPerInch) {
    Bytes records;
    auto record = [&](std::uint32_t words, int function) {
        Put32(records, words);
        Put16(records, function);
    };
    record(5, 0x020B);  // window origin y, x
    Put16(records, 0);
    Put16(records, 0);
    record(5, 0x020C);  // window extent y, x
    Put16(records, size);
    Put16(records, size);
    record(7, 0x02FC);  // solid brush, red
    Put16(records, 0);
    Put32(records, 0x0000FF);
    Put16(records, 0);
    record(4, 0x012D);  // select object 0
    Put16(records, 0);
    record(8, 0x02FA);  // null pen
    Put16(records, 5);
    Put32(records, 0);
    Put32(records, 0);
    record(4, 0x012D);  // select object 1
    Put16(records, 1);
    record(7, 0x041B);  // rectangle: bottom, right, top, left
    Put16(records, size * 3 / 4);
    Put16(records, size * 3 / 4);
    Put16(records, size / 4);
    Put16(records, size / 4);
    record(3, 0);  // end

    Bytes file;
    Put32(file, 0x9AC6CDD7);
    for (int field : {0, 0, 0, size, size, unitsPerInch}) Put16(file, field);
    Put32(file, 0);
    std::uint16_t checksum = 0;
    for (int i = 0; i < 20; i += 2) checksum ^= file[i] | file[i + 1] << 8;
    Put16(file, checksum);
    for (int field : {1, 9, 0x0300}) Put16(file, field);
    Put32(file, (18 + records.size()) / 2);
    Put16(file, 2);
    Put32(file, 8);
    Put16(file, 0);
    file.insert(file.end(), records.begin(), records.end());
    return file;
}

// An enhanced metafile 16 pixels square (frame 0-423 hundredths of a millimetre at 96 dpi):
// a rectangle filled red from (4, 4) to (12, 12), on nothing.
inline Bytes Emf(std::int32_t frameSide = 423) {
    Bytes records;
    std::uint32_t count = 1;
    auto record = [&](std::uint32_t type, std::uint32_t size) {
        Put32(records, type);
        Put32(records, size);
        ++count;
    };
    record(39, 24);  // brush 1: solid red
    for (std::uint32_t field : {1u, 0u, 0x0000FFu, 0u}) Put32(records, field);
    record(37, 12);  // select brush 1
    Put32(records, 1);
    record(37, 12);  // select the null pen
    Put32(records, 0x80000008);
    record(43, 24);  // rectangle
    for (std::uint32_t field : {4u, 4u, 12u, 12u}) Put32(records, field);
    record(14, 20);  // end
    for (std::uint32_t field : {0u, 16u, 20u}) Put32(records, field);

    Bytes file;
    for (std::uint32_t field : {1u, 88u, 0u, 0u, 16u, 16u, 0u, 0u}) Put32(file, field);
    Put32(file, frameSide);
    Put32(file, frameSide);
    Put32(file, 0x464D4520);
    Put32(file, 0x10000);
    Put32(file, 88 + records.size());
    Put32(file, count);
    Put16(file, 2);
    Put16(file, 0);
    for (std::uint32_t field : {0u, 0u, 0u, 1920u, 1080u, 508u, 286u}) Put32(file, field);
    file.insert(file.end(), records.begin(), records.end());
    return file;
}

// An enhanced metafile of about side pixels square (at 96 pixels an inch).
inline Bytes LargeEmf(int side) {
    return Emf(side * 2540 / 96);
}

}  // namespace picture_fixture
