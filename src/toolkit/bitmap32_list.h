#pragma once
// A non-visual list of bitmaps kept with the window, read from their stored form.

#include <memory>
#include <string>
#include <vector>

#include "raster/bitmap32.h"
#include "toolkit/component.h"

class TForm;

class TBitmap32List : public TObject {
  public:
    explicit TBitmap32List(TForm* owner);

    // Appends a bitmap stored in a resource (":/bodies/man.body"). It is read when first asked
    // for, so that start-up reads only the bitmaps the first frame shows.
    void AddStored(const std::string& resourcePath);
    int Count() const { return static_cast<int>(entries_.size()); }
    const TBitmap32& Bitmap(int index) const;

  private:
    struct Entry {
        std::string resourcePath;
        std::unique_ptr<TBitmap32> bitmap;  // empty until first asked for
    };
    mutable std::vector<Entry> entries_;
};
