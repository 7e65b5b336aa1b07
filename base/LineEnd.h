#pragma once
// The end of a line of text bytes: its first CR or LF. Tables of a million options are cut into
// lines by this search: their rows are short, and the rows of a table whose options are in
// columns are megabytes long.

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumo {

/// The first CR or LF from AFrom on, or AEnd when there is none before it.
inline const char* FindLineEnd(const char* AFrom, const char* AEnd) {
    // The first bytes sixteen at a time (most lines end among them) ...
    const char* p = AFrom;
    const char* head = AEnd - AFrom > 64 ? AFrom + 64 : AEnd;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; head - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int hits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (hits != 0)
            return p + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    for (; p < head; ++p)
        if (*p == '\n' || *p == '\r')
            return p;
    // ... and a long line by the library's search, for an LF and then for a CR before it, a
    // stretch at a time, so that lines ended by CR alone are not searched to the table's end.
    constexpr size_t Stretch = 64 * 1024;
    while (p < AEnd) {
        const char* to = p + std::min(Stretch, static_cast<size_t>(AEnd - p));
        if (const void* at = std::memchr(p, '\n', static_cast<size_t>(to - p)))
            to = static_cast<const char*>(at);
        if (const void* at = std::memchr(p, '\r', static_cast<size_t>(to - p)))
            return static_cast<const char*>(at);
        if (to < AEnd && *to == '\n')
            return to;
        p = to;
    }
    return AEnd;
}

} // namespace lumo
