#pragma once
// How the picture dialogs read the file under selection for their picture panel. The form
// hands them its reader, so that the toolkit knows no file formats of its own.

#include <functional>
#include <string>

#include "raster/bitmap32.h"

// The picture in fileName; throws (any std::exception) for what is no readable picture.
using PictureReader = std::function<TBitmap32(const std::string& fileName)>;
