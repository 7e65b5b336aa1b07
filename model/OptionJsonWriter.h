#pragma once
// The evaluated options of a model in the JSON form of lumo-cli evaluate --json.

#include "model/OptionStream.h"

#include <string>
#include <vector>

namespace lumo {

/// The evaluated options as one JSON document: {"model": NAME, "attributes": [PATH, ...],
/// "options": [{"name": NAME, "values": {PATH: [VALUE NAME, ...] or null}}, ...]}, PATH being
/// an attribute's "/"-path and null standing for an undefined value. The attributes are those of
/// the option export (all of them or the basic ones, as the model's settings say).
class TOptionJsonWriter : public TOptionOutput {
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

} // namespace lumo
