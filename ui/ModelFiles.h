#pragma once
// The file operations the model window calls: the native text form (undo snapshots and copied
// subtrees), the model files of every format, option tables, single functions and the tree
// exports. Each is one call here, so that the windows stay free of format code and the file
// layer is connected in one place.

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
class TModelFiles {
public:
    virtual ~TModelFiles() = default;

    /// False while the native text form is not connected: no undo snapshots are taken then.
    virtual bool SnapshotsAvailable() const = 0;
    /// The whole model as the lines of the native file (an undo snapshot).
    virtual QStringList SaveAllToStringList(TLumoModel& AModel) = 0;
    /// A model read back from the lines of SaveAllToStringList.
    virtual std::unique_ptr<TLumoModel> LoadAllFromStringList(const QStringList& ALines) = 0;
    /// A detached deep copy of AAtt's subtree (scales, functions, option values).
    virtual std::unique_ptr<TLumoAttribute> CloneSubtree(TLumoModel& AModel,
                                                         const TLumoAttribute* AAtt) = 0;

    virtual void LoadFromFile(TLumoModel& AModel, const QString& AFileName) = 0;
    virtual void LoadFromOrvaFile(TLumoModel& AModel, const QString& AFileName) = 0;
    /// AWarn receives the reader's warnings (empty when none).
    virtual void LoadFromLifFile(TLumoModel& AModel, const QString& AFileName, QString& AWarn) = 0;
    /// The native file; the first line is the current XmlHeader.
    virtual void SaveToFile(TLumoModel& AModel, const QString& AFileName) = 0;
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

/// Stands in until the file layer is connected: no snapshots; every file operation raises
/// ELumoError with a message that the format is not available yet.
class TMissingModelFiles : public TModelFiles {
public:
    bool SnapshotsAvailable() const override { return false; }
    QStringList SaveAllToStringList(TLumoModel&) override;
    std::unique_ptr<TLumoModel> LoadAllFromStringList(const QStringList&) override;
    std::unique_ptr<TLumoAttribute> CloneSubtree(TLumoModel&, const TLumoAttribute*) override;
    void LoadFromFile(TLumoModel&, const QString&) override;
    void LoadFromOrvaFile(TLumoModel&, const QString&) override;
    void LoadFromLifFile(TLumoModel&, const QString&, QString&) override;
    void SaveToFile(TLumoModel&, const QString&) override;
    void SaveToOrvaFile(TLumoModel&, const QString&) override;
    void SaveToLIFFile(TLumoModel&, const QString&) override;
    void SaveToJSFile(TLumoModel&, const QString&) override;
    void SaveToGMLFile(TLumoModel&, const QString&) override;
    void SaveTreeToTabFile(TLumoModel&, const QString&) override;
    void SaveOptions(TLumoModel&, const QString&, bool) override;
    void LoadOptions(TLumoModel&, const QString&, bool) override;
    void SaveFunction(TLumoModel&, TLumoFunction&, const QString&) override;
    void LoadFunction(TLumoModel&, TLumoFunction&, const QString&, int&, int&) override;
};

/// The file layer in use (the core's, TCoreModelFiles, unless replaced).
TModelFiles& ModelFiles();
/// Installs AFiles and returns the one it replaces (null puts the core's file layer back).
std::unique_ptr<TModelFiles> SetModelFiles(std::unique_ptr<TModelFiles> AFiles);

} // namespace lumo::ui
