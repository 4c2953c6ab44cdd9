#include "command_line/headless_pictures.h"

#include <QGuiApplication>
#include <cstdio>

#include "pictures/picture_decoders.h"

HeadlessPictures::HeadlessPictures()
    : argv_{const_cast<char*>("quillmere"), const_cast<char*>("-platform"),
            const_cast<char*>("offscreen"), nullptr} {
    const auto afterStart = [this](PictureDecoder decoder) -> PictureDecoder {
        return [this, decoder = std::move(decoder)](std::span<const std::uint8_t> content,
                                                    TBitmap32& into) {
            StartQt();
            decoder(content, into);
        };
    };
    const PictureDecoders qt = QtPictureDecoders();
    decoders_ = {afterStart(qt.Icon), qt.Metafile, afterStart(qt.Tiff)};
}

HeadlessPictures::~HeadlessPictures() = default;

void HeadlessPictures::StartQt() {
    if (QCoreApplication::instance() != nullptr) return;
    // Qt's own remarks (a missing runtime folder, say) are not the command's to print: its
    // failures reach the user as their messages. Only Qt's errors go through.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        }
    });
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
}
