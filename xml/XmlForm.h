#pragma once
// The forms a document takes on file: which header line stands first and how the bytes are
// encoded. Every writer is told the form it writes and every reader reports the form it found,
// so two documents read or written one after the other never influence each other.

#include <QString>

namespace lumo {

/// The header of current documents, stored as UTF-8.
inline const QString XmlHeaderUtf8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

/// The header of older documents, stored in the 8-bit code page (Windows-1250).
inline const QString XmlHeaderPlain = QStringLiteral("<?xml version=\"1.0\"?>");

/// Blanks by which each nesting level is indented on output.
inline constexpr int XmlIndentStep = 2;

/// The header line and the encoding of a document.
enum TXmlForm {
    xfUtf8,     ///< XmlHeaderUtf8, UTF-8 bytes: the current native form
    xf8Bit,     ///< XmlHeaderPlain, 8-bit code page: the older native form
    xfNoHeader, ///< no header line, 8-bit code page: the sibling tool's format
};

/// The header line of the form; empty for xfNoHeader.
inline QString XmlHeaderOf(TXmlForm AForm) {
    switch (AForm) {
    case xfUtf8:
        return XmlHeaderUtf8;
    case xf8Bit:
        return XmlHeaderPlain;
    case xfNoHeader:
        break;
    }
    return QString();
}

/// Files of the form are stored as UTF-8 (otherwise in the 8-bit code page).
inline bool XmlFormIsUtf8(TXmlForm AForm) {
    return AForm == xfUtf8;
}

} // namespace lumo
