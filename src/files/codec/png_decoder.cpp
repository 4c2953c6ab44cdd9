#include "files/codec/png_decoder.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "files/codec/picture_size.h"
#include "raster/exceptions.h"

static_assert(std::endian::native == std::endian::little,
              "rows are decoded as blue, green, red, alpha straight into the bitmap's pixels");

// libpng reports failures by longjmp, which must never cross a frame with objects to destroy.
// So every libpng call that can fail runs in a small frame of plain data (ReadHeader, ReadRows)
// that holds the setjmp; the objects with destructors live in DecodePng, above those frames, and
// the callbacks that libpng calls hold none at the point where they hand it a failure.

namespace {

[[noreturn]] void ThrowInvalidPng() {
    throw EInvalidGraphic("PNG image is not valid");
}

// The file's bytes for libpng, read from the source in large pieces; and what went wrong below
// libpng, so that the failure is reported as what it was.
class PngInput {
  public:
    explicit PngInput(ByteSource& source) : source_(source), buffer_(BufferSize) {}

    // Copies count bytes into `into`; false where the file ends first or reading it failed.
    bool Read(std::uint8_t* into, std::size_t count) noexcept {
        try {
            while (count > 0) {
                if (used_ == held_ && !Refill()) return false;
                const std::size_t n = std::min(count, held_ - used_);
                std::memcpy(into, buffer_.data() + used_, n);
                used_ += n;
                into += n;
                count -= n;
            }
            return true;
        } catch (...) {
            readFailure = std::current_exception();
            return false;
        }
    }

    std::exception_ptr readFailure;
    bool outOfMemory = false;

  private:
    static constexpr std::size_t BufferSize = std::size_t{256} << 10;

    bool Refill() {
        bufferOffset_ += held_;
        held_ = source_.ReadAt(bufferOffset_, buffer_.data(), buffer_.size());
        used_ = 0;
        return held_ > 0;
    }

    ByteSource& source_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t bufferOffset_ = 0;  // the file offset of buffer_[0]
    std::size_t held_ = 0;
    std::size_t used_ = 0;
};

// libpng's callbacks, called from its C frames: none may throw.
void ReadBytes(png_structp png, png_bytep into, std::size_t count) noexcept {
    if (!static_cast<PngInput*>(png_get_io_ptr(png))->Read(into, count)) {
        png_error(png, "read");
    }
}

[[noreturn]] void OnError(png_structp png, png_const_charp) noexcept {
    png_longjmp(png, 1);
}

// Warnings are about what was left aside (a bad ancillary chunk): the picture is still whole.
void OnWarning(png_structp, png_const_charp) noexcept {}

png_voidp Allocate(png_structp png, png_alloc_size_t size) noexcept {
    void* memory = std::malloc(size);
    if (memory == nullptr) static_cast<PngInput*>(png_get_mem_ptr(png))->outOfMemory = true;
    return memory;
}

void Release(png_structp, png_voidp memory) noexcept {
    std::free(memory);
}

struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
};

// C-style frame: the signature and the chunks up to the pixel data. False on any failure.
bool ReadHeader(png_structp png, png_infop info, PngInput* input, PngHeader* header) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_read_fn(png, input, ReadBytes);
    // The size is checked against the program's own limit, which a side may reach.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Only the chunks that make the pixels are read: text, profiles and the like are skipped
    // unread, so they cannot cost memory.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    int interlace = 0;
    png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth, &header->colorType,
                 &interlace, nullptr, nullptr);
    return true;
}

// libpng's transforms to 8-bit blue, green, red, alpha: palettes, grey and low bit depths
// expanded, a transparent colour made alpha 0, 16-bit channels rounded, opaque alpha added.
void SetTransforms(png_structp png, png_infop info, const PngHeader& header) {
    png_set_expand(png);
    const bool transparentColor = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (header.bitDepth == 16) png_set_scale_16(png);
    if ((header.colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if ((header.colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparentColor) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
}

// C-style frame: every row, every pass, decoded straight into pixels (width x height, rows from
// the top). False on any failure.
bool ReadRows(png_structp png, png_infop info, const PngHeader* header, TColor32* pixels) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    SetTransforms(png, info, *header);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{header->width} * sizeof(TColor32)) {
        png_error(png, "unexpected row layout");
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < header->height; ++y) {
            auto* row = pixels + std::size_t{y} * header->width;
            png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
        }
    }
    return true;
}

// The libpng read state, released however the decoding ends.
class PngReader {
  public:
    explicit PngReader(PngInput& input) {
        png_ = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning, &input,
                                        Allocate, Release);
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
        if (info_ == nullptr) {
            png_destroy_read_struct(&png_, nullptr, nullptr);
            throw EOutOfResources();
        }
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

  private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// Deflate makes at most 1,032 bytes of one (a 258-byte match coded in two bits), so pixels that
// could not have fit in the file mean a broken file, found before their memory is taken.
bool PixelsFitInFile(const PngHeader& header, std::uint64_t fileSize) {
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
    const std::uint64_t bits = std::uint64_t{header.width} * header.height *
                               channels[std::clamp(header.colorType, 0, 6)] * header.bitDepth;
    return bits / 8 <= fileSize * 1032;
}

// The failure where libpng stopped: what reading the source threw, memory, or the content.
[[noreturn]] void ThrowFailure(const PngInput& input) {
    if (input.readFailure) std::rethrow_exception(input.readFailure);
    if (input.outOfMemory) throw EOutOfResources();
    ThrowInvalidPng();
}

}  // namespace

TBitmap32 DecodePng(ByteSource& source) {
    PngInput input(source);
    PngReader reader(input);
    PngHeader header;
    if (!ReadHeader(reader.Png(), reader.Info(), &input, &header)) ThrowFailure(input);
    CheckPictureSize(header.width, header.height);
    if (!PixelsFitInFile(header, source.Size())) ThrowInvalidPng();

    TBitmap32 bitmap;
    bitmap.SetSizeForOverwrite(static_cast<int>(header.width), static_cast<int>(header.height));
    if (!ReadRows(reader.Png(), reader.Info(), &header, bitmap.Bits())) ThrowFailure(input);
    return bitmap;
}
