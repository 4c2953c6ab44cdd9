/*
 * Builds bitmap files in memory from a BitmapFields description and supplies the file-system and
 * environment helpers the codec tests share. MakeFields fills the common fields, InfoHeader writes
 * the header for the chosen size, and BuildBitmapFile adds masks, palette, the 14-byte file header
 * and the pixels at the chosen offset, so any field can carry a value a normal writer would not
 * produce. TempFolder, ReadOnlyFolder and PrivateDataHome each undo their change in their
 * destructor, while DecodeBytes and PixelsOf feed a built file to the decoder and flatten the
 * result.
 */
#include "bitmap_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include "files/codec/bitmap_decoder.h"

namespace {

// Little-endian, as every field of the format is: 0x1234 goes out as 0x34, 0x12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The names in a folder, sorted; none for a folder that is not there.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code missing;
    // The error_code overload leaves the iterator at its end instead of throwing when the folder
    // is missing; sorting makes the result independent of the order the file system lists entries
    // in.
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> InfoHeader(const BitmapFields& s) {
    std::vector<std::uint8_t> info;
    Put32(info, s.headerSize);
    // Size 12 selects the core layout with 16-bit width and height, so a width of 70000 would keep
    // only its low 16 bits.
    if (s.headerSize == 12) {
        Put16(info, static_cast<std::uint16_t>(s.width));
        Put16(info, static_cast<std::uint16_t>(s.height));
        Put16(info, s.planes);
        Put16(info, s.bitCount);
        return info;
    }
    // Negative sizes go out in two's complement: a height of -2 is stored as 0xFFFFFFFE, marking a
    // top-down picture.
    Put32(info, static_cast<std::uint32_t>(s.width));
    Put32(info, static_cast<std::uint32_t>(s.height));
    Put16(info, s.planes);
    Put16(info, s.bitCount);
    Put32(info, s.compression);
    Put32(info, 0);  // size of the pixels: readers must not need it
    // 2835 pixels per metre in both directions.
    Put32(info, 2835);
    Put32(info, 2835);
    // Without colorsUsed the palette's own length is written, so an empty palette writes 0.
    Put32(info, s.colorsUsed.value_or(static_cast<std::uint32_t>(s.palette.size())));
    Put32(info, 0);
    // Masks go inside the header only when it is larger than 40 bytes; at exactly 40,
    // BuildBitmapFile writes them after it.
    if (s.headerSize > 40) {
        for (std::uint32_t m : s.masks) Put32(info, m);
    }
    // Pads with zeros up to headerSize or cuts back to it: 66 leaves 26 zero bytes after the 40,
    // and 16 keeps only size, width, height, planes and bit count.
    info.resize(s.headerSize, 0);
    return info;
}

}  // namespace

BitmapFields MakeFields(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                        std::vector<std::uint8_t> pixels) {
    BitmapFields s;
    s.width = width;
    s.height = height;
    s.bitCount = bitCount;
    s.pixels = std::move(pixels);
    return s;
}

std::vector<std::uint8_t> BuildBitmapFile(const BitmapFields& s) {
    std::vector<std::uint8_t> body = InfoHeader(s);
    if (s.headerSize == 40) {
        for (std::uint32_t m : s.masks) Put32(body, m);
    }
    for (TColor32 c : s.palette) {
        body.push_back(BlueComponent(c));
        body.push_back(GreenComponent(c));
        body.push_back(RedComponent(c));
        if (s.headerSize != 12) body.push_back(0);
    }
    // Default: the 14-byte file header plus everything written so far, e.g. 14 + 40 + 8 = 62 for a
    // two-colour palette.
    const std::uint32_t offset = s.pixelOffset.value_or(14 + body.size());
    std::vector<std::uint8_t> file = {'B', 'M'};
    // Counts header, body and pixels, but not any gap before a later pixelOffset.
    Put32(file, 14 + body.size() + s.pixels.size());
    Put32(file, 0);
    Put32(file, offset);
    file.insert(file.end(), body.begin(), body.end());
    // resize pads with zeros up to the offset or drops whatever was written past it.
    file.resize(offset, 0);  // pixels may also begin inside the palette
    file.insert(file.end(), s.pixels.begin(), s.pixels.end());
    return file;
}

std::vector<std::uint8_t> LargestRunLengthFile() {
    // Two bytes of RLE8 commands paint one green pixel and stop without an end-of-bitmap marker;
    // with the 8-byte palette the file is 14 + 40 + 8 + 2 = 64 bytes.
    BitmapFields fields = MakeFields(32768, 8192, 8, {1, 1});
    fields.compression = 1;
    fields.palette = {Color32(255, 0, 0), Color32(0, 255, 0)};
    return BuildBitmapFile(fields);
}

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t length) {
    // A length beyond the file leaves it whole.
    bytes.resize(std::min(length, bytes.size()));
    return bytes;
}

TempFolder::TempFolder() {
    // mkdtemp replaces the Xs in place, so it needs the string's writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "codec-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name,
                              const std::vector<std::uint8_t>& bytes) const {
    const std::string fileName = path_ + "/" + name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its name is returned.
    std::ofstream(fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return fileName;
}

std::vector<std::string> TempFolder::Names() const {
    return NamesIn(path_);
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    // Reads raw bytes, whitespace included; a file that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ReadOnlyFolder::ReadOnlyFolder(std::string path) : path_(std::move(path)) {
    // made_ is true only when chattr exits with 0 or chmod succeeds; otherwise the destructor
    // changes nothing.
    made_ = geteuid() == 0 ? std::system(("chattr +i '" + path_ + "' 2>/dev/null").c_str()) == 0
                           : chmod(path_.c_str(), 0555) == 0;
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (!made_) return;
    // Ends with mode 0755 whatever the folder's mode was before.
    if (geteuid() == 0) std::system(("chattr -i '" + path_ + "' 2>/dev/null").c_str());
    chmod(path_.c_str(), 0755);
}

PrivateDataHome::PrivateDataHome() {
    // folder_ is built before this body runs, so its path exists when it becomes XDG_DATA_HOME;
    // any earlier value is kept for the destructor.
    if (const char* previous = std::getenv("XDG_DATA_HOME")) previous_ = previous;
    setenv("XDG_DATA_HOME", folder_.Path().c_str(), 1);
}

PrivateDataHome::~PrivateDataHome() {
    // The body runs before folder_ is removed, so the variable is restored, or unset when there
    // was none, while the folder still exists.
    if (previous_) {
        setenv("XDG_DATA_HOME", previous_->c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

std::vector<std::string> PrivateDataHome::TrashedFiles() const {
    // Empty until something creates the trash, since NamesIn gives no names for a missing folder.
    return NamesIn(Trash() + "/files");
}

std::vector<std::string> PrivateDataHome::TrashInfos() const {
    return NamesIn(Trash() + "/info");
}

TBitmap32 DecodeBytes(const std::vector<std::uint8_t>& file) {
    // Decodes straight from the bytes in memory, with no file on disk.
    MemorySource source(file);
    return DecodeBitmap(source);
}

std::vector<TColor32> PixelsOf(const TBitmap32& bitmap) {
    // Bits() is read as PixelCount() contiguous pixels.
    return {bitmap.Bits(), bitmap.Bits() + bitmap.PixelCount()};
}
