/*
 * Gives readers a real file name. An ordinary name passes through unchanged, while standard input
 * is read whole into a temporary file with the suffix, owned by the object.
 */
#include "cli/InputFile.h"

#include "cli/CliSupport.h"

#include "base/Errors.h"

namespace lumo::cli {

TInputFile::TInputFile(const QString& AFileName, const QString& ASuffix) : FPath(AFileName) {
    if (!IsStdStream(AFileName))
        return;
    const QByteArray bytes = ReadInput(AFileName);
    FTemp = std::make_unique<QTemporaryFile>(QStringLiteral("lumo-stdin-XXXXXX") + ASuffix);
    if (!FTemp->open() || FTemp->write(bytes) != bytes.size() || !FTemp->flush())
        throw EFileError(QStringLiteral("Cannot keep standard input in a temporary file"));
    FPath = FTemp->fileName();
}

} // namespace lumo::cli
