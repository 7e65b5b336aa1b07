#pragma once
// Entity encoding and decoding of the XML dialect: five standard entities and four of the
// system's own ("&cr;", "&lf;", "&tab;", "&nbsp;"). Numeric references are not understood.

#include <QString>

#include <string>

namespace lumo {

/// Characters kept unencoded in element texts and attribute values: blank and tab.
inline const QString XmlKeepBlanks = QStringLiteral(" \t");

/// Replaces every character of the entity table that does not occur in AKeep by its entity.
/// Ampersands are encoded first, so the text "&lt;" becomes "&amp;lt;".
QString XmlEncode(const QString& AText, const QString& AKeep);
/// XmlEncode appended to AOut, with nothing built on the way.
void XmlAppendEncoded(std::u16string& AOut, QStringView AText, QStringView AKeep);

/// Encodes the leading and trailing runs of blanks and tabs completely ("&nbsp;", "&tab;") and
/// the middle with blanks and tabs kept, so that edge blanks survive a line-trimming reader.
/// Control characters without an entity at either end are left out: no line can keep them.
QString XmlEncodeEdges(const QString& AText);
/// XmlEncodeEdges appended to AOut.
void XmlAppendEncodedEdges(std::u16string& AOut, QStringView AText);

/// Replaces each of the nine entities by its character; "&amp;" is taken last, so "&amp;lt;"
/// decodes to "&lt;". Entity names are case-sensitive; any other "&name;" stays as it is.
QString XmlDecode(const QString& AText);

} // namespace lumo
