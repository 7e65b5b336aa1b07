#include "cli/CliModelFiles.h"

#include "cli/CliSupport.h"
#include "cli/InputFile.h"
#include "cli/LossyTexts.h"
#include "cli/ProgressBar.h"
#include "cli/UsageError.h"

#include "base/Encoding.h"
#include "base/Errors.h"
#include "model/LumoModel.h"

#include <QTemporaryDir>

namespace lumo::cli {

void AddModelInput(CLI::App* ASub, std::string& AFile, std::string& AFrom,
                   const std::string& AName) {
    ASub->add_option(AName, AFile,
                     "Model file: .xml the sibling tool's format, .lif the legacy format, any "
                     "other extension the native format (- for standard input)")
        ->required();
    ASub->add_option("--from", AFrom,
                     "Format of a model read from standard input: lmo (default), xml or lif")
        ->check(CLI::IsMember({"lmo", "xml", "lif"}));
}

TLoadedModel ReadModel(const QString& AFileName, const QString& AFrom) {
    // A model from standard input is kept in a file whose extension chooses the reader.
    const TInputFile input(AFileName, u'.' + (AFrom.isEmpty() ? QStringLiteral("lmo") : AFrom));
    TProgressBar progress(QStringLiteral("Reading %1").arg(AFileName));
    TLoadedModel loaded = LoadModel(input.Path());
    progress.Finish();
    for (QString warning : loaded.Warnings) {
        // A model from standard input is named as the user named it, not by its temporary copy.
        if (IsStdStream(AFileName))
            warning.replace(input.Path(), AFileName);
        PrintError(warning);
    }
    return loaded;
}

namespace {

// The texts that a format writes in the 8-bit code page; none for the UTF-8 native form and the
// script object, which escapes what is not ASCII.
TLossyScope LossyScopeOf(TModelFormat AFormat) {
    TLossyScope scope;
    switch (AFormat) {
    case mfLmo:
    case mfJs:
        scope.Kinds = 0;
        break;
    case mfGml:
        scope.Kinds = tkAttNames;
        break;
    case mfTab:
        scope.Kinds = tkAttNames | tkAttDescriptions | tkValueNames;
        break;
    case mfLmo1:
    case mfXml:
    case mfLif:
        scope.Kinds = tkAll;
        break;
    }
    return scope;
}

} // namespace

TModelFormat OutputModelFormat(const QString& AFileName) {
    TModelFormat format = mfLmo;
    if (IsStdStream(AFileName) || IsSpecialFile(AFileName))
        return format;
    if (!ModelFormatFromFileName(AFileName, format))
        throw EUsageError(UnknownExtensionMessage(AFileName));
    return format;
}

QString UnknownExtensionMessage(const QString& AFileName) {
    return QStringLiteral("cannot tell the format of \"%1\" from its extension (.lmo, .xml, "
                          ".lif, .js, .gml, .tab)")
        .arg(AFileName);
}

void WriteModel(TLumoModel& AModel, const QString& AFileName, TModelFormat AFormat) {
    WarnLossyTexts(AModel, LossyScopeOf(AFormat), AFileName);
    TProgressBar progress(QStringLiteral("Writing %1").arg(AFileName));
    if (!IsStdStream(AFileName)) {
        SaveModel(AModel, AFileName, AFormat);
        return;
    }
    // The writers write files: standard output gets the finished file's bytes.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw EFileError(QStringLiteral("Cannot make a temporary folder for standard output"));
    const QString path = dir.filePath(QStringLiteral("model.") + ModelFormatName(AFormat));
    SaveModel(AModel, path, AFormat);
    WriteOutput(AFileName, ReadFileBytes(path));
}

} // namespace lumo::cli
