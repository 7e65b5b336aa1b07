#pragma once
// Part of the batch evaluation of option tables (OptionBatch.cpp).

#include "model/OptionBatchText.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::batch {

/// The combinations of basic values of rows met before, by the bytes of their lines after the
/// name: the same bytes always give the same values, so a row whose values are written as an
/// earlier row's were is neither cut into cells nor looked up value by value. Large tables
/// repeat a few thousand combinations; when rows rarely repeat, the look-ups stop paying and
/// are given up.
class TKnownRows {
public:
    static constexpr std::uint32_t None = 0xFFFFFFFFu;

    /// A hash of the rest of a line, eight bytes at a time: only its place in the table needs
    /// it (the bytes are compared after).
    static std::uint64_t Hash(std::string_view ARest) {
        const char* p = ARest.data();
        const size_t n = ARest.size();
        std::uint64_t hash = n * 0x9E3779B97F4A7C15ULL;
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
            hash ^= hash >> 32;
        }
        if (i < n) {
            // The last bytes as the eight that end the text (they overlap bytes hashed already)
            // when the text is that long.
            std::uint64_t word = 0;
            if (n >= 8)
                std::memcpy(&word, p + n - 8, 8);
            else
                for (size_t k = 0; k < n; ++k)
                    word |= std::uint64_t(static_cast<unsigned char>(p[k])) << (8 * k);
            hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
            hash ^= hash >> 32;
        }
        return hash;
    }
    bool Active() const { return FActive; }
    /// The combination of the row whose line goes on with ARest (of hash AHash), or None.
    std::uint32_t Find(std::string_view ARest, std::uint64_t AHash) {
        if (!FSlots.empty())
            for (size_t at = AHash & FMask;; at = (at + 1) & FMask) {
                const TSlot& slot = FSlots[at];
                if (slot.Size == Empty)
                    break;
                if (slot.Hash == AHash && slot.Size == ARest.size() &&
                    Same(FTexts.data() + slot.From, ARest)) {
                    ++FHits;
                    return slot.Key;
                }
            }
        if (++FMisses == CheckAfter) {
            FActive = FHits >= 3 * FMisses;
            FHits = FMisses = 0;
        }
        return None;
    }
    /// Remembers that a row whose line goes on with ARest has the combination AKey.
    void Add(std::string_view ARest, std::uint64_t AHash, std::uint32_t AKey) {
        if (FCount >= MaxCount || FTexts.size() + ARest.size() > MaxBytes)
            return;
        if (2 * (FCount + 1) > FSlots.size())
            Grow();
        for (size_t at = AHash & FMask;; at = (at + 1) & FMask) {
            TSlot& slot = FSlots[at];
            if (slot.Size == Empty) {
                slot = TSlot{AHash, static_cast<std::uint32_t>(FTexts.size()),
                             static_cast<std::uint32_t>(ARest.size()), AKey};
                FTexts.append(ARest);
                ++FCount;
                return;
            }
            if (slot.Hash == AHash && slot.Size == ARest.size() &&
                Same(FTexts.data() + slot.From, ARest))
                return; // remembered from a row before it in the same batch
        }
    }

private:
    static constexpr std::uint32_t Empty = 0xFFFFFFFFu;
    static constexpr size_t MaxCount = size_t(1) << 15;
    static constexpr size_t MaxBytes = size_t(4) << 20;
    // Misses counted before the look-ups are weighed: kept up while hits are three times as many.
    static constexpr std::uint64_t CheckAfter = 8192;

    // Whether the text at AKnown (as long as AText) is AText: eight bytes at a time, the last
    // eight overlapping, without a call.
    static bool Same(const char* AKnown, std::string_view AText) {
        const char* p = AText.data();
        const size_t n = AText.size();
        if (n < 8)
            return std::memcmp(AKnown, p, n) == 0;
        std::uint64_t differ = 0;
        for (size_t i = 0; i + 8 <= n; i += 8) {
            std::uint64_t a, b;
            std::memcpy(&a, AKnown + i, 8);
            std::memcpy(&b, p + i, 8);
            differ |= a ^ b;
        }
        std::uint64_t a, b;
        std::memcpy(&a, AKnown + n - 8, 8);
        std::memcpy(&b, p + n - 8, 8);
        return (differ | (a ^ b)) == 0;
    }

    struct TSlot {
        std::uint64_t Hash = 0;
        std::uint32_t From = 0;
        std::uint32_t Size = Empty;
        std::uint32_t Key = 0;
    };

    void Grow() {
        std::vector<TSlot> old = std::move(FSlots);
        FSlots.assign(std::max<size_t>(1024, old.size() * 2), TSlot{});
        FMask = FSlots.size() - 1;
        for (const TSlot& slot : old) {
            if (slot.Size == Empty)
                continue;
            size_t at = slot.Hash & FMask;
            while (FSlots[at].Size != Empty)
                at = (at + 1) & FMask;
            FSlots[at] = slot;
        }
    }

    std::vector<TSlot> FSlots;
    size_t FMask = 0;
    size_t FCount = 0;
    std::string FTexts; // the rests remembered, one after another
    std::uint64_t FHits = 0;
    std::uint64_t FMisses = 0;
    bool FActive = true;
};

} // namespace lumo::batch
