#include "raster/blend_vector.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The weight W of combine.cpp's rule, per channel as 16-bit lanes, gives
//   (W * S + (256 - W) * D + 128) div 256 = (W * (S - D) + 256 * D + 128) div 256,
// whose true value lies in 0..65,408: computed modulo 2^16 it comes out exact with a single
// multiply, however the difference S - D wraps.

#if defined(__SSE2__)

namespace {

// Each pixel's alpha copied into its four 16-bit lanes.
inline __m128i SpreadAlpha(__m128i pixels16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xFF), 0xFF);
}

// Two pixels as eight 16-bit lanes.
inline __m128i BlendHalf(__m128i s, __m128i d, __m128i weight) {
    const __m128i mixed = _mm_add_epi16(_mm_mullo_epi16(weight, _mm_sub_epi16(s, d)),
                                        _mm_add_epi16(_mm_slli_epi16(d, 8), _mm_set1_epi16(128)));
    return _mm_srli_epi16(mixed, 8);
}

// W from the alpha lanes: at M = 255 it is A, raised to 256 for A = 255; otherwise
// ((A + 1) * M) div 256.
template <bool FullMaster>
inline __m128i Weight(__m128i alpha, __m128i master) {
    if constexpr (FullMaster)
        return _mm_sub_epi16(alpha, _mm_cmpeq_epi16(alpha, _mm_set1_epi16(255)));
    return _mm_srli_epi16(_mm_mullo_epi16(_mm_add_epi16(alpha, _mm_set1_epi16(1)), master), 8);
}

template <bool FullMaster>
int BlendSse2(const TColor32* source, TColor32* destination, int count, std::uint8_t masterAlpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i master = _mm_set1_epi16(masterAlpha);
    const int vectorEnd = count & ~3;
    for (int i = 0; i < vectorEnd; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i alpha = _mm_and_si128(s, alphaMask);
        // Keyed surroundings are common and change nothing; whole opaque runs at full master
        // are a copy.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
        if (FullMaster && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), s);
            continue;
        }
        __m128i* target = reinterpret_cast<__m128i*>(destination + i);
        const __m128i d = _mm_loadu_si128(target);
        const __m128i sLow = _mm_unpacklo_epi8(s, zero), sHigh = _mm_unpackhi_epi8(s, zero);
        const __m128i low = BlendHalf(sLow, _mm_unpacklo_epi8(d, zero),
                                      Weight<FullMaster>(SpreadAlpha(sLow), master));
        const __m128i high = BlendHalf(sHigh, _mm_unpackhi_epi8(d, zero),
                                       Weight<FullMaster>(SpreadAlpha(sHigh), master));
        _mm_storeu_si128(target, _mm_packus_epi16(low, high));
    }
    return vectorEnd;
}

}  // namespace

int BlendVectors(const TColor32* source, TColor32* destination, int count,
                 std::uint8_t masterAlpha) {
    return masterAlpha == 255 ? BlendSse2<true>(source, destination, count, masterAlpha)
                              : BlendSse2<false>(source, destination, count, masterAlpha);
}

#else

int BlendVectors(const TColor32*, TColor32*, int, std::uint8_t) {
    return 0;
}

#endif
