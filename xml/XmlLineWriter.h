#pragma once
// The indented lines of a document, written as its elements come.

#include "xml/XmlWriter.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace lumo {

/// Takes the lines of a document one at a time (without line ends).
class TXmlLineSink {
public:
    virtual ~TXmlLineSink() = default;
    /// The line is only valid during the call.
    virtual void Line(QStringView ALine) = 0;
};

/// Appends the lines to a string list.
class TXmlStringListSink : public TXmlLineSink {
public:
    explicit TXmlStringListSink(QStringList& AList) : FList(AList) {}
    void Line(QStringView ALine) override { FList.append(ALine.toString()); }

private:
    QStringList& FList;
};

/// Writes each element on the lines TXmlItem::AppendToStringList gives it: an element without
/// content as "<name/>", one with text only on one line, one with children over several lines,
/// each child XmlIndentStep blanks deeper. Whether an element has children is known only when the
/// first one comes or it is closed, so its start line waits until then.
class TXmlLineWriter : public TXmlWriter {
public:
    /// The first element is written at ALevel blanks.
    explicit TXmlLineWriter(TXmlLineSink& ASink, int ALevel = 0);

    void Start(QStringView AName) override;
    void Attribute(QStringView AName, QStringView AValue) override;
    void Text(QStringView AText) override;
    void End(QStringView AText = {}) override;
    void Leaf(QStringView AName, QStringView AText) override;

private:
    /// The element opened last gets content: its start line goes out.
    void Open();
    void Emit() { FSink.Line(QStringView(FLine.data(), static_cast<qsizetype>(FLine.size()))); }
    void Append(QStringView AText) {
        FLine.append(AText.utf16(), static_cast<size_t>(AText.size()));
    }
    void Indent(int ALevel);

    struct TElement {
        QString Name;
        int Level;
    };
    TXmlLineSink& FSink;
    int FLevel;
    std::vector<TElement> FStack;
    // The start of the element opened last ("<name" and its attributes) while its start line
    // waits; FPending tells whether one does.
    std::u16string FStart;
    bool FPending = false;
    std::u16string FLine;
};

} // namespace lumo
