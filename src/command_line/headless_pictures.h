#pragma once
// The picture decoders for exports without the window.

#include <memory>

#include "files/codec/item_file_reader.h"

class QGuiApplication;

// The window's icon and TIFF decoders draw with Qt, whose image plugins need an application
// object. Without one already, an application on the offscreen platform, which needs no display,
// is made the first time such a picture is read: bitmap exports never wait for it, nor metafile
// exports, which the metafile reader draws in a process of its own.
class HeadlessPictures {
  public:
    HeadlessPictures();
    ~HeadlessPictures();
    HeadlessPictures(const HeadlessPictures&) = delete;
    HeadlessPictures& operator=(const HeadlessPictures&) = delete;

    const PictureDecoders& Decoders() const { return decoders_; }

  private:
    void StartQt();

    int argc_ = 3;
    char* argv_[4];
    std::unique_ptr<QGuiApplication> application_;
    PictureDecoders decoders_;
};
