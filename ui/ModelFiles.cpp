/*
 * Keeps one process-wide file layer, reached through ModelFiles and replaced through
 * SetModelFiles; it starts as a TCoreModelFiles. Every TMissingModelFiles operation ignores its
 * arguments and throws ELumoError through Missing, and its SnapshotsAvailable returns false.
 */
#include "ui/ModelFiles.h"

#include "ui/CoreModelFiles.h"

#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"

namespace lumo::ui {

namespace {

// The function-local static is built on the first call, so ModelFiles never sees an empty pointer;
// returning the reference lets SetModelFiles swap the installed layer in place.
std::unique_ptr<TModelFiles>& CurrentFiles() {
    static std::unique_ptr<TModelFiles> files = std::make_unique<TCoreModelFiles>();
    return files;
}

// Marked noreturn so that the TMissingModelFiles methods with a return type can end in this call
// without a return statement.
[[noreturn]] void Missing() {
    throw ELumoError(QStringLiteral("Ta operacija z datotekami še ni na voljo."));
}

} // namespace

TModelFiles& ModelFiles() {
    return *CurrentFiles();
}

// The installed pointer is never null, because a null AFiles is first turned into a new
// TCoreModelFiles.
std::unique_ptr<TModelFiles> SetModelFiles(std::unique_ptr<TModelFiles> AFiles) {
    if (!AFiles)
        AFiles = std::make_unique<TCoreModelFiles>();
    // After the swap AFiles holds the previous layer, which passes to the caller.
    std::swap(CurrentFiles(), AFiles);
    return AFiles;
}

QStringList TMissingModelFiles::SaveAllToStringList(TLumoModel&) {
    Missing();
}
std::unique_ptr<TLumoModel> TMissingModelFiles::LoadAllFromStringList(const QStringList&) {
    Missing();
}
std::unique_ptr<TLumoAttribute> TMissingModelFiles::CloneSubtree(TLumoModel&,
                                                                 const TLumoAttribute*) {
    Missing();
}
void TMissingModelFiles::LoadFromFile(TLumoModel&, const QString&) {
    Missing();
}
void TMissingModelFiles::LoadFromOrvaFile(TLumoModel&, const QString&) {
    Missing();
}
void TMissingModelFiles::LoadFromLifFile(TLumoModel&, const QString&, QString&) {
    Missing();
}
void TMissingModelFiles::SaveToFile(TLumoModel&, const QString&) {
    Missing();
}
void TMissingModelFiles::SaveToOrvaFile(TLumoModel&, const QString&) {
    Missing();
}
void TMissingModelFiles::SaveToLIFFile(TLumoModel&, const QString&) {
    Missing();
}
void TMissingModelFiles::SaveToJSFile(TLumoModel&, const QString&) {
    Missing();
}
void TMissingModelFiles::SaveToGMLFile(TLumoModel&, const QString&) {
    Missing();
}
void TMissingModelFiles::SaveTreeToTabFile(TLumoModel&, const QString&) {
    Missing();
}
void TMissingModelFiles::SaveOptions(TLumoModel&, const QString&, bool) {
    Missing();
}
void TMissingModelFiles::LoadOptions(TLumoModel&, const QString&, bool) {
    Missing();
}
void TMissingModelFiles::SaveFunction(TLumoModel&, TLumoFunction&, const QString&) {
    Missing();
}
void TMissingModelFiles::LoadFunction(TLumoModel&, TLumoFunction&, const QString&, int&, int&) {
    Missing();
}

} // namespace lumo::ui
