#pragma once
// An option output that also looks for option names an 8-bit output cannot hold.

#include "cli/LossyTexts.h"

#include "model/OptionStream.h"

namespace lumo::cli {

/// Passes every part of evaluated options on to another output and counts, on the way, the
/// option names that the code page cannot hold (options of a streamed table never sit in the
/// model all at once).
class TLossyOptionCheck : public TOptionOutput {
public:
    TLossyOptionCheck(TOptionOutput& AInner, TLossyTexts& ATexts) // neither owned
        : FInner(AInner), FTexts(ATexts) {}
    void AddOptions(TLumoModel& AModel, int AFrom, int ATo, bool AFront) override;
    void Finish(const TByteSink& ASink) override;

private:
    TOptionOutput& FInner;
    TLossyTexts& FTexts;
};

} // namespace lumo::cli
