#pragma once
// Process-wide state of the XML layer: the header line written and expected, the file encoding
// and the indentation step. One instance for the whole program, used from the UI thread only.

#include <QString>

namespace lumo {

/// The header of current documents, stored as UTF-8.
inline const QString XmlHeaderUtf8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

/// The header of older documents, stored in the 8-bit code page (Windows-1250).
inline const QString XmlHeaderPlain = QStringLiteral("<?xml version=\"1.0\"?>");

/// The header line that writing emits and reading expects; empty means no header line at all.
/// Starts as XmlHeaderUtf8. Code that changes it for one operation sets it back afterwards
/// (TXmlHeaderScope does that).
extern QString XmlHeader;

/// True: document files are UTF-8; false: they are in the 8-bit code page. Starts true. The parser
/// sets it from the header it finds; TXmlItem::SaveToFile encodes by it.
extern bool XmlUtf8;

/// Blanks by which each nesting level is indented on output.
inline constexpr int XmlIndentStep = 2;

/// Sets XmlHeader for the lifetime of the object and puts the former header back on exit,
/// also when an exception leaves the scope.
class TXmlHeaderScope {
public:
    explicit TXmlHeaderScope(const QString& AHeader) : FSaved(XmlHeader) { XmlHeader = AHeader; }
    ~TXmlHeaderScope() { XmlHeader = FSaved; }
    TXmlHeaderScope(const TXmlHeaderScope&) = delete;
    TXmlHeaderScope& operator=(const TXmlHeaderScope&) = delete;

private:
    QString FSaved;
};

} // namespace lumo
