#pragma once
// The line-based reader of the XML dialect. It works on a list of text lines, so a document held
// in memory (clipboard, undo snapshot) reads exactly like a file.

#include "base/Lists.h"
#include "xml/XmlForm.h"
#include "xml/XmlLineSource.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

namespace lumo {

/// Reading state over a list of lines: a buffer of text taken from the lines, and the current tag
/// split into name, attributes and the end-tag and empty-tag marks. Lines are trimmed of blanks
/// and control characters and joined with single blanks, so line breaks and indentation are never
/// part of the data. Lives for one load; does not own the lines.
class TXmlParser : public TObject {
public:
    /// Starts reading AList (which must outlive the parser) and checks its header against the
    /// form expected: xfUtf8 takes either header, xf8Bit only the older one, xfNoHeader reads
    /// none (the first tag is then the root element). Raises EXmlError
    /// "Missing or unrecognized XML header" when the header is wrong or missing.
    explicit TXmlParser(const QStringList& AList, TXmlForm AExpected = xfUtf8);
    /// The same over any source of lines (a file read a piece at a time, say), which must outlive
    /// the parser.
    explicit TXmlParser(TXmlLineSource& ASource, TXmlForm AExpected = xfUtf8);

    QString ClassName() const override { return QStringLiteral("TXmlParser"); }

    /// Reads up to and including the next tag and returns it, "<" and ">" included. Returns the
    /// empty text and sets EOL() when the input ends first. Raises on text before the tag and on a
    /// tag without ">".
    QString NextTag();

    /// Splits ATag into the current tag: TagName, attributes, EndTag, EmptyTag. Does nothing more
    /// than clearing the current tag when EOL() is set or ATag is not "<...>".
    void ParseTag(const QString& ATag);

    /// ParseTag(NextTag()) without building the tag's text: the readers' fast path.
    void ReadTag();

    /// Reads the character data before the next tag: untrimmed when the tag is already in the
    /// buffer, otherwise joined from further lines and trimmed. Sets EOL() when nothing is left.
    QString NextText();
    /// NextText as a view into the parser's buffer, valid until the parser is used again.
    QStringView NextTextView();

    const QString& TagName() const;
    bool EmptyTag() const { return FEmptyTag; }
    bool EndTag() const { return FEndTag; }
    /// The current tag's attributes, each "name=value" with the value still entity-encoded.
    const QStringList& TagAttributes() const { return FTagAttributes; }
    /// The input ran out while a tag or text was looked for.
    bool EOL() const { return FEOL; }
    /// Number of lines taken so far.
    int Line() const { return FLine; }
    /// The form of the document as its header showed it.
    TXmlForm Form() const { return FForm; }

    /// Raises EXmlError with AMessage after the prefix "Error reading XML around line %d: ",
    /// the line being Line() + 1.
    [[noreturn]] void Fail(const QString& AMessage) const;

private:
    void CheckHeader(TXmlForm AExpected);
    bool ReadLine();
    /// Clears the current tag and finds the next one, reading lines as needed; leaves FPos on its
    /// "<" and AEnd just after its ">". Returns false (EOL set) when the input ends first.
    bool FindTag(qsizetype& AEnd);
    /// Splits a tag already known to stand whole in the buffer into the current tag.
    void SplitTag(QStringView ATag);
    void ClearTag() {
        FHasTag = false;
        FEmptyTag = false;
        FEndTag = false;
        if (!FTagAttributes.isEmpty())
            FTagAttributes.clear();
    }
    void Compact();
    /// Position of the first "<" (or ">") in the buffer from AFrom on, or -1.
    qsizetype Find(char16_t AChar, qsizetype AFrom) const;
    qsizetype Size() const { return static_cast<qsizetype>(FStr.size()); }
    QStringView View(qsizetype AFrom, qsizetype ALength) const {
        return QStringView(FStr.data() + AFrom, ALength);
    }
    static QString NextAttribute(QString& ARest);

    std::unique_ptr<TXmlLineSource> FOwnSource; // the list's source, when given a list
    TXmlLineSource* FSource;                    // Not owned (unless it is FOwnSource).
    TXmlForm FForm = xfNoHeader;
    int FLine = 0;
    // The buffer is FStr from FPos on; consumed text is dropped lazily so that a long line full
    // of tags is not copied again for every tag. A plain string of UTF-16 code units: it is
    // emptied and filled again for every line of a file.
    std::u16string FStr;
    qsizetype FPos = 0;
    bool FEOL = false;
    // The name of the last tag stays, so that a run of equal names is not copied again and
    // again; FHasTag tells whether it is the current tag's.
    QString FTagName;
    bool FHasTag = false;
    QStringList FTagAttributes;
    bool FEmptyTag = false;
    bool FEndTag = false;
};

} // namespace lumo
