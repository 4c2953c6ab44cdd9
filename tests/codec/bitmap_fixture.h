#pragma once
// Bitmap files built in code, field by field, for the cases a test needs.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "raster/color32.h"

struct BitmapFields {
    std::uint32_t headerSize = 40;  // 12 writes the core header
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::optional<std::uint32_t> colorsUsed;   // default: the palette's length
    std::vector<std::uint32_t> masks;          // after a 40-byte header, or inside a larger one
    std::vector<TColor32> palette;             // stored as blue, green, red (and a zero byte)
    std::vector<std::uint8_t> pixels;          // as they lie in the file
    std::optional<std::uint32_t> pixelOffset;  // default: right after the palette
};

// The common fields; the others at their defaults.
BitmapFields MakeFields(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                        std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(8, 0));

std::vector<std::uint8_t> BuildBitmapFile(const BitmapFields& fields);

// 64 bytes of run-length data that declare the largest picture accepted, 32,768 x 8,192 pixels
// (1 GiB), all but its first pixel left black.
std::vector<std::uint8_t> LargestRunLengthFile();

// The whole file is the fields's, cut to length bytes.
std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t length);

// A folder of its own for each test, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::string> Names() const;

  private:
    std::string path_;
};

std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName);

// A folder nobody may add files to or remove them from while this lives, though its files stay
// writable: immutable where the process is root (whom permission bits do not stop), else
// without write permission. Made() is false where that cannot be done here.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(std::string path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool Made() const { return made_; }

  private:
    std::string path_;
    bool made_ = false;
};

// A private $XDG_DATA_HOME, and so a private trash, while this lives.
class PrivateDataHome {
  public:
    PrivateDataHome();
    ~PrivateDataHome();
    PrivateDataHome(const PrivateDataHome&) = delete;
    PrivateDataHome& operator=(const PrivateDataHome&) = delete;

    const std::string& Path() const { return folder_.Path(); }
    std::string Trash() const { return folder_.Path() + "/Trash"; }
    // The names under the trash's files/ and info/ folders.
    std::vector<std::string> TrashedFiles() const;
    std::vector<std::string> TrashInfos() const;

  private:
    TempFolder folder_;
    std::optional<std::string> previous_;
};

// The message of the Exception that action throws; "no failure" when it throws none.
template <class Action>
std::string FailureOf(Action action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no failure";
}

class TBitmap32;

// Decodes a "BM" file held in memory.
TBitmap32 DecodeBytes(const std::vector<std::uint8_t>& file);

// Every pixel, rows from the top.
std::vector<TColor32> PixelsOf(const TBitmap32& bitmap);
