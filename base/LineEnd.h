#pragma once
// The end of a line of text bytes: its first CR or LF. Tables of a million options are cut into
// lines by this search, so it looks at sixteen bytes at a time where the processor allows.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumo {

/// The first CR or LF from AFrom on, or AEnd when there is none before it.
inline const char* FindLineEnd(const char* AFrom, const char* AEnd) {
    const char* p = AFrom;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; AEnd - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int hits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (hits != 0)
            return p + __builtin_ctz(static_cast<unsigned>(hits));
    }
#else
    // Eight bytes at a time: only bytes below 14 are looked at one by one.
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t Highs = 0x8080808080808080ULL;
    for (; AEnd - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        for (std::uint64_t low = (word - Ones * 14) & ~word & Highs; low != 0; low &= low - 1) {
            const char* at = p + (__builtin_ctzll(low) >> 3);
            if (*at == '\n' || *at == '\r')
                return at;
        }
    }
#endif
    for (; p < AEnd; ++p)
        if (*p == '\n' || *p == '\r')
            return p;
    return AEnd;
}

} // namespace lumo
