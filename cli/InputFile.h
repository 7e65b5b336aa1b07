#pragma once
// A real file for readers that need one, also when the input is standard input.

#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace lumo::cli {

/// A file name for a reader that needs a real file: the name itself, or for "-" a temporary
/// copy of standard input with the given suffix (".lmo", ".xml", ...), removed with this object.
class TInputFile {
public:
    TInputFile(const QString& AFileName, const QString& ASuffix);
    const QString& Path() const { return FPath; }

private:
    std::unique_ptr<QTemporaryFile> FTemp;
    QString FPath;
};

} // namespace lumo::cli
