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

    static std::uint64_t Hash(std::string_view ARest) {
        std::uint64_t any = 0;
        return HashBytes(ARest.data(), ARest.size(), false, any);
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
                    std::memcmp(FTexts.data() + slot.From, ARest.data(), ARest.size()) == 0) {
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
                std::memcmp(FTexts.data() + slot.From, ARest.data(), ARest.size()) == 0)
                return; // remembered from a row before it in the same batch
        }
    }

private:
    static constexpr std::uint32_t Empty = 0xFFFFFFFFu;
    static constexpr size_t MaxCount = size_t(1) << 15;
    static constexpr size_t MaxBytes = size_t(4) << 20;
    // Misses counted before the look-ups are weighed: kept up while hits are three times as many.
    static constexpr std::uint64_t CheckAfter = 8192;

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
