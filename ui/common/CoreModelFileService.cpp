/*
 * Implements the windows' file interface by handing each call straight to the core library. The
 * snapshot, subtree and model-file calls go to free functions of the same name in namespace lumo.
 * Function files go to the TLumoFunction itself, together with the model's settings. Only the
 * option tables take an extra step: they pass through a TLumoOptData, which is filled from the
 * model or from the file and then writes to the file or to the model.
 */
#include "ui/common/CoreModelFileService.h"

#include "formats/LifFormat.h"
#include "formats/OrvaFormat.h"
#include "formats/TreeExports.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoModelFile.h"
#include "model/OptionTable.h"

namespace lumo::ui {

// APrevious is passed on as it is, so the first snapshot of a model is taken with none to share
// from.
TModelSnapshot TCoreModelFileService::TakeSnapshot(const TLumoModel& AModel,
                                                   const TModelSnapshot* APrevious) {
    // The lumo:: qualification is needed here and in the calls below: an unqualified name would
    // find this member first and call itself.
    return TModelSnapshot::Take(AModel, APrevious);
}

std::unique_ptr<TLumoModel>
TCoreModelFileService::RestoreSnapshot(const TModelSnapshot& ASnapshot) {
    return ASnapshot.Restore();
}

std::unique_ptr<TLumoAttribute> TCoreModelFileService::CloneSubtree(TLumoModel& AModel,
                                                                    const TLumoAttribute* AAtt) {
    return lumo::CloneSubtree(AModel, AAtt);
}

TXmlForm TCoreModelFileService::LoadFromFile(TLumoModel& AModel, const QString& AFileName) {
    return lumo::LoadFromFile(AModel, AFileName);
}

void TCoreModelFileService::LoadFromOrvaFile(TLumoModel& AModel, const QString& AFileName) {
    lumo::LoadFromOrvaFile(AModel, AFileName);
}

void TCoreModelFileService::LoadFromLifFile(TLumoModel& AModel, const QString& AFileName,
                                            QString& AWarn) {
    lumo::LoadFromLifFile(AModel, AFileName, AWarn);
}

void TCoreModelFileService::SaveToFile(TLumoModel& AModel, const QString& AFileName,
                                       TXmlForm AForm) {
    lumo::SaveToFile(AModel, AFileName, AForm);
}

void TCoreModelFileService::SaveToOrvaFile(TLumoModel& AModel, const QString& AFileName) {
    lumo::SaveToOrvaFile(AModel, AFileName);
}

void TCoreModelFileService::SaveToLIFFile(TLumoModel& AModel, const QString& AFileName) {
    lumo::SaveToLIFFile(AModel, AFileName);
}

void TCoreModelFileService::SaveToJSFile(TLumoModel& AModel, const QString& AFileName) {
    lumo::SaveToJSFile(AModel, AFileName);
}

void TCoreModelFileService::SaveToGMLFile(TLumoModel& AModel, const QString& AFileName) {
    lumo::SaveToGMLFile(AModel, AFileName);
}

void TCoreModelFileService::SaveTreeToTabFile(TLumoModel& AModel, const QString& AFileName) {
    lumo::SaveTreeToTabFile(AModel, AFileName);
}

// The table is filled from the model before it is written. ACsv picks the comma form; otherwise
// the file is tab-separated.
void TCoreModelFileService::SaveOptions(TLumoModel& AModel, const QString& AFileName, bool ACsv) {
    TLumoOptData data;
    data.LoadFromModel(&AModel);
    if (ACsv)
        data.SaveToCSVFile(AFileName);
    else
        data.SaveToTabFile(AFileName);
}

// The table is filled from the file alone, not from the model first. The model is given only so
// that the reader can match what it reads against it.
void TCoreModelFileService::LoadOptions(TLumoModel& AModel, const QString& AFileName, bool ACsv) {
    TLumoOptData data;
    if (ACsv)
        data.LoadFromCSVFile(AFileName, &AModel);
    else
        data.LoadFromTabFile(AFileName, &AModel);
    // Options of a name already in the model are overwritten, the others appended.
    data.SaveToModel(false);
}

void TCoreModelFileService::SaveFunction(TLumoModel& AModel, TLumoFunction& AFunct,
                                         const QString& AFileName) {
    // The function is written with the model's settings rather than any settings of its own.
    AFunct.SaveToFile(AFileName, AModel.Settings());
}

// The two counts go to the core reader in the order ALoaded, AChanged, which is the reverse of
// this method's parameter list.
void TCoreModelFileService::LoadFunction(TLumoModel& AModel, TLumoFunction& AFunct,
                                         const QString& AFileName, int& AChanged, int& ALoaded) {
    AFunct.LoadFromFile(AFileName, AModel.Settings(), ALoaded, AChanged);
}

} // namespace lumo::ui
