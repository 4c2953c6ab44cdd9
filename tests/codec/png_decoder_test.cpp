// PNG pictures: every colour type, bit depth and interlacing to exact pixels; broken and hostile
// files to their messages, without a crash or a huge allocation.

#include "files/codec/png_decoder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "address_limit.h"
#include "bitmap_fixture.h"
#include "png_writer.h"
#include "raster/exceptions.h"

namespace {

const std::string Invalid = "PNG image is not valid";
const std::string TooLarge = "Can't allocate the DIB handle";

TBitmap32 Decode(const std::vector<std::uint8_t>& file) {
    MemorySource source(file);
    return DecodePng(source);
}

std::string FailureDecoding(const std::vector<std::uint8_t>& file) {
    return FailureOf([&] { Decode(file); });
}

// A sample at the bit depth as 8 bits: low depths stretched, 16 bits rounded.
int To8Bits(int sample, int depth) {
    if (depth == 16) return (2 * sample + 257) / 514;
    return sample * 255 / ((1 << depth) - 1);
}

// What the file's pixel (x, y) is as the rules of the format give it.
TColor32 ExpectedPixel(const PngFields& f, int x, int y) {
    const int channels = PngChannels(f.colorType);
    const std::uint16_t* s = &f.samples[(std::size_t(y) * f.width + x) * channels];
    const auto value = [&](int c) { return To8Bits(s[c], f.bitDepth); };
    const bool transparent =
        f.transparentColor &&
        std::equal(f.transparentColor->begin(), f.transparentColor->end(), s, s + channels);
    const int opaque = transparent ? 0 : 255;
    switch (f.colorType) {
        case 0:
            return Color32(value(0), value(0), value(0), opaque);
        case 2:
            return Color32(value(0), value(1), value(2), opaque);
        case 3:
            return f.palette.at(s[0]);
        case 4:
            return Color32(value(0), value(0), value(0), value(1));
        default:
            return Color32(value(0), value(1), value(2), value(3));
    }
}

// Samples from a fixed sequence, each below limit.
std::vector<std::uint16_t> Samples(std::size_t count, std::uint32_t limit, std::uint32_t seed) {
    std::vector<std::uint16_t> samples(count);
    for (std::uint16_t& sample : samples) {
        seed = seed * 1103515245u + 12345u;
        sample = static_cast<std::uint16_t>((seed >> 8) % limit);
    }
    return samples;
}

// 13 x 11, so that every pass of the interlacing has pixels and rows end inside a byte.
PngFields Picture(int colorType, int bitDepth, bool interlaced) {
    PngFields f;
    f.width = 13;
    f.height = 11;
    f.colorType = colorType;
    f.bitDepth = bitDepth;
    f.interlaced = interlaced;
    const std::uint32_t limit = 1u << bitDepth;
    f.samples = Samples(std::size_t(f.width) * f.height * PngChannels(colorType), limit, bitDepth);
    if (colorType == 3) {
        for (const std::uint16_t entry : Samples(4 * limit, 256, 99)) {
            f.palette.push_back(entry * 0x01030507u);
        }
        f.palette.resize(limit);
    }
    return f;
}

void ExpectPixels(const PngFields& f, const TBitmap32& bitmap) {
    ASSERT_EQ(bitmap.Width(), f.width);
    ASSERT_EQ(bitmap.Height(), f.height);
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            ASSERT_EQ(bitmap.Pixel(x, y), ExpectedPixel(f, x, y)) << "at " << x << ", " << y;
        }
    }
}

TEST(PngDecoder, EveryColourTypeAndBitDepthGivesTheStoredPixels) {
    const std::pair<int, std::vector<int>> kinds[] = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    for (const auto& [colorType, depths] : kinds) {
        for (const int depth : depths) {
            for (const bool interlaced : {false, true}) {
                SCOPED_TRACE(testing::Message() << "colour type " << colorType << ", " << depth
                                                << " bits" << (interlaced ? ", interlaced" : ""));
                const PngFields f = Picture(colorType, depth, interlaced);
                ExpectPixels(f, Decode(BuildPngFile(f)));
            }
        }
    }
}

// A transparent colour names raw samples: only pixels equal to it in every channel, at the
// file's own bit depth, lose their alpha.
TEST(PngDecoder, ATransparentColourMakesExactlyItsPixelsTransparent) {
    for (const auto& [colorType, depth] : {std::pair{0, 2}, {0, 16}, {2, 8}, {2, 16}}) {
        SCOPED_TRACE(testing::Message() << "colour type " << colorType << ", " << depth << " bits");
        PngFields f = Picture(colorType, depth, false);
        const int channels = PngChannels(colorType);
        f.transparentColor = std::vector<std::uint16_t>(f.samples.begin() + channels,
                                                        f.samples.begin() + 2 * channels);
        // The same colour once more, and once differing in its last channel alone.
        std::copy_n(f.samples.begin() + channels, channels, f.samples.begin() + 5 * channels);
        std::copy_n(f.samples.begin() + channels, channels, f.samples.begin() + 6 * channels);
        f.samples[7 * channels - 1] ^= 1;
        const TBitmap32 bitmap = Decode(BuildPngFile(f));
        ExpectPixels(f, bitmap);
        EXPECT_EQ(AlphaComponent(bitmap.Pixel(5, 0)), 0);
        EXPECT_EQ(AlphaComponent(bitmap.Pixel(6, 0)), 255);
    }
}

// The rows end with the picture: what follows them (the end chunk included) is not needed.
TEST(PngDecoder, BrokenFilesAreNotValid) {
    const PngFields f = Picture(6, 8, false);
    const std::vector<std::uint8_t> good = BuildPngFile(f);
    const std::vector<PngChunk> chunks = PngChunks(good);
    ASSERT_STREQ(chunks[1].type, "IDAT");
    const std::size_t idat = chunks[1].offset;
    const std::size_t idatData = idat + 8;

    std::vector<std::uint8_t> badChecksum = good;
    badChecksum[idatData + chunks[1].length] ^= 1;
    std::vector<std::uint8_t> badSignature = good;
    badSignature[1] = 'Q';
    std::vector<std::uint8_t> badDepth = good;
    badDepth[8 + 8 + 8] = 4;  // RGBA at 4 bits does not exist
    badDepth = WithPngSize(badDepth, f.width, f.height);
    std::vector<std::uint8_t> noPixels = good;
    noPixels.erase(noPixels.begin() + idat, noPixels.begin() + idat + 12 + chunks[1].length);
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        std::string outcome;
    } cases[] = {
        {"empty", {}, Invalid},
        {"not a PNG", std::vector<std::uint8_t>(300, 'x'), Invalid},
        {"signature only", Truncated(good, 8), Invalid},
        {"cut in the header", Truncated(good, 20), Invalid},
        {"cut in the pixel data", Truncated(good, idatData + chunks[1].length / 2), Invalid},
        {"cut before the checksum of the pixel data", Truncated(good, idatData + chunks[1].length),
         Invalid},
        {"wrong checksum of the pixel data", badChecksum, Invalid},
        {"wrong signature", badSignature, Invalid},
        {"impossible bit depth", badDepth, Invalid},
        {"no pixel data", noPixels, Invalid},
        {"no end chunk", Truncated(good, chunks.back().offset), "no failure"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FailureDecoding(c.file), c.outcome) << c.name;
    }
}

TEST(PngDecoder, APaletteImageWithoutPaletteIsNotValid) {
    std::vector<std::uint8_t> file = BuildPngFile(Picture(3, 8, false));
    for (const PngChunk& chunk : PngChunks(file)) {
        if (std::string(chunk.type) != "PLTE") continue;
        file.erase(file.begin() + chunk.offset, file.begin() + chunk.offset + 12 + chunk.length);
        break;
    }
    EXPECT_EQ(FailureDecoding(file), Invalid);
}

// Declared sizes beyond the limit, and pixels that a file of its length cannot hold, are
// refused before any pixel memory is taken: each within a few MiB of address space.
TEST(PngDecoder, AbsurdSizesAreRefusedWithoutTakingTheirMemory) {
    const std::vector<std::uint8_t> small = BuildPngFile(Picture(6, 8, false));
    const auto report = [&] {
        std::string seen;
        const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{16385, 16384},
                                                                 {1, (1u << 28) + 1},
                                                                 {0x7FFFFFFF, 0x7FFFFFFF},
                                                                 {16384, 16384},
                                                                 {1u << 28, 1}};
        for (const auto& [width, height] : sizes) {
            seen += std::to_string(width) + "x" + std::to_string(height) + ": " +
                    FailureDecoding(WithPngSize(small, width, height)) + "\n";
        }
        return seen;
    };
    const std::string expected = "16385x16384: " + TooLarge + "\n1x268435457: " + TooLarge +
                                 "\n2147483647x2147483647: " + TooLarge +
                                 "\n16384x16384: " + Invalid + "\n268435456x1: " + Invalid + "\n";
    EXPECT_REPORT_UNDER_ADDRESS_LIMIT(16 * MiB, report(), expected);
}

// Decoding takes the picture's memory and little more: no second copy of the picture, and the
// file is read in pieces, not whole.
TEST(PngDecoder, APictureNeedsLittleMoreThanItsOwnMemory) {
    PngFields f;
    f.width = 2048;
    f.height = 2048;
    f.samples.resize(std::size_t(f.width) * f.height * 4);
    for (std::size_t i = 0; i < f.samples.size(); ++i) f.samples[i] = (i / 4 * 7 + i % 4) & 0xFF;
    const std::vector<std::uint8_t> file = BuildPngFile(f);
    const auto report = [&] {
        const TBitmap32 bitmap = Decode(file);
        return std::to_string(bitmap.Width()) + "x" + std::to_string(bitmap.Height()) + ", " +
               std::to_string(bitmap.Pixel(2047, 2047)) + "\n";
    };
    const std::string expected =
        "2048x2048, " + std::to_string(ExpectedPixel(f, 2047, 2047)) + "\n";
    // 16 MiB for the picture, 8 MiB for everything else.
    EXPECT_REPORT_UNDER_ADDRESS_LIMIT(24 * MiB, report(), expected);
}

// A source that fails part way: the failure reaches the caller as it was thrown.
class FailingSource : public ByteSource {
  public:
    FailingSource(std::vector<std::uint8_t> bytes, std::uint64_t failAt)
        : bytes_(std::move(bytes)), memory_(bytes_), failAt_(failAt) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::size_t ReadAt(std::uint64_t offset, void* into, std::size_t count) override {
        if (offset + count > failAt_) throw EReadError();
        return memory_.ReadAt(offset, into, count);
    }

  private:
    std::vector<std::uint8_t> bytes_;
    MemorySource memory_;
    std::uint64_t failAt_;
};

TEST(PngDecoder, AFailingReadIsReportedAsItself) {
    // Larger than one piece of reading, so that the failure comes with the rows under way.
    PngFields f = Picture(6, 8, false);
    f.width = 600;
    f.height = 300;
    f.samples = Samples(std::size_t(f.width) * f.height * 4, 256, 5);
    std::vector<std::uint8_t> file = BuildPngFile(f);
    ASSERT_GT(file.size(), 300'000u);
    for (const std::uint64_t failAt : {std::uint64_t{0}, std::uint64_t{300'000}}) {
        FailingSource source(file, failAt);
        EXPECT_EQ(FailureOf([&] { DecodePng(source); }), "Stream read error") << failAt;
    }
}

}  // namespace
