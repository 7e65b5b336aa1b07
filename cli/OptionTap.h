#pragma once
// An option output that lets a command see every part of evaluated options on its way out.

#include "model/OptionStream.h"

#include <functional>

namespace lumo::cli {

/// Passes every part of evaluated options on to another output and calls a function with each
/// part first (to count lossy names, to show progress: options of a streamed table never sit in
/// the model all at once).
class TOptionTap : public TOptionOutput {
public:
    using TPartSeen = std::function<void(const TLumoModel& AModel, int AFrom, int ATo)>;
    TOptionTap(TOptionOutput& AInner, TPartSeen ASeen) // AInner not owned
        : FInner(AInner), FSeen(std::move(ASeen)) {}
    void AddOptions(TLumoModel& AModel, int AFrom, int ATo, bool AFront) override;
    void Finish(const TByteSink& ASink) override;

private:
    TOptionOutput& FInner;
    TPartSeen FSeen;
};

} // namespace lumo::cli
