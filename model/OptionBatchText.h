#pragma once
// Private helpers of the batch evaluation of option tables (OptionBatch.cpp): the bytes of a
// table cut into lines and cells exactly as the option table reader cuts them, decoded as it
// decodes them, option names compared as the import compares them, cell texts mapped to values
// once each, and output bytes built without a call per piece.

#include "base/Encoding.h"
#include "base/LineEnd.h"

#include <QString>
#include <QStringDecoder>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lumo::batch {

inline bool IsAscii(const char* AData, qsizetype ASize) {
    qsizetype i = 0;
    std::uint64_t any = 0;
    for (; i + 8 <= ASize; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, AData + i, 8);
        any |= word;
    }
    for (; i < ASize; ++i)
        any |= static_cast<unsigned char>(AData[i]);
    return (any & 0x8080808080808080ULL) == 0;
}

// --- The bytes of the table

/// Whether the bytes from AFrom to ATo are all ASCII; the places of their CRs and LFs are added
/// to AEnds in order. One pass, sixteen bytes at a time where the processor allows.
inline bool ScanBytes(const char* AData, qsizetype AFrom, qsizetype ATo,
                      std::vector<qsizetype>& AEnds) {
    qsizetype i = AFrom;
    bool ascii = true;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= ATo; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AData + i));
        ascii = ascii && _mm_movemask_epi8(bytes) == 0;
        for (unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(
                 _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
             ends != 0; ends &= ends - 1)
            AEnds.push_back(i + __builtin_ctz(ends));
    }
#endif
    for (; i < ATo; ++i) {
        const auto c = static_cast<unsigned char>(AData[i]);
        ascii = ascii && c < 0x80;
        if (c == '\r' || c == '\n')
            AEnds.push_back(i);
    }
    return ascii;
}

/// The start of the line after APos (or AEnd).
inline qsizetype NextLineStart(const char* AData, qsizetype APos, qsizetype AEnd) {
    for (qsizetype i = APos; i < AEnd; ++i) {
        if (AData[i] == '\n')
            return i + 1;
        if (AData[i] == '\r')
            return i + 1 < AEnd && AData[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return AEnd;
}

/// Cuts the cells of a line as the table reader does: at tabs, or at commas outside double
/// quotes (quotes removed, a doubled quote inside them read as one); a trailing empty cell is not
/// read. A cell that needed unquoting is built in AScratch.
class TCellCursor {
public:
    TCellCursor(std::string_view ALine, bool ACsv) : FLine(ALine), FCsv(ACsv) {}
    /// Where the next cell starts in the line.
    size_t Pos() const { return FPos; }
    bool Next(std::string_view& ACell, std::string& AScratch) {
        const size_t n = FLine.size();
        if (FPos >= n)
            return false;
        if (!FCsv) {
            const size_t tab = FLine.find('\t', FPos);
            const size_t end = tab == std::string_view::npos ? n : tab;
            ACell = FLine.substr(FPos, end - FPos);
            FPos = end + 1;
            return true;
        }
        // Without quotes a cell is the bytes it stands on; so is the inside of a cell in quotes
        // that holds none and ends at its closing quote.
        if (FLine[FPos] == '"') {
            // Cells are short: looked through byte by byte, without a call.
            size_t close = FPos + 1;
            while (close < n && FLine[close] != '"')
                ++close;
            if (close < n && (close + 1 == n || FLine[close + 1] == ',')) {
                ACell = FLine.substr(FPos + 1, close - FPos - 1);
                FPos = close + 2;
                return !(close + 1 >= n && ACell.empty());
            }
        }
        size_t i = FPos;
        while (i < n && FLine[i] != ',' && FLine[i] != '"')
            ++i;
        if (i >= n || FLine[i] == ',') {
            ACell = FLine.substr(FPos, i - FPos);
            FPos = i + 1;
            return !(i >= n && ACell.empty());
        }
        AScratch.assign(FLine.data() + FPos, i - FPos);
        bool quoted = false;
        for (; i < n; ++i) {
            const char c = FLine[i];
            if (c == '"') {
                if (quoted && i + 1 < n && FLine[i + 1] == '"') {
                    AScratch += c;
                    ++i;
                } else {
                    quoted = !quoted;
                }
            } else if (c == ',' && !quoted) {
                break;
            } else {
                AScratch += c;
            }
        }
        FPos = i + 1;
        ACell = AScratch;
        return !(i >= n && AScratch.empty());
    }

private:
    std::string_view FLine;
    bool FCsv;
    size_t FPos = 0;
};

/// The cells of a stretch of a tab-separated line.
class TTabCells {
public:
    /// The tabs among the 64 bytes from AData, a bit for each.
    static std::uint64_t TabsOf64(const char* AData) {
        std::uint64_t tabs = 0;
#if defined(__SSE2__)
        const __m128i tab = _mm_set1_epi8('\t');
        for (int b = 0; b < 4; ++b) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AData + 16 * b));
            tabs |=
                std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tab))))
                << (16 * b);
        }
#else
        constexpr std::uint64_t Tabs = 0x0909090909090909ULL;
        constexpr std::uint64_t Ones = 0x0101010101010101ULL;
        constexpr std::uint64_t Highs = 0x8080808080808080ULL;
        for (int w = 0; w < 8; ++w) {
            std::uint64_t word;
            std::memcpy(&word, AData + 8 * w, 8);
            const std::uint64_t x = word ^ Tabs;
            // A byte's top bit after a true zero may be a false one (a borrow): checked.
            for (std::uint64_t zero = (x - Ones) & ~x & Highs; zero != 0; zero &= zero - 1) {
                const int at = __builtin_ctzll(zero) >> 3;
                if (AData[8 * w + at] == '\t')
                    tabs |= std::uint64_t(1) << (8 * w + at);
            }
        }
#endif
        return tabs;
    }

    explicit TTabCells(std::string_view AText) : FText(AText) {}

    /// Calls ACell(cell) for each cell from the start (a trailing empty cell not read, as
    /// TCellCursor reads it) and stops at the first call that returns false; returns whether
    /// every call returned true. The tabs of each 64 bytes are found together (sixteen bytes at
    /// a time where the processor allows, eight otherwise) and then taken one by one.
    template <class TCall> bool ForEach(const TCall& ACell) const {
        const char* data = FText.data();
        const size_t n = FText.size();
        size_t start = 0;
        size_t i = 0;
        for (; i + 64 <= n; i += 64) {
            for (std::uint64_t tabs = TabsOf64(data + i); tabs != 0; tabs &= tabs - 1) {
                const size_t at = i + static_cast<size_t>(__builtin_ctzll(tabs));
                if (!ACell(std::string_view(data + start, at - start)))
                    return false;
                start = at + 1;
            }
        }
        for (; i < n; ++i)
            if (data[i] == '\t') {
                if (!ACell(std::string_view(data + start, i - start)))
                    return false;
                start = i + 1;
            }
        return start >= n || ACell(std::string_view(data + start, n - start));
    }

private:
    std::string_view FText;
};

/// The rows of a piece of the table, each cut into its cells: the name and the values. A tab
/// table is cut in one pass over its bytes; a comma-separated one line by line.
class TRowCursor {
public:
    TRowCursor(const char* AData, qsizetype AFrom, qsizetype ATo, bool ACsv)
        : FData(AData), FPos(AFrom), FEnd(ATo), FCsv(ACsv) {}
    bool AtEnd() const { return FPos >= FEnd; }
    /// Where the next row starts.
    qsizetype Pos() const { return FPos; }
    /// The next row's cells, at most AMax of them in ACells (the rest are passed over); returns
    /// how many it holds.
    int Next(std::string_view* ACells, int AMax, std::string& AScratch) {
        FHeld.clear();
        if (FCsv) {
            int plain = 0;
            if (NextPlainCsv(ACells, AMax, plain))
                return plain;
            // A cell that needed unquoting is built in the scratch buffer and kept for the row.
            FHeld.reserve(static_cast<size_t>(AMax));
            TCellCursor cells(Line(), true);
            int count = 0;
            std::string_view cell;
            while (count < AMax && cells.Next(cell, AScratch)) {
                if (!cell.empty() && cell.data() == AScratch.data()) {
                    FHeld.push_back(AScratch);
                    cell = FHeld.back();
                }
                ACells[count++] = cell;
            }
            return count;
        }
        const char* p = FData + FPos;
        const char* end = FData + FEnd;
        const char* start = p;
        int count = 0;
        // Eight bytes at a time: only bytes below 14 (tab, line feed, carriage return and a few
        // other controls) are looked at one by one.
        constexpr std::uint64_t Ones = 0x0101010101010101ULL;
        constexpr std::uint64_t Highs = 0x8080808080808080ULL;
        const char* lineEnd = nullptr;
        while (lineEnd == nullptr && p + 8 <= end) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            std::uint64_t low = (word - Ones * 14) & ~word & Highs;
            while (low != 0) {
                const char* at = p + (__builtin_ctzll(low) >> 3);
                low &= low - 1;
                if (*at == '\t') {
                    if (count < AMax)
                        ACells[count++] = std::string_view(start, static_cast<size_t>(at - start));
                    start = at + 1;
                } else if (*at == '\n' || *at == '\r') {
                    lineEnd = at;
                    break;
                }
            }
            p += 8;
        }
        if (lineEnd != nullptr) {
            p = lineEnd;
        } else {
            for (; p < end; ++p) {
                const auto c = static_cast<unsigned char>(*p);
                if (c > '\r')
                    continue;
                if (c == '\t') {
                    if (count < AMax)
                        ACells[count++] = std::string_view(start, static_cast<size_t>(p - start));
                    start = p + 1;
                } else if (c == '\n' || c == '\r') {
                    break;
                }
            }
        }
        // A cell after the last tab is read when it is not empty.
        if (p > start && count < AMax)
            ACells[count++] = std::string_view(start, static_cast<size_t>(p - start));
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        FPos = p + 1 - FData;
        return count;
    }

    /// The next row as its name and the rest of its line (from the separator after the name to
    /// the line's end), when the name is read as it stands (in comma-separated rows: without
    /// double quotes, or in double quotes that hold none); ANext is where the row after it
    /// starts. Reads nothing: Skip(ANext) passes the row over.
    bool PeekRest(std::string_view& AName, std::string_view& ARest, qsizetype& ANext) const {
        const char* start = FData + FPos;
        const char* end = FData + FEnd;
        const char* lineEnd = FindLineEnd(start, end);
        const auto length = static_cast<size_t>(lineEnd - start);
        const char* restStart = nullptr;
        if (!FCsv) {
            // Names are short: looked for byte by byte first.
            restStart = start;
            const char* near = start + std::min<size_t>(length, 16);
            while (restStart < near && *restStart != '\t')
                ++restStart;
            if (restStart == near && near < lineEnd) {
                const void* tab = std::memchr(near, '\t', static_cast<size_t>(lineEnd - near));
                restStart = tab != nullptr ? static_cast<const char*>(tab) : lineEnd;
            }
            AName = std::string_view(start, static_cast<size_t>(restStart - start));
        } else if (length > 0 && *start == '"') {
            const void* close = std::memchr(start + 1, '"', length - 1);
            if (close == nullptr)
                return false;
            restStart = static_cast<const char*>(close) + 1;
            if (restStart < lineEnd && *restStart != ',')
                return false; // a quote in quotes, or text after them
            AName = std::string_view(start + 1, static_cast<size_t>(restStart - 1 - (start + 1)));
        } else {
            const void* comma = std::memchr(start, ',', length);
            restStart = comma != nullptr ? static_cast<const char*>(comma) : lineEnd;
            AName = std::string_view(start, static_cast<size_t>(restStart - start));
            if (std::memchr(start, '"', AName.size()) != nullptr)
                return false;
        }
        ARest = std::string_view(restStart, static_cast<size_t>(lineEnd - restStart));
        const char* p = lineEnd;
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        ANext = p + 1 - FData;
        return true;
    }
    void Skip(qsizetype ANext) { FPos = ANext; }

    /// Whether a cell of the last row was built apart from the table's bytes (valid until the
    /// next row).
    bool Held(std::string_view ACell) const {
        for (const std::string& held : FHeld)
            if (ACell.data() == held.data())
                return true;
        return false;
    }

private:
    static bool IsLineEnd(char AChar) { return AChar == '\n' || AChar == '\r'; }

    /// A comma-separated row read in one pass over its bytes when each of its cells is in
    /// double quotes that hold none, or holds no quote at all (as the export writes them): reads
    /// it as TCellCursor would and returns true. Otherwise reads nothing and returns false.
    bool NextPlainCsv(std::string_view* ACells, int AMax, int& ACount) {
        const char* p = FData + FPos;
        const char* end = FData + FEnd;
        int count = 0;
        while (count < AMax && p < end && !IsLineEnd(*p)) {
            const char* from = p;
            const char* to = p;
            if (*p == '"') {
                const char* close = p + 1;
                while (close < end && *close != '"' && !IsLineEnd(*close))
                    ++close;
                if (close >= end || *close != '"')
                    return false;
                p = close + 1;
                if (p < end && *p != ',' && !IsLineEnd(*p))
                    return false;
                from = from + 1;
                to = close;
            } else {
                while (to < end && *to != ',' && *to != '"' && !IsLineEnd(*to))
                    ++to;
                if (to < end && *to == '"')
                    return false;
                p = to;
            }
            // p is at the comma after the cell or at the line's end; an empty last cell is not
            // read.
            const bool last = p >= end || *p != ',';
            if (last && from == to)
                break;
            ACells[count++] = std::string_view(from, static_cast<size_t>(to - from));
            if (last)
                break;
            ++p;
        }
        // The rest of the line (cells beyond AMax) passed over.
        while (p < end && !IsLineEnd(*p))
            ++p;
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        FPos = p + 1 - FData;
        ACount = count;
        return true;
    }

    std::string_view Line() {
        const char* start = FData + FPos;
        const char* end = FData + FEnd;
        const char* p = FindLineEnd(start, end);
        const std::string_view line(start, static_cast<size_t>(p - start));
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        FPos = p + 1 - FData;
        return line;
    }

private:
    const char* FData;
    qsizetype FPos;
    qsizetype FEnd;
    bool FCsv;
    std::vector<std::string> FHeld; // cells of the last row that needed unquoting
};

/// The names of the rows of a piece of the table: each row's first cell, the rest of the line
/// passed over at the speed of a search for its end.
class TNameCursor {
public:
    TNameCursor(const char* AData, qsizetype AFrom, qsizetype ATo, bool ACsv)
        : FData(AData), FPos(AFrom), FEnd(ATo), FCsv(ACsv) {}
    bool AtEnd() const { return FPos >= FEnd; }
    std::string_view Next() {
        const char* p = FData + FPos;
        const char* end = FData + FEnd;
        const char* lineEnd = FindLineEnd(p, end);
        const std::string_view line(p, static_cast<size_t>(lineEnd - p));
        FLine = line;
        FPos = lineEnd + 1 - FData;
        if (lineEnd < end && *lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n')
            ++FPos;
        std::string_view name;
        if (FCsv) {
            TCellCursor cells(line, true);
            if (cells.Next(name, FScratch) && name.data() == FScratch.data()) {
                FName = FScratch;
                name = FName;
            }
            return name;
        }
        const size_t tab = line.find('\t');
        return tab == std::string_view::npos ? line : line.substr(0, tab);
    }
    /// The whole line of the last name, without its end.
    std::string_view Line() const { return FLine; }

private:
    const char* FData;
    qsizetype FPos;
    qsizetype FEnd;
    bool FCsv;
    std::string FScratch;
    std::string FName;
    std::string_view FLine;
};

/// Decodes bytes of the table as the table reader does.
class TTableText {
public:
    explicit TTableText(bool AUtf8) : FUtf8(AUtf8), FDecoder("windows-1250") {}
    QString Decode(std::string_view ABytes) {
        if (FUtf8)
            return DecodeUtf8Piece(ABytes.data(), static_cast<qsizetype>(ABytes.size()));
        return FDecoder.decode(
            QByteArrayView(ABytes.data(), static_cast<qsizetype>(ABytes.size())));
    }
    bool Utf8() const { return FUtf8; }

private:
    bool FUtf8;
    QStringDecoder FDecoder;
};

/// Whether a cell holds nothing but white space, as the table reader judges it.
inline bool IsBlankCell(std::string_view ACell, TTableText& AText) {
    for (const char ch : ACell) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80)
            return AText.Decode(ACell).trimmed().isEmpty();
        if (c != ' ' && (c < '\t' || c > '\r'))
            return false;
    }
    return true;
}

/// Whether every cell of a line (without its end) is blank: the table reader passes such a line
/// over.
inline bool IsBlankLine(std::string_view ALine, bool ACsv, TTableText& AText) {
    TCellCursor cells(ALine, ACsv);
    std::string_view cell;
    std::string scratch;
    while (cells.Next(cell, scratch))
        if (!IsBlankCell(cell, AText))
            return false;
    return true;
}

/// The line from AFrom to ATo (the start of the next one) without its end.
inline std::string_view LineAt(const char* AData, qsizetype AFrom, qsizetype ATo) {
    while (ATo > AFrom && (AData[ATo - 1] == '\n' || AData[ATo - 1] == '\r'))
        --ATo;
    return {AData + AFrom, static_cast<size_t>(ATo - AFrom)};
}

// --- Names of options, letter case aside

/// The bits that make ASCII capitals of the eight bytes of AWord (all below 0x80) small letters.
inline std::uint64_t CapitalBits(std::uint64_t AWord) {
    const std::uint64_t fromA = AWord + 0x3F3F3F3F3F3F3F3FULL;  // a byte's top bit: from 'A'
    const std::uint64_t afterZ = AWord + 0x2525252525252525ULL; // and after 'Z'
    return (fromA & ~afterZ & 0x8080808080808080ULL) >> 2;
}

/// A hash of bytes taken eight at a time, with ASCII capitals read as small letters when
/// AFoldAscii. AAny gets the bytes or-ed together: with AFoldAscii the hash holds only when they
/// are all ASCII.
inline std::uint64_t HashBytes(const char* AData, size_t ASize, bool AFoldAscii,
                               std::uint64_t& AAny) {
    std::uint64_t hash = 0xCBF29CE484222325ULL ^ ASize;
    std::uint64_t any = 0;
    auto mix = [&](std::uint64_t AWord) {
        any |= AWord;
        if (AFoldAscii)
            AWord |= CapitalBits(AWord);
        hash = (hash ^ AWord) * 0x9E3779B97F4A7C15ULL;
        hash ^= hash >> 29;
    };
    size_t i = 0;
    for (; i + 8 <= ASize; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, AData + i, 8);
        mix(word);
    }
    if (i < ASize) {
        // The last bytes without a call: the eight that end the text (overlapping bytes mixed
        // already), or in a short text its first four and last four, or its bytes one by one.
        std::uint64_t word = 0;
        if (ASize >= 8) {
            std::memcpy(&word, AData + ASize - 8, 8);
        } else if (ASize >= 4) {
            std::uint32_t first, last;
            std::memcpy(&first, AData, 4);
            std::memcpy(&last, AData + ASize - 4, 4);
            word = first | (std::uint64_t(last) << 32);
        } else {
            for (size_t k = 0; k < ASize; ++k)
                word |= std::uint64_t(static_cast<unsigned char>(AData[k])) << (8 * k);
        }
        mix(word);
    }
    AAny = any;
    // Every bit of the hash depends on every byte: the check of repeated names uses both ends.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ULL;
    return hash ^ (hash >> 33);
}

inline std::uint64_t FoldedHash(const QString& AName) {
    const QByteArray folded = AName.toCaseFolded().toUtf8();
    std::uint64_t any = 0;
    return HashBytes(folded.constData(), static_cast<size_t>(folded.size()), false, any);
}

/// The hash of a name from the table compared without regard to letter case, as the import
/// compares option names: an ASCII name hashes as its case-folded text does.
inline std::uint64_t FoldedHash(std::string_view AName, TTableText& AText) {
    std::uint64_t any = 0;
    const std::uint64_t hash = HashBytes(AName.data(), AName.size(), true, any);
    if ((any & 0x8080808080808080ULL) != 0)
        return FoldedHash(AText.Decode(AName));
    return hash;
}

// --- Output bytes

/// Bytes written one small piece at a time: the pieces are copied without a call each and the
/// room grows without being cleared first.
class TBytes {
public:
    TBytes() = default;
    TBytes(const TBytes&) = delete;
    TBytes& operator=(const TBytes&) = delete;
    TBytes(TBytes&& AOther) noexcept
        : FData(std::exchange(AOther.FData, nullptr)), FSize(std::exchange(AOther.FSize, 0)),
          FCapacity(std::exchange(AOther.FCapacity, 0)) {}
    TBytes& operator=(TBytes&& AOther) noexcept {
        std::swap(FData, AOther.FData);
        std::swap(FSize, AOther.FSize);
        std::swap(FCapacity, AOther.FCapacity);
        return *this;
    }
    ~TBytes() { std::free(FData); }
    void Reserve(size_t ASize) {
        if (ASize > FCapacity)
            Grow(ASize - FSize);
    }
    void Put(char AChar) {
        if (FSize == FCapacity)
            Grow(1);
        FData[FSize++] = AChar;
    }
    void Put(std::string_view AText) {
        const size_t n = AText.size();
        if (FSize + n > FCapacity)
            Grow(n);
        char* out = FData + FSize;
        const char* in = AText.data();
        // Short pieces (names, separators) as two copies of a fixed size that overlap, without a
        // call; longer ones by the library.
        if (n >= 8 && n <= 16) {
            std::memcpy(out, in, 8);
            std::memcpy(out + n - 8, in + n - 8, 8);
        } else if (n >= 4 && n < 8) {
            std::memcpy(out, in, 4);
            std::memcpy(out + n - 4, in + n - 4, 4);
        } else if (n < 4) {
            for (size_t i = 0; i < n; ++i)
                out[i] = in[i];
        } else {
            std::memcpy(out, in, n);
        }
        FSize += n;
    }
    /// Puts a text of at most 16 bytes that can be read 16 bytes from its start: copied as one
    /// block, whatever its length.
    void PutShort(const char* AText, size_t ASize) {
        if (FSize + 16 > FCapacity)
            Grow(16);
        std::memcpy(FData + FSize, AText, 16);
        FSize += ASize;
    }
    /// Room for ASize bytes after those written, to be filled and then counted by Grown.
    char* Room(size_t ASize) {
        if (FSize + ASize > FCapacity)
            Grow(ASize);
        return FData + FSize;
    }
    void Grown(size_t ASize) { FSize += ASize; }
    std::string_view View() const { return {FData, FSize}; }
    /// Empties the bytes, keeping their room.
    void Clear() { FSize = 0; }
    void Free() {
        std::free(FData);
        FData = nullptr;
        FSize = FCapacity = 0;
    }

private:
    void Grow(size_t AMore) {
        const size_t capacity = std::max(FSize + AMore, FCapacity * 2 + 256);
        char* data = static_cast<char*>(std::realloc(FData, capacity));
        if (data == nullptr)
            throw std::bad_alloc();
        FData = data;
        FCapacity = capacity;
    }

    char* FData = nullptr;
    size_t FSize = 0;
    size_t FCapacity = 0;
};

/// Byte buffers used again once their bytes are written: the pages of a buffer are cleared by
/// the system only the first time they are used.
class TBytesPool {
public:
    TBytes Take() {
        const std::lock_guard<std::mutex> lock(FMutex);
        if (FFree.empty())
            return TBytes();
        TBytes bytes = std::move(FFree.back());
        FFree.pop_back();
        return bytes;
    }
    void Give(TBytes&& ABytes) {
        ABytes.Clear();
        const std::lock_guard<std::mutex> lock(FMutex);
        FFree.push_back(std::move(ABytes));
    }

private:
    std::mutex FMutex;
    std::vector<TBytes> FFree;
};

/// A text as nlohmann::json writes a string: in double quotes, with the quote, the backslash and
/// the control characters escaped.
inline void AppendJsonString(std::string& AOut, std::string_view AUtf8) {
    static const char* const Hex = "0123456789abcdef";
    AOut += '"';
    for (const char ch : AUtf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            AOut += "\\\"";
            break;
        case '\\':
            AOut += "\\\\";
            break;
        case '\b':
            AOut += "\\b";
            break;
        case '\f':
            AOut += "\\f";
            break;
        case '\n':
            AOut += "\\n";
            break;
        case '\r':
            AOut += "\\r";
            break;
        case '\t':
            AOut += "\\t";
            break;
        default:
            if (c < 0x20) {
                AOut += "\\u00";
                AOut += Hex[c >> 4];
                AOut += Hex[c & 15];
            } else {
                AOut += ch;
            }
        }
    }
    AOut += '"';
}

inline void AppendJsonString(std::string& AOut, const QString& AText) {
    const QByteArray utf8 = AText.toUtf8();
    AppendJsonString(AOut, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

/// The value each cell text of one column gives, made once per text: a column holds few. A text
/// is found by its length and first eight bytes in a small table, and then compared whole.
class TCellValues {
public:
    /// Looks the text up; false when it is new. AEnd is the end of the bytes the text lies in:
    /// eight bytes from its start are read at once when they lie before it.
    bool Find(std::string_view AText, const char* AEnd, std::uint32_t& ACell, bool& AValid) const {
        const std::uint64_t head = Head(AText, AEnd);
        const TSlot& slot = FSlots[Place(head, AText.size())];
        if (slot.Head == head && slot.Size == AText.size() &&
            (AText.size() <= 8 ||
             std::memcmp(slot.Text.data() + 8, AText.data() + 8, AText.size() - 8) == 0)) {
            ACell = slot.Cell;
            AValid = slot.Valid;
            return true;
        }
        const auto it = FMore.find(AText);
        if (it == FMore.end())
            return false;
        ACell = it->second.Cell;
        AValid = it->second.Valid;
        return true;
    }
    void Add(std::string_view AText, const char* AEnd, std::uint32_t ACell, bool AValid) {
        const std::uint64_t head = Head(AText, AEnd);
        TSlot& slot = FSlots[Place(head, AText.size())];
        const TSlot entry{head, static_cast<std::uint32_t>(AText.size()), ACell, AValid,
                          std::string(AText)};
        if (slot.Size == TSlot::Unused && AText.size() < TSlot::Unused)
            slot = entry;
        else
            FMore.emplace(entry.Text, entry);
    }

private:
    static std::uint64_t Head(std::string_view AText, const char* AEnd) {
        const size_t n = AText.size();
        std::uint64_t head = 0;
        if (AText.data() + 8 <= AEnd) {
            std::memcpy(&head, AText.data(), 8);
            if (n < 8)
                head &= (std::uint64_t(1) << (8 * n)) - 1;
            return head;
        }
        for (size_t i = 0; i < std::min<size_t>(n, 8); ++i)
            head |= std::uint64_t(static_cast<unsigned char>(AText[i])) << (8 * i);
        return head;
    }
    static size_t Place(std::uint64_t AHead, size_t ASize) {
        return static_cast<size_t>(((AHead + ASize) * 0x9E3779B97F4A7C15ULL) >> 58);
    }
    // What a lookup compares first, together: the head, the size (Unused for an empty slot) and
    // the value.
    struct TSlot {
        static constexpr std::uint32_t Unused = 0xFFFFFFFFu;
        std::uint64_t Head = 0;
        std::uint32_t Size = Unused;
        std::uint32_t Cell = 0;
        bool Valid = false;
        std::string Text;
    };
    // Looked up by a view of the table's bytes, without making a string of them.
    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view AText) const {
            return std::hash<std::string_view>()(AText);
        }
    };
    std::array<TSlot, 64> FSlots;
    std::unordered_map<std::string, TSlot, THash, std::equal_to<>> FMore;
};

} // namespace lumo::batch
