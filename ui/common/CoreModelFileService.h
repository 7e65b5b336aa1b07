#pragma once
// The file layer of the core library behind the windows' file interface.

#include "ui/common/ModelFileService.h"

namespace lumo::ui {

/// Every model window file operation done by the core: the native file and its snapshot and
/// subtree forms, the sibling XML format, the legacy interchange format, the tree exports and
/// the decision-function text and the option tables.
class TCoreModelFileService : public TModelFileService {
public:
    TModelSnapshot TakeSnapshot(const TLumoModel& AModel, const TModelSnapshot* APrevious) override;
    std::unique_ptr<TLumoModel> RestoreSnapshot(const TModelSnapshot& ASnapshot) override;
    std::unique_ptr<TLumoAttribute> CloneSubtree(TLumoModel& AModel,
                                                 const TLumoAttribute* AAtt) override;
    TXmlForm LoadFromFile(TLumoModel& AModel, const QString& AFileName) override;
    void LoadFromOrvaFile(TLumoModel& AModel, const QString& AFileName) override;
    void LoadFromLifFile(TLumoModel& AModel, const QString& AFileName, QString& AWarn) override;
    void SaveToFile(TLumoModel& AModel, const QString& AFileName, TXmlForm AForm) override;
    void SaveToOrvaFile(TLumoModel& AModel, const QString& AFileName) override;
    void SaveToLIFFile(TLumoModel& AModel, const QString& AFileName) override;
    void SaveToJSFile(TLumoModel& AModel, const QString& AFileName) override;
    void SaveToGMLFile(TLumoModel& AModel, const QString& AFileName) override;
    void SaveTreeToTabFile(TLumoModel& AModel, const QString& AFileName) override;
    void SaveOptions(TLumoModel& AModel, const QString& AFileName, bool ACsv) override;
    void LoadOptions(TLumoModel& AModel, const QString& AFileName, bool ACsv) override;
    void SaveFunction(TLumoModel& AModel, TLumoFunction& AFunct, const QString& AFileName) override;
    void LoadFunction(TLumoModel& AModel, TLumoFunction& AFunct, const QString& AFileName,
                      int& AChanged, int& ALoaded) override;
};

} // namespace lumo::ui
