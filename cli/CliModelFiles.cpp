#include "cli/CliModelFiles.h"

#include "cli/CliSupport.h"

#include "base/Encoding.h"
#include "base/Errors.h"
#include "model/LumoModel.h"

#include <QTemporaryDir>

namespace lumo::cli {

TLoadedModel ReadModel(const QString& fileName) {
    const InputFile input(fileName, QStringLiteral(".lmo"));
    TLoadedModel loaded = LoadModel(input.Path());
    for (QString warning : loaded.Warnings) {
        // A model from standard input is named as the user named it, not by its temporary copy.
        if (IsStdStream(fileName))
            warning.replace(input.Path(), fileName);
        PrintError(warning);
    }
    return loaded;
}

void WriteModel(TLumoModel& model, const QString& fileName, TModelFormat format) {
    if (!IsStdStream(fileName)) {
        SaveModel(model, fileName, format);
        return;
    }
    // The writers write files: standard output gets the finished file's bytes.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw EFileError(QStringLiteral("Cannot make a temporary folder for standard output"));
    const QString path = dir.filePath(QStringLiteral("model.") + ModelFormatName(format));
    SaveModel(model, path, format);
    WriteOutput(fileName, ReadFileBytes(path));
}

} // namespace lumo::cli
