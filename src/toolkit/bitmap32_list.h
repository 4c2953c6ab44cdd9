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

    // Appends a bitmap read from a resource in the stored form (":/bodies/man.body").
    void AddStored(const std::string& resourcePath);
    int Count() const { return static_cast<int>(bitmaps_.size()); }
    const TBitmap32& Bitmap(int index) const { return *bitmaps_.at(index); }

  private:
    std::vector<std::unique_ptr<TBitmap32>> bitmaps_;
};
