// The pictures compiled into the program are the committed ones, and the program can read them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdint>

#include "raster/stored_bitmap.h"

namespace {

QByteArray ReadAll(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

TEST(BuiltInResources, HoldTheCommittedBodiesInTheStoredForm) {
    const QDir committed(QFileInfo(QString::fromUtf8(__FILE__)).dir().filePath("../../resources"));
    for (const char* name : {"man.body", "woman.body", "elf-man.body", "elf-woman.body"}) {
        SCOPED_TRACE(name);
        const QByteArray built = ReadAll(QString(":/bodies/") + name);
        ASSERT_FALSE(built.isEmpty()) << "not compiled in";
        EXPECT_EQ(built, ReadAll(committed.filePath(QString("bodies/") + name)));

        TBitmap32 body;
        ReadStoredBitmap({reinterpret_cast<const std::uint8_t*>(built.constData()),
                          static_cast<std::size_t>(built.size())},
                         body);
        EXPECT_EQ(body.Width(), 260);
        EXPECT_EQ(body.Height(), 237);
    }
}

TEST(BuiltInResources, HoldAnOpaque64PixelIcon) {
    const QImage icon(":/icon/quillmere.png");
    ASSERT_FALSE(icon.isNull()) << "not compiled in";
    EXPECT_EQ(icon.size(), QSize(64, 64));
    EXPECT_FALSE(icon.hasAlphaChannel());
}

// An icon enlarged from the 64-pixel one would repeat each of its pixels as a block: the larger
// desktop sizes are drawn at their own size, so their edges fall inside those blocks.
TEST(BuiltInResources, TheLargerDesktopIconsAreDrawnAtTheirSize) {
    const QDir icons(QFileInfo(QString::fromUtf8(__FILE__)).dir().filePath("../../resources/icon"));
    for (const int size : {128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon(icons.filePath(QString("hicolor/%1x%1.png").arg(size)));
        ASSERT_EQ(icon.size(), QSize(size, size));
        const int block = size / 64;
        int mixed = 0;
        for (int top = 0; top < size; top += block) {
            for (int left = 0; left < size; left += block) {
                bool uniform = true;
                for (int y = top; y < top + block; ++y) {
                    for (int x = left; x < left + block; ++x) {
                        uniform = uniform && icon.pixel(x, y) == icon.pixel(left, top);
                    }
                }
                mixed += uniform ? 0 : 1;
            }
        }
        // The figure's outlines alone cross several hundred of the 4,096 blocks.
        EXPECT_GT(mixed, 300);
    }
}

}  // namespace
