#pragma once
// The lines a document is read from: a list of text lines held in memory (clipboard, undo
// snapshot), or a file read a piece at a time (XmlFileSource.h).

#include <QString>
#include <QStringList>
#include <string>

namespace lumo {

/// Hands the parser one line at a time. Lines end at CR LF, LF or CR; a final line end gives no
/// empty last line.
class TXmlLineSource {
public:
    virtual ~TXmlLineSource() = default;
    /// Appends the next line to ABuffer, preceded by one blank when ASeparate is set, without the
    /// characters of code 32 or less at its two ends. False (ABuffer unchanged) when no line is
    /// left.
    virtual bool AppendLine(std::u16string& ABuffer, bool ASeparate) = 0;
};

/// The lines of a string list, which must outlive the source.
class TXmlStringListSource : public TXmlLineSource {
public:
    explicit TXmlStringListSource(const QStringList& AList) : FList(&AList) {}
    bool AppendLine(std::u16string& ABuffer, bool ASeparate) override;

private:
    const QStringList* FList; // Not owned.
    qsizetype FNext = 0;
};

/// Appends AText to ABuffer without its leading and trailing characters of code 32 or less.
void AppendTrimmed(std::u16string& ABuffer, QStringView AText);

} // namespace lumo
