#include "cli/OptionTap.h"

namespace lumo::cli {

void TOptionTap::AddOptions(TLumoModel& AModel, int AFrom, int ATo, bool AFront) {
    if (FSeen)
        FSeen(AModel, AFrom, ATo);
    FInner.AddOptions(AModel, AFrom, ATo, AFront);
}

void TOptionTap::Finish(const TByteSink& ASink) {
    FInner.Finish(ASink);
}

} // namespace lumo::cli
