#include "xml/XmlLineWriter.h"

#include "xml/XmlEntities.h"
#include "xml/XmlGlobals.h"

namespace lumo {

TXmlLineWriter::TXmlLineWriter(TXmlLineSink& ASink, int ALevel) : FSink(ASink), FLevel(ALevel) {}

void TXmlLineWriter::Indent(int ALevel) {
    FLine.resize(0);
    FLine.resize(ALevel, QChar(' '));
}

void TXmlLineWriter::Open() {
    if (!FPending)
        return;
    FPending = false;
    FLine.resize(0);
    FLine.append(FStart);
    FLine.append(QChar('>'));
    Emit();
}

void TXmlLineWriter::Start(QStringView AName) {
    Open();
    const int level = FStack.empty() ? FLevel : FStack.back().Level + XmlIndentStep;
    FStack.push_back({AName.toString(), level});
    FStart.resize(0);
    FStart.resize(level, QChar(' '));
    FStart.append(QChar('<'));
    FStart.append(AName);
    FPending = true;
}

void TXmlLineWriter::Attribute(QStringView AName, QStringView AValue) {
    FStart.append(QChar(' '));
    FStart.append(AName);
    FStart.append(QStringLiteral("=\""));
    XmlAppendEncoded(FStart, AValue, XmlKeepBlanks);
    FStart.append(QChar('"'));
}

void TXmlLineWriter::Text(QStringView AText) {
    Open();
    // A text that encodes to nothing would leave a blank line the reader skips.
    Indent(FStack.empty() ? FLevel : FStack.back().Level + XmlIndentStep);
    const qsizetype indent = FLine.size();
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
        FLine.resize(0);
        FLine.append(FStart);
        if (AText.isEmpty()) {
            FLine.append(QStringLiteral("/>"));
        } else {
            FLine.append(QChar('>'));
            XmlAppendEncoded(FLine, AText, XmlKeepBlanks);
            FLine.append(QStringLiteral("</"));
            FLine.append(element.Name);
            FLine.append(QChar('>'));
        }
        Emit();
        return;
    }
    // Text after the last child is written on its own line, edge blanks encoded so that the line
    // trimming of the reader cannot take them.
    Indent(element.Level + XmlIndentStep);
    const qsizetype indent = FLine.size();
    XmlAppendEncodedEdges(FLine, AText);
    if (FLine.size() > indent)
        Emit();
    Indent(element.Level);
    FLine.append(QStringLiteral("</"));
    FLine.append(element.Name);
    FLine.append(QChar('>'));
    Emit();
}

void TXmlLineWriter::Leaf(QStringView AName, QStringView AText) {
    // The common element of the model files, written without a round through the stack.
    Open();
    Indent(FStack.empty() ? FLevel : FStack.back().Level + XmlIndentStep);
    FLine.append(QChar('<'));
    FLine.append(AName);
    if (AText.isEmpty()) {
        FLine.append(QStringLiteral("/>"));
    } else {
        FLine.append(QChar('>'));
        XmlAppendEncoded(FLine, AText, XmlKeepBlanks);
        FLine.append(QStringLiteral("</"));
        FLine.append(AName);
        FLine.append(QChar('>'));
    }
    Emit();
}

} // namespace lumo
