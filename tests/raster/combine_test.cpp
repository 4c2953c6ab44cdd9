#include "raster/combine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "raster/blend_vector.h"

namespace {

// The blend rule written out case by case, one channel at a time.
TColor32 ReferenceBlend(TColor32 s, TColor32 d, unsigned m) {
    const unsigned a = s >> 24;
    unsigned e;
    if (m == 0) return d;
    if (m == 255) {
        if (a == 0) return d;
        if (a == 255) return s;
        e = a;
    } else {
        e = ((a + 1) * m) / 256;
        if (e == 0) return d;
    }
    TColor32 result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        result |= ((e * sc + (256 - e) * dc + 128) / 256) << shift;
    }
    return result;
}

TEST(Blend, DocumentedExamples) {
    struct Case {
        TColor32 source, destination;
        std::uint8_t master;
        TColor32 expected;
    };
    const Case cases[] = {
        {0xFFFFFFFF, 0xFF000000, 128, 0xFF808080},  // white over black at 128
        {0xFFFFFFFF, 0xFF000000, 254, 0xFFFDFDFD},  // ... and 253 at 254
        {0xFF000000, 0xFFFFFFFF, 64, 0xFFBFBFBF},   // black over white at 64: 191
        {0xFF123456, 0xFFABCDEF, 255, 0xFF123456},  // opaque at full master: copied
        {0x00123456, 0xFFABCDEF, 255, 0xFFABCDEF},  // alpha 0: untouched
        {0x00FFFFFF, 0xFF000000, 254, 0xFF000000},  // E = 0 at M < 255
        {0x80FFFFFF, 0xFF000000, 255, 0xC0808080},  // half alpha: alpha channel blends too
        {0xFFFFFFFF, 0xFF000000, 0, 0xFF000000},    // master 0 draws nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlendPixel(c.source, c.destination, c.master), c.expected)
            << std::hex << c.source << " over " << c.destination << " M=" << std::dec
            << int(c.master);
        TColor32 d = c.destination;
        BlendLine(&c.source, &d, 1, c.master);
        EXPECT_EQ(d, c.expected);
    }
}

// Every (A, S channel, D channel) at masters around the rule's edges, through the row form and
// through each compilation of the vector rows this processor runs. Each pixel carries three of
// the 65,536 (S, D) pairs, one per colour channel; the rows start at varying offsets and end
// short, so vector heads and tails are covered.
TEST(Blend, RowEqualsRuleExhaustively) {
    constexpr int Pairs = 65536, Count = (Pairs + 2) / 3, Pad = 8;
    std::vector<TColor32> source(Count + 2 * Pad), destination(Count + 2 * Pad), expected, out;
    std::vector<BlendVariant> variants = BlendVariants();
    variants.insert(variants.begin(), {"BlendLine", BlendLine});
    for (unsigned m : {0u, 1u, 127u, 128u, 254u, 255u}) {
        for (unsigned a = 0; a < 256; ++a) {
            for (unsigned i = 0; i < Count; ++i) {
                TColor32 s = a << 24, d = (a * 7 + i) % 256 << 24;
                for (unsigned channel = 0; channel < 3; ++channel) {
                    const unsigned pair = (i + channel * Count) % Pairs;
                    s |= (pair >> 8) << (8 * channel);
                    d |= (pair & 0xFF) << (8 * channel);
                }
                source[Pad + i] = s;
                destination[Pad + i] = d;
            }
            const int first = Pad - static_cast<int>(a % 3);
            const int count = Count + static_cast<int>(a % 8);
            expected = destination;
            for (int i = first; i < first + count; ++i) {
                expected[i] = ReferenceBlend(source[i], destination[i], m);
            }
            for (const BlendVariant& variant : variants) {
                if (m == 0 && variant.Blend != BlendLine) continue;  // the vectors take 1-255
                out = destination;
                variant.Blend(source.data() + first, out.data() + first, count,
                              static_cast<std::uint8_t>(m));
                // A bare comparison first: gtest's per call cost adds up over millions.
                if (out == expected) continue;
                const auto at = std::mismatch(out.begin(), out.end(), expected.begin()).first;
                const std::size_t i = at - out.begin();
                FAIL() << variant.Name << " M=" << m << " at " << i << std::hex
                       << " S=" << source[i] << " D=" << destination[i] << ": " << out[i] << " not "
                       << expected[i];
            }
        }
    }
}

// Every row length up to a few groups at every start within a group: the short rows and the
// tails that a group's width does not divide.
TEST(Blend, ShortRowsAndTails) {
    std::mt19937 random(5);
    std::vector<TColor32> source(48), destination(48);
    for (std::size_t i = 0; i < source.size(); ++i) {
        // Every alpha class: keyed, opaque and in between, in runs and alone.
        const TColor32 alpha = std::array<TColor32, 4>{
            0, 255, 128, static_cast<TColor32>(random() % 256)}[random() % 4];
        source[i] = alpha << 24 | (random() & 0xFFFFFF);
        destination[i] = random();
    }
    std::vector<BlendVariant> variants = BlendVariants();
    variants.insert(variants.begin(), {"BlendLine", BlendLine});
    for (unsigned m : {1u, 128u, 255u}) {
        for (const BlendVariant& variant : variants) {
            for (int first = 0; first < 8; ++first) {
                for (int count = 1; first + count <= 40; ++count) {
                    std::vector<TColor32> out = destination;
                    variant.Blend(source.data() + first, out.data() + first, count,
                                  static_cast<std::uint8_t>(m));
                    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
                        const bool inside = i >= first && i < first + count;
                        ASSERT_EQ(out[i], inside ? ReferenceBlend(source[i], destination[i], m)
                                                 : destination[i])
                            << variant.Name << " M=" << m << " row " << first << "+" << count
                            << " at " << i;
                    }
                }
            }
        }
    }
}

TEST(Blend, TransparentAndOpaqueRows) {
    const TColor32 source[] = {0x00000000, 0xFF000000, 0x00000001, 0x01000000, 0x00000000};
    TColor32 d[] = {0xFF111111, 0xFF111111, 0xFF111111, 0xFF111111, 0xFF111111};
    TransparentLine(source, d, 5, 0x00000000);
    const TColor32 transparent[] = {0xFF111111, 0xFF000000, 0x00000001, 0x01000000, 0xFF111111};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d[i], transparent[i]) << i;

    OpaqueLine(source, d, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d[i], source[i]) << i;
}

}  // namespace
