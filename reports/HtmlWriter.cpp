/*
 * Writes report trees as lines of text. TWriter keeps a list of lines whose last entry is the one
 * being built: Append extends it and WriteLn closes it. WriteReport begins the document on first
 * use, then runs BeginReport, WriteRpt and EndReport. AsString, WriteToFile and WriteToStream call
 * Finish, which writes the document end once. THtmlWriter fills these hooks with an XHTML head, a
 * recursive dispatch over the report elements and inline rendering of texts, tree prefixes and
 * drawings; flags for table and liner state carry context from enclosing elements into the cells.
 */
#include "reports/HtmlWriter.h"

#include "base/Encoding.h"
#include "reports/Code64.h"
#include "reports/GifEncoder.h"
#include "xml/XmlEntities.h"

namespace lumo {

// ---------------------------------------------------------------------------------------------
// TWriter

TWriter::TWriter() : FLines{QString()} {}

TWriter::~TWriter() = default;

QString TWriter::AsString() {
    // Finish runs first so the closing tags are part of the text; a second call finds FBegun false
    // and adds nothing.
    Finish();
    QString s;
    for (const QString& line : FLines)
        s += line + QStringLiteral("\r\n");
    return s;
}

void TWriter::WriteReport(TReport* AReport) {
    // Stored before BeginDocument, which reads the report's font for the page style.
    FReport = AReport;
    if (!FBegun) {
        BeginDocument();
        FBegun = true;
    }
    BeginReport();
    WriteRpt(AReport);
    EndReport();
}

void TWriter::WriteToFile(const QString& AFileName) {
    Finish();
    WriteTextFileLines(AFileName, FLines, TTextEncoding::Utf8, QStringLiteral("\r\n"));
}

void TWriter::WriteToStream(QIODevice& AStream) {
    Finish();
    for (const QString& line : FLines)
        AStream.write((line + QStringLiteral("\r\n")).toUtf8());
}

void TWriter::Append(const QString& s) {
    // FLines starts with one empty line, and WriteLn always appends a new one, so last() always
    // has a line to extend.
    FLines.last() += s;
}

void TWriter::WriteLn(const QString& s) {
    if (!s.isEmpty())
        FLines.last() += s;
    // Example: WriteLn("a") on lines [""] gives ["a", ""]; WriteLn() with no text just ends the
    // current line.
    FLines.append(QString());
}

void TWriter::Finish() {
    // FBegun is cleared so repeated output calls do not write a second document end.
    if (FBegun) {
        EndDocument();
        FBegun = false;
    }
}

// ---------------------------------------------------------------------------------------------
// THtmlWriter

QString HtmlEncode(const QString& AText) {
    // Characters that XML 1.0 does not allow at all (control characters other than tab, CR and
    // LF, and the non-characters U+FFFE and U+FFFF) are left out: no reference can stand for
    // them in a well-formed document.
    QString clean;
    clean.reserve(AText.size());
    for (const QChar c : AText) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 9 && u != 10 && u != 13) || u == 0xfffe || u == 0xffff)
            continue;
        clean += c;
    }
    QString s = XmlEncode(clean, XmlKeepBlanks);
    // The XML layer's own entities for line breaks are not defined in XHTML.
    s.replace(QLatin1String("&cr;"), QLatin1String("&#13;"));
    s.replace(QLatin1String("&lf;"), QLatin1String("&#10;"));
    return s;
}

THtmlWriter::THtmlWriter(const QString& AHtmlTitle) : FHtmlTitle(HtmlEncode(AHtmlTitle)) {}

void THtmlWriter::WriteReport(TReport* AReport) {
    // Kept before writing so WriteText colours only the texts that differ from the report's font
    // colour.
    FDefaultFontColor = AReport->FontColor();
    TWriter::WriteReport(AReport);
}

void THtmlWriter::WriteToFile(const QString& AFileName) {
    Finish();
    // Same as the base, except that a byte-order mark is written.
    WriteTextFileLines(AFileName, FLines, TTextEncoding::Utf8Bom, QStringLiteral("\r\n"));
}

void THtmlWriter::BeginDocument() {
    // The texts are Slovenian: "sl" ("si" would tell browsers and screen readers Sinhala).
    const QString lang = QStringLiteral("sl");
    const TFont* font = FReport != nullptr ? FReport->RptFont() : nullptr;
    const TFont plain;
    // With no report stored, a default-constructed font gives the body style.
    if (font == nullptr)
        font = &plain;
    WriteLn(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">"));
    WriteLn(QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"%1\" "
                           "lang=\"%2\">")
                .arg(lang, lang));
    WriteLn(QStringLiteral("<head>"));
    WriteLn(QStringLiteral(" <title>%1</title>").arg(FHtmlTitle));
    WriteLn(QStringLiteral("<style type=\"text/css\">"));
    // The font name is encoded because it sits inside a quoted CSS string in the page.
    WriteLn(QStringLiteral(" body {font-size: %1pt; font-family: \"%2\", \"Arial\", \"Verdana\", "
                           "\"Helvetica\", sans-serif;}")
                .arg(font->Size)
                .arg(HtmlEncode(font->Name)));
    WriteLn(QStringLiteral(" td {padding-right: 6px;}"));
    WriteLn(QStringLiteral(" div {page-break-before: auto; page-break-inside: avoid;}"));
    WriteLn(QStringLiteral(" table {border-collapse: collapse;}"));
    WriteLn(QStringLiteral("</style>"));
    WriteLn(QStringLiteral(
        " <meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>"));
    WriteLn(QStringLiteral("</head>"));
    WriteLn(QStringLiteral("<body>"));
}

void THtmlWriter::EndDocument() {
    WriteLn(QStringLiteral("</body>"));
    // Append, not WriteLn: the last line is "</html>" rather than an empty line.
    Append(QStringLiteral("</html>"));
}

namespace {

// A cell is right-aligned when it, or the first of its descendants (depth first) that is, has
// the internal alignment iEnd horizontally.
bool RightAligned(const TRpt* ARpt) {
    // The recursion stops at the first match; an element that is not a group has no descendants to
    // check.
    if (ARpt->HIntAlign() == iEnd)
        return true;
    if (const auto* g = dynamic_cast<const TRptGroup*>(ARpt))
        for (int i = 0; i < g->Count(); ++i)
            if (RightAligned(g->GetRpt(i)))
                return true;
    return false;
}

} // namespace

void THtmlWriter::WriteChildren(TRptGroup* AGroup) {
    for (int i = 0; i < AGroup->Count(); ++i)
        WriteRpt(AGroup->GetRpt(i));
}

void THtmlWriter::WriteRpt(TRpt* ARpt) {
    // The order of the tests matters: dynamic_cast also matches base classes, so derived types
    // (memo before text, every group kind before TRptGroup) must be tried first. Liner markers
    // write nothing; a liner begin turns on the bottom border for the following cells until the
    // next liner element.
    if (auto* liner = dynamic_cast<TRptLiner*>(ARpt)) {
        FInLiner = dynamic_cast<TRptLinerBegin*>(liner) != nullptr;
    } else if (auto* table = dynamic_cast<TRptTable*>(ARpt)) {
        WriteLn(QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
        // Lines inside a table must not add the paragraph break that TRptLine writes elsewhere.
        FInTable = true;
        WriteChildren(table);
        FInTable = false;
        WriteLn(QStringLiteral("</table>"));
    } else if (auto* row = dynamic_cast<TRptRow*>(ARpt)) {
        WriteLn(QStringLiteral("<tr>"));
        WriteChildren(row);
        WriteLn(QStringLiteral("</tr>"));
    } else if (auto* cell = dynamic_cast<TRptCell*>(ARpt)) {
        QString style;
        if (RightAligned(cell))
            style += QStringLiteral("text-align:right;");
        if (FInLiner)
            style += QStringLiteral("border-bottom: solid 1px black;");
        // Example: a right-aligned cell inside a liner gets the style
        // "text-align:right;border-bottom: solid 1px black;".
        if (!style.isEmpty())
            Append(QStringLiteral("<td style=\"") + style + QStringLiteral("\">"));
        else
            Append(QStringLiteral("<td>"));
        WriteChildren(cell);
        WriteLn(QStringLiteral("&#160;</td>")); // a no-break space keeps empty cells open
    } else if (auto* draw = dynamic_cast<TRptDraw*>(ARpt)) {
        WriteDraw(draw);
    } else if (auto* section = dynamic_cast<TRptSection*>(ARpt)) {
        Append(QStringLiteral("<div>"));
        WriteChildren(section);
        WriteLn(QStringLiteral("</div>"));
    } else if (auto* para = dynamic_cast<TRptParagraph*>(ARpt)) {
        // Ends any text pending on the current line, so the paragraph starts on a line of its own.
        WriteLn();
        Append(QStringLiteral("<p>"));
        WriteChildren(para);
        WriteLn(QStringLiteral("</p>"));
    } else if (auto* memo = dynamic_cast<TRptMemo*>(ARpt)) {
        WriteLn();
        Append(QStringLiteral("<p>"));
        WriteText(memo);
        WriteLn(QStringLiteral("</p>"));
    } else if (auto* tree = dynamic_cast<TRptTree*>(ARpt)) {
        WriteTree(tree);
    } else if (auto* text = dynamic_cast<TRptText*>(ARpt)) {
        WriteText(text);
    } else if (auto* line = dynamic_cast<TRptLine*>(ARpt)) {
        // A line's children are written inline; outside tables an empty paragraph after them acts
        // as the line break.
        WriteChildren(line);
        if (!FInTable)
            WriteLn(QStringLiteral("<p/>"));
    } else if (auto* group = dynamic_cast<TRptGroup*>(ARpt)) {
        WriteChildren(group);
    }
}

void THtmlWriter::WriteText(TRptText* AText) {
    const QString text = AText->Text();
    if (text.isEmpty())
        return;
    QString encoded;
    if (auto* memo = dynamic_cast<TRptMemo*>(AText)) {
        // A browser shows a line break in the text as a blank: the memo's lines are broken
        // explicitly, as they are on the printed page.
        const QStringList lines = memo->Lines();
        for (qsizetype i = 0; i < lines.size(); ++i)
            encoded += (i > 0 ? QStringLiteral("<br/>") : QString()) + HtmlEncode(lines[i]);
    } else {
        encoded = HtmlEncode(text);
    }
    const bool bold = AText->Bold();
    const bool italic = AText->Italic();
    const TColor color = AText->FontColor();
    // Colours are compared as RGB values, not as TColor objects.
    const bool colored = color.ToRgb() != FDefaultFontColor.ToRgb();
    QString s;
    // Tags open as bold, italic, colour and close in the reverse order, so they nest properly.
    if (bold)
        s += QStringLiteral("<b>");
    if (italic)
        s += QStringLiteral("<i>");
    // Example: red 255, green 0, blue 16 gives "color: #ff0010"; each part is padded to two hex
    // digits.
    if (colored)
        s += QStringLiteral("<span style=\"color: #%1%2%3\">")
                 .arg(color.Red(), 2, 16, QChar('0'))
                 .arg(color.Green(), 2, 16, QChar('0'))
                 .arg(color.Blue(), 2, 16, QChar('0'));
    s += encoded;
    if (colored)
        s += QStringLiteral("</span>");
    if (italic)
        s += QStringLiteral("</i>");
    if (bold)
        s += QStringLiteral("</b>");
    Append(s);
}

void THtmlWriter::WriteTree(TRptTree* ATree) {
    struct TCodeEntity {
        QChar Code;
        const char* Entity;
        const char* Filler;
    };
    // Character references only (also for the no-break space): a reader that does not load the
    // document type definition knows no named entities beyond the five of XML.
    static const TCodeEntity Table[] = {
        {QChar('%'), "&#160;", "&#160;"},     {QChar('*'), "&#x251c;", "&#x2500;"},
        {QChar('+'), "&#x2514;", "&#x2500;"}, {QChar('-'), "&#x2500;", "&#x2500;"},
        {QChar('|'), "&#x2502;", "&#160;"},
    };
    QString s;
    QString filler;
    // Each code character of the tree prefix becomes a box-drawing character followed by
    // FTreeIndent - 1 fillers. Example with indent 2: "|+" gives a vertical bar, a no-break space,
    // a corner and a horizontal line; "*" gives a tee, "%" a blank column.
    for (const QChar c : ATree->Text()) {
        for (const TCodeEntity& e : Table)
            if (e.Code == c) {
                s += QLatin1String(e.Entity);
                filler = QLatin1String(e.Filler);
                break;
            }
        for (int i = 1; i < FTreeIndent; ++i)
            s += filler;
    }
    Append(QStringLiteral("<span style=\"font-family: monospace;\">") + s +
           QStringLiteral("</span>"));
}

void THtmlWriter::WriteDraw(TRptDraw* ADraw) {
    // GetBitmap is a callable that produces the picture on demand; an empty callable, no image or
    // a null image writes nothing.
    if (!ADraw->GetBitmap())
        return;
    std::optional<TRgbaImage> image = ADraw->GetBitmap()();
    if (!image || image->IsNull())
        return;
    // The colour of the bottom-left pixel is made transparent as well as low-alpha pixels.
    const QByteArray gif = EncodeGif(*image, true);
    // The GIF is written as base64 inside a data URI in the src attribute, followed by the alt
    // text.
    WriteLn(QStringLiteral("<img src=\"data:image/gif;base64,"));
    WriteLn(EncodeBase64(gif) + QChar('"'));
    WriteLn(QStringLiteral("alt=\"Report Draw Element\"/>"));
}

} // namespace lumo
