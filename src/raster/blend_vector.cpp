#include "raster/blend_vector.h"

#include <cstring>

// The rule of combine.cpp with weight W, per channel in 16-bit lanes:
//   (W * S + (256 - W) * D + 128) div 256 = (W * (S - D) + 256 * D + 128) div 256,
// whose true value lies in 0..65,408: computed modulo 2^16 it comes out exact with a single
// multiply, however the difference S - D wraps.
//
// Written with the compiler's generic vectors, so it builds for any target; on x86-64 it is
// compiled for the SSE2 baseline, AVX2 and AVX-512, and the first call picks the widest the
// processor runs.

namespace {

constexpr int Pixels = 8;
using U32s = std::uint32_t __attribute__((vector_size(4 * Pixels)));
using U8s = std::uint8_t __attribute__((vector_size(4 * Pixels)));
using U16s = std::uint16_t __attribute__((vector_size(8 * Pixels)));

constexpr std::uint64_t AlphaBits = 0xFF000000FF000000u;

// Pixels 2k and 2k + 1 as one word, for testing their alpha bytes together.
[[gnu::always_inline]] inline std::uint64_t Word(const TColor32* pixels, int k) {
    std::uint64_t word;
    std::memcpy(&word, pixels + 2 * k, sizeof word);
    return word;
}

// Each byte to a 16-bit lane; vectors by reference, since their by-value passing differs between
// the compilations.
[[gnu::always_inline]] inline void Widen(const U32s& pixels, U16s& wide) {
    wide = __builtin_convertvector(reinterpret_cast<const U8s&>(pixels), U16s);
}

// Blends eight pixels, writing back only the lanes that keep marks; a pixel's lane not kept
// keeps its value.
template <bool FullMaster>
[[gnu::always_inline]] inline void BlendGroup(const TColor32* source, TColor32* destination,
                                              std::uint8_t masterAlpha, const U32s& keep) {
    // Keyed surroundings change nothing and opaque runs at full master are a copy: both are
    // common, and both are told by the alpha bytes alone.
    const std::uint64_t w0 = Word(source, 0), w1 = Word(source, 1), w2 = Word(source, 2),
                        w3 = Word(source, 3);
    if (((w0 | w1 | w2 | w3) & AlphaBits) == 0) return;
    if (FullMaster && (w0 & w1 & w2 & w3 & AlphaBits) == AlphaBits) {
        std::memcpy(destination, source, Pixels * sizeof(TColor32));
        return;
    }

    U32s s, d;
    std::memcpy(&s, source, sizeof s);
    std::memcpy(&d, destination, sizeof d);
    U16s s16, d16, weight;
    Widen(s, s16);
    Widen(d, d16);
    const U16s a =
        __builtin_shufflevector(s16, s16, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15,
                                19, 19, 19, 19, 23, 23, 23, 23, 27, 27, 27, 27, 31, 31, 31, 31);
    if constexpr (FullMaster) {
        weight = a - (U16s)(a == 255);  // 255 becomes 256
    } else {
        weight = ((a + 1) * masterAlpha) >> 8;
    }
    const U16s mixed = (weight * (s16 - d16) + (d16 << 8) + 128) >> 8;
    const U8s result = __builtin_convertvector(mixed, U8s);
    const U32s kept = (reinterpret_cast<const U32s&>(result) & keep) | (d & ~keep);
    std::memcpy(destination, &kept, sizeof kept);
}

template <bool FullMaster>
[[gnu::always_inline]] inline void BlendRow(const TColor32* source, TColor32* destination,
                                            int count, std::uint8_t masterAlpha) {
    const int end = count - count % Pixels;
    const U32s all = ~U32s{};
    for (int i = 0; i < end; i += Pixels) {
        BlendGroup<FullMaster>(source + i, destination + i, masterAlpha, all);
    }
    const int rest = count - end;
    if (rest == 0) return;
    if (count >= Pixels) {
        // The last eight pixels again, keeping only the new ones: the others are written back
        // as they now are. A copied opaque pixel at full master copies the same value again.
        const U32s lanes = {0, 1, 2, 3, 4, 5, 6, 7};
        const U32s keep = (U32s)(lanes >= static_cast<std::uint32_t>(Pixels - rest));
        BlendGroup<FullMaster>(source + count - Pixels, destination + count - Pixels, masterAlpha,
                               keep);
        return;
    }
    // A row shorter than a group goes through a padded one: alpha 0 changes nothing.
    TColor32 s[Pixels] = {}, d[Pixels] = {};
    const std::size_t bytes = static_cast<std::size_t>(rest) * sizeof(TColor32);
    std::memcpy(s, source, bytes);
    std::memcpy(d, destination, bytes);
    BlendGroup<FullMaster>(s, d, masterAlpha, all);
    std::memcpy(destination, d, bytes);
}

[[gnu::always_inline]] inline void BlendAnyRow(const TColor32* source, TColor32* destination,
                                               int count, std::uint8_t masterAlpha) {
    if (masterAlpha == 255) {
        BlendRow<true>(source, destination, count, masterAlpha);
    } else {
        BlendRow<false>(source, destination, count, masterAlpha);
    }
}

void BlendBaseline(const TColor32* source, TColor32* destination, int count,
                   std::uint8_t masterAlpha) {
    BlendAnyRow(source, destination, count, masterAlpha);
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] void BlendAvx2(const TColor32* source, TColor32* destination, int count,
                                       std::uint8_t masterAlpha) {
    BlendAnyRow(source, destination, count, masterAlpha);
}

[[gnu::target("avx512bw")]] void BlendAvx512(const TColor32* source, TColor32* destination,
                                             int count, std::uint8_t masterAlpha) {
    BlendAnyRow(source, destination, count, masterAlpha);
}
#endif

}  // namespace

std::vector<BlendVariant> BlendVariants() {
    std::vector<BlendVariant> variants{{"baseline", BlendBaseline}};
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) variants.push_back({"AVX2", BlendAvx2});
    if (__builtin_cpu_supports("avx512bw")) variants.push_back({"AVX-512", BlendAvx512});
#endif
    return variants;
}

void BlendVectors(const TColor32* source, TColor32* destination, int count,
                  std::uint8_t masterAlpha) {
    static const BlendFunction fastest = BlendVariants().back().Blend;
    fastest(source, destination, count, masterAlpha);
}
