#pragma once
// The evaluated options of lumo-cli evaluate --json.

#include "model/OptionStream.h"

#include <string>
#include <vector>

namespace lumo::cli {

/// The evaluated options as one JSON document: the model's name, the attributes' paths and per
/// option its name and the value names per attribute (null for an undefined value).
class TJsonOptionOutput : public TOptionOutput {
public:
    void AddOptions(TLumoModel& AModel, int AFrom, int ATo, bool AFront) override;
    void Finish(const TByteSink& ASink) override;

private:
    void Flush(const TByteSink& ASink);

    bool FStarted = false;
    bool FFrontGiven = false;
    bool FHeadWritten = false;
    bool FAnyWritten = false;
    std::string FHead;
    std::vector<std::string> FPaths;
    std::vector<std::string> FFront; // options joined by ", ", one entry per part
    std::vector<std::string> FBack;
};

} // namespace lumo::cli
