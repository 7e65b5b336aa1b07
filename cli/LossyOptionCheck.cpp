/*
 * Counts each part's option names in the lossy texts, then passes the part on unchanged. Finish
 * only forwards.
 */
#include "cli/LossyOptionCheck.h"

namespace lumo::cli {

void TLossyOptionCheck::AddOptions(TLumoModel& AModel, int AFrom, int ATo, bool AFront) {
    FTexts.AddOptions(AModel, AFrom, ATo);
    FInner.AddOptions(AModel, AFrom, ATo, AFront);
}

void TLossyOptionCheck::Finish(const TByteSink& ASink) {
    FInner.Finish(ASink);
}

} // namespace lumo::cli
