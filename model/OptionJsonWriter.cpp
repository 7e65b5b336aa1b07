/*
 * Builds one JSON document of evaluated options from the parts the option stream hands over. Each
 * AddOptions call loads a slice of the model's options into a TLumoOptData and serialises every
 * option into one comma-joined piece, kept in the front list or the back list. The first call also
 * builds the head from the model name and attribute paths. Flush writes the head once, then all
 * front pieces before back ones, and Finish closes the array and object.
 */
#include "model/OptionJsonWriter.h"

#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "model/OptionTable.h"

#include <nlohmann/json.hpp>

namespace lumo {

namespace {

std::string Utf8(const QString& s) {
    return s.toStdString();
}

// The value names of a stored value; null for an undefined one.
nlohmann::ordered_json Values(const TLumoAttribute* att, const QString& value) {
    if (value.isEmpty())
        return nullptr;
    const TLumoDiscreteScale* scale = att->DiscreteScale();
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    // An attribute without a discrete scale gives an empty array, so only an empty stored value
    // becomes null.
    if (scale == nullptr)
        return names;
    auto add = [&](int v) {
        if (v >= 0 && v < scale->Count())
            names.push_back(Utf8(scale->Names(v)));
    };
    // "*" expands to every value of the scale. Otherwise each character is one value index, and
    // indices outside the scale are dropped.
    if (value == u"*") {
        for (int v = 0; v < scale->Count(); ++v)
            add(v);
    } else {
        for (QChar c : value)
            add(TLumoAttribute::CharValue(c));
    }
    return names;
}

} // namespace

void TOptionJsonWriter::AddOptions(TLumoModel& AModel, int AFrom, int ATo, bool AFront) {
    TLumoOptData part;
    part.LoadFromModel(&AModel, AFrom, ATo);
    if (!FStarted) {
        FStarted = true;
        nlohmann::json paths = nlohmann::json::array();
        for (int i = 0; i < part.AttCount(); ++i)
            paths.push_back(Utf8(AttributePath(part.Att(i))));
        // The model's name as info prints it; a model without one is named by its top
        // attribute.
        const QString name = AModel.Name().isEmpty() ? AModel.ModelName() : AModel.Name();
        // The name goes through nlohmann::json so that it is quoted and escaped.
        FHead = "{\"model\": " + nlohmann::json(Utf8(name)).dump() +
                ", \"attributes\": " + paths.dump() + ", \"options\": [";
        // Paths are kept so that every later part keys its values by the same strings as the
        // head's list.
        for (int i = 0; i < part.AttCount(); ++i)
            FPaths.push_back(Utf8(AttributePath(part.Att(i))));
    }
    std::string piece;
    for (int j = 0; j < part.OptCount(); ++j) {
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        for (int i = 0; i < part.AttCount(); ++i)
            values[FPaths[static_cast<size_t>(i)]] = Values(part.Att(i), part.Val(i, j));
        nlohmann::ordered_json option = {{"name", Utf8(part.OptName(j))}, {"values", values}};
        // Options within a part are joined here, and Flush joins the parts.
        if (!piece.empty())
            piece += ", ";
        piece += option.dump();
    }
    if (AFront) {
        FFront.push_back(std::move(piece));
        FFrontGiven = true;
    } else {
        FBack.push_back(std::move(piece));
    }
    // Options can go out as soon as the model's own options have gone before them.
    if (FSink && FFrontGiven)
        Flush(FSink);
}

void TOptionJsonWriter::Finish(const TByteSink& ASink) {
    Flush(ASink);
    ASink("]}\n");
}

void TOptionJsonWriter::Flush(const TByteSink& ASink) {
    if (!FHeadWritten) {
        FHeadWritten = true;
        ASink(QByteArray::fromStdString(FHead));
    }
    // Front pieces hold the model's own options, so they always precede the back ones.
    for (std::vector<std::string>* pieces : {&FFront, &FBack}) {
        for (const std::string& piece : *pieces) {
            // A part without options, such as one covering 0..0, gives an empty piece. Skipping it
            // avoids a doubled ", ".
            if (piece.empty())
                continue;
            if (FAnyWritten)
                ASink(", ");
            ASink(QByteArray::fromStdString(piece));
            FAnyWritten = true;
        }
        pieces->clear();
    }
}

} // namespace lumo
