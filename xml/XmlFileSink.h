#pragma once
// The lines of a document written to a file as they come.

#include "base/SafeFileWriter.h"
#include "xml/XmlLineWriter.h"

#include <QStringEncoder>

#include <string>

namespace lumo {

/// Writes each line followed by CR LF, without byte-order mark, in UTF-8 or in the 8-bit code
/// page (characters it cannot hold as "?"), exactly as encoding the whole text at once would.
/// The file is put in place whole by Commit, or not at all.
class TXmlFileSink : public TXmlLineSink {
public:
    TXmlFileSink(const QString& AFileName, bool AUtf8);
    void Line(QStringView ALine) override;
    void Commit();

private:
    void Flush();

    TSafeFileWriter FFile;
    bool FUtf8;
    std::string FBuffer;
    QStringEncoder FEncoder;
};

} // namespace lumo
