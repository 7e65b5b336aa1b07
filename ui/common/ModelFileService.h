#pragma once
// The file operations the model window calls: the native text form (undo snapshots and copied
// subtrees), the model files of every format, option tables, single functions and the tree
// exports. The frame holds one (TCoreModelFileService, the core's file layer); tests give the
// frame one of their own.

#include "model/ModelSnapshot.h"
#include "xml/XmlForm.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace lumo {
class TLumoAttribute;
class TLumoFunction;
class TLumoModel;
} // namespace lumo

namespace lumo::ui {

/// The file layer as the windows see it.
class TModelFileService {
public:
    virtual ~TModelFileService() = default;

    /// The whole model as an undo snapshot, sharing what is unchanged with APrevious (none for
    /// the first). The model is not changed.
    virtual TModelSnapshot TakeSnapshot(const TLumoModel& AModel,
                                        const TModelSnapshot* APrevious) = 0;
    /// A model read back from a snapshot of TakeSnapshot.
    virtual std::unique_ptr<TLumoModel> RestoreSnapshot(const TModelSnapshot& ASnapshot) = 0;
    /// A detached deep copy of AAtt's subtree (scales, functions, option values).
    virtual std::unique_ptr<TLumoAttribute> CloneSubtree(TLumoModel& AModel,
                                                         const TLumoAttribute* AAtt) = 0;

    /// The native file; returns the form it was stored in.
    virtual TXmlForm LoadFromFile(TLumoModel& AModel, const QString& AFileName) = 0;
    virtual void LoadFromOrvaFile(TLumoModel& AModel, const QString& AFileName) = 0;
    /// AWarn receives the reader's warnings (empty when none).
    virtual void LoadFromLifFile(TLumoModel& AModel, const QString& AFileName, QString& AWarn) = 0;
    /// The native file in AForm (UTF-8, or the older 8-bit form).
    virtual void SaveToFile(TLumoModel& AModel, const QString& AFileName, TXmlForm AForm) = 0;
    virtual void SaveToOrvaFile(TLumoModel& AModel, const QString& AFileName) = 0;
    virtual void SaveToLIFFile(TLumoModel& AModel, const QString& AFileName) = 0;
    virtual void SaveToJSFile(TLumoModel& AModel, const QString& AFileName) = 0;
    virtual void SaveToGMLFile(TLumoModel& AModel, const QString& AFileName) = 0;
    virtual void SaveTreeToTabFile(TLumoModel& AModel, const QString& AFileName) = 0;

    /// Option tables: tab-separated, or CSV when ACsv. Loading overwrites options of the same
    /// name, appends the others and evaluates the model.
    virtual void SaveOptions(TLumoModel& AModel, const QString& AFileName, bool ACsv) = 0;
    virtual void LoadOptions(TLumoModel& AModel, const QString& AFileName, bool ACsv) = 0;

    /// One decision function as tab-separated text, with the model's settings.
    virtual void SaveFunction(TLumoModel& AModel, TLumoFunction& AFunct,
                              const QString& AFileName) = 0;
    /// Returns the rules read (ALoaded) and how many of them changed a rule (AChanged).
    virtual void LoadFunction(TLumoModel& AModel, TLumoFunction& AFunct, const QString& AFileName,
                              int& AChanged, int& ALoaded) = 0;
};

} // namespace lumo::ui
