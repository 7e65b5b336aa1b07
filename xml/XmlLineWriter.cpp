#include "xml/XmlLineWriter.h"

#include "xml/XmlEntities.h"
#include "xml/XmlForm.h"

namespace lumo {

TXmlLineWriter::TXmlLineWriter(TXmlLineSink& ASink, int ALevel) : FSink(ASink), FLevel(ALevel) {}

void TXmlLineWriter::Indent(int ALevel) {
    FLine.assign(static_cast<size_t>(ALevel), u' ');
}

void TXmlLineWriter::Open() {
    if (!FPending)
        return;
    FPending = false;
    FLine = FStart;
    FLine += u'>';
    Emit();
}

void TXmlLineWriter::Start(QStringView AName) {
    Open();
    const int level = FStack.empty() ? FLevel : FStack.back().Level + XmlIndentStep;
    FStack.push_back({AName.toString(), level});
    FStart.assign(static_cast<size_t>(level), u' ');
    FStart += u'<';
    FStart.append(AName.utf16(), static_cast<size_t>(AName.size()));
    FPending = true;
}

void TXmlLineWriter::Attribute(QStringView AName, QStringView AValue) {
    FStart += u' ';
    FStart.append(AName.utf16(), static_cast<size_t>(AName.size()));
    FStart += u"=\"";
    XmlAppendEncoded(FStart, AValue, XmlKeepBlanks);
    FStart += u'"';
}

void TXmlLineWriter::Text(QStringView AText) {
    Open();
    // A text that encodes to nothing would leave a blank line the reader skips.
    Indent(FStack.empty() ? FLevel : FStack.back().Level + XmlIndentStep);
    const size_t indent = FLine.size();
    XmlAppendEncodedEdges(FLine, AText);
    if (FLine.size() > indent)
        Emit();
}

void TXmlLineWriter::End(QStringView AText) {
    const TElement element = std::move(FStack.back());
    FStack.pop_back();
    if (FPending) {
        // No children: one line.
        FPending = false;
        FLine = FStart;
        if (AText.isEmpty()) {
            FLine += u"/>";
        } else {
            FLine += u'>';
            XmlAppendEncoded(FLine, AText, XmlKeepBlanks);
            FLine += u"</";
            Append(element.Name);
            FLine += u'>';
        }
        Emit();
        return;
    }
    // Text after the last child is written on its own line, edge blanks encoded so that the line
    // trimming of the reader cannot take them.
    Indent(element.Level + XmlIndentStep);
    const size_t indent = FLine.size();
    XmlAppendEncodedEdges(FLine, AText);
    if (FLine.size() > indent)
        Emit();
    Indent(element.Level);
    FLine += u"</";
    Append(element.Name);
    FLine += u'>';
    Emit();
}

void TXmlLineWriter::Leaf(QStringView AName, QStringView AText) {
    // The common element of the model files, written without a round through the stack.
    Open();
    Indent(FStack.empty() ? FLevel : FStack.back().Level + XmlIndentStep);
    FLine += u'<';
    Append(AName);
    if (AText.isEmpty()) {
        FLine += u"/>";
    } else {
        FLine += u'>';
        XmlAppendEncoded(FLine, AText, XmlKeepBlanks);
        FLine += u"</";
        Append(AName);
        FLine += u'>';
    }
    Emit();
}

} // namespace lumo
