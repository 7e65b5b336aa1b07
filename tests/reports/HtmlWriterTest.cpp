// HTML output: the document frame, element mapping, text encoding, tree entities, GIF pictures,
// and a well-formedness check of a whole document by an XML parser.
#include "ReportTestSupport.h"

#include "base/Encoding.h"
#include "reports/Code64.h"
#include "reports/GifEncoder.h"
#include "reports/HtmlWriter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gif_lib.h>
#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::MakeReport;

namespace {

// The fixed opening of every document, up to and including <body>. BodyLines skips exactly this
// many lines, so any change to the head section breaks these tests. The title line shows Title's
// ampersand escaped.
const QStringList DocumentBeginning = {
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">",
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"sl\" lang=\"sl\">",
    "<head>",
    " <title>Poro\u010dilo &amp; LUMO</title>",
    "<style type=\"text/css\">",
    " body {font-size: 10pt; font-family: \"Arial\", \"Arial\", \"Verdana\", \"Helvetica\", "
    "sans-serif;}",
    " td {padding-right: 6px;}",
    " div {page-break-before: auto; page-break-inside: avoid;}",
    " table {border-collapse: collapse;}",
    "</style>",
    " <meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>",
    "</head>",
    "<body>",
};

const QString Title = QStringLiteral("Poro\u010dilo & LUMO");

// The lines of the body of a one-report document, up to "</body>" (which is written on the
// line where the body ends).
QStringList BodyLines(TReport* AReport, int ATreeIndent = 2) {
    // Writes one report, finishes the document and keeps what follows the fixed opening. Because
    // "</body>\n</html>" is cut from the joined text, a body whose last line ended with a break
    // leaves a trailing empty string, while text written directly before "</body>" does not. For
    // example, "A<p/>" followed by "</body>" on its own line gives {"A<p/>", ""}.
    THtmlWriter writer(Title);
    // The default indent of 2 is the one most tests expect; only the tree test passes 1.
    writer.SetTreeIndent(ATreeIndent);
    writer.WriteReport(AReport);
    writer.Finish();
    QString body = writer.Lines().mid(DocumentBeginning.size()).join(QChar('\n'));
    EXPECT_TRUE(body.endsWith(QStringLiteral("</body>\n</html>")));
    body.chop(static_cast<int>(QStringLiteral("</body>\n</html>").size()));
    return body.split(QChar('\n'));
}

// A GIF decoded from memory: size, palette indices, colour table, transparent index.
struct TDecodedGif {
    int Width = 0;
    int Height = 0;
    std::vector<int> Indices;
    std::vector<std::uint32_t> Colors;
    int Transparent = -1;
    // Colours are packed as 0xRRGGBB without alpha. Pixels are stored row by row, so (x, y) is at
    // index y × Width + x.
    std::uint32_t Rgb(int x, int y) const {
        return Colors[static_cast<size_t>(Indices[static_cast<size_t>(y * Width + x)])];
    }
    bool Clear(int x, int y) const {
        return Indices[static_cast<size_t>(y * Width + x)] == Transparent;
    }
};

// Decodes a GIF held in memory through giflib. On any failure, or when there is no image, the
// default result is returned, so callers see a width of 0 and no pixels.
TDecodedGif DecodeGif(const QByteArray& AGif) {
    struct TSource {
        const QByteArray* Data;
        int Pos;
    } source{&AGif, 0};
    // giflib pulls bytes through this callback. It copies at most what is left after Pos and
    // returns the number copied, so a short buffer ends the read instead of overrunning it.
    auto read = [](GifFileType* gif, GifByteType* buf, int n) {
        auto* s = static_cast<TSource*>(gif->UserData);
        const int k = std::min(n, static_cast<int>(s->Data->size()) - s->Pos);
        std::memcpy(buf, s->Data->constData() + s->Pos, static_cast<size_t>(k));
        s->Pos += k;
        return k;
    };
    int err = 0;
    GifFileType* gif = DGifOpen(&source, read, &err);
    TDecodedGif result;
    // The file handle is closed on the failure path as well, but only when opening succeeded.
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        if (gif != nullptr)
            DGifCloseFile(gif, &err);
        return result;
    }
    result.Width = gif->SWidth;
    result.Height = gif->SHeight;
    const SavedImage& image = gif->SavedImages[0];
    // The first image's own colour table takes precedence over the global one.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    for (int i = 0; i < map->ColorCount; ++i)
        result.Colors.push_back((static_cast<std::uint32_t>(map->Colors[i].Red) << 16) |
                                (static_cast<std::uint32_t>(map->Colors[i].Green) << 8) |
                                map->Colors[i].Blue);
    for (int i = 0; i < result.Width * result.Height; ++i)
        result.Indices.push_back(image.RasterBits[i]);
    GraphicsControlBlock gcb;
    // Only a graphics control block on the first image can set a transparent index; otherwise it
    // stays -1.
    if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK)
        result.Transparent = gcb.TransparentColor;
    DGifCloseFile(gif, &err);
    return result;
}

// A small picture: white with a red square and a blue dot.
TRgbaImage Picture() {
    // 6 × 4 opaque white (ARGB). The red square covers x and y 1..2 and the blue pixel sits at (5,
    // 0), three colours in all.
    TRgbaImage image(6, 4, 0xffffffffu);
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 2; ++x)
            image.SetPixel(x, y, 0xffff0000u);
    image.SetPixel(5, 0, 0xff0000ffu);
    return image;
}

} // namespace

TEST(Code64, StandardAlphabetWithoutPadding) {
    // Output has no '=' padding: one byte gives two characters, two bytes three, three bytes four.
    // The two-byte case checks the alphabet's two non-alphanumeric characters.
    EXPECT_EQ(EncodeBase64(QByteArray("M")), QStringLiteral("TQ"));
    EXPECT_EQ(EncodeBase64(QByteArray("Ma")), QStringLiteral("TWE"));
    EXPECT_EQ(EncodeBase64(QByteArray("Man")), QStringLiteral("TWFu"));
    EXPECT_EQ(EncodeBase64(QByteArray("\xfb\xff", 2)), QStringLiteral("+/8"));
    EXPECT_EQ(EncodeBase64(QByteArray()), QString());
}

TEST(GifEncoder, PaletteAndTransparency) {
    // With transparency on, the corner's white becomes the transparent index. Both left corners
    // are white, so this check does not depend on row order.
    const TDecodedGif gif = DecodeGif(EncodeGif(Picture(), true));
    ASSERT_EQ(gif.Width, 6);
    ASSERT_EQ(gif.Height, 4);
    EXPECT_TRUE(gif.Clear(0, 0)) << "the bottom-left colour is the transparent one";
    EXPECT_FALSE(gif.Clear(1, 1));
    EXPECT_EQ(gif.Rgb(1, 1), 0xff0000u);
    EXPECT_EQ(gif.Rgb(5, 0), 0x0000ffu);

    // With transparency off there is no transparent index, and the corner keeps its white.
    const TDecodedGif opaque = DecodeGif(EncodeGif(Picture(), false));
    EXPECT_EQ(opaque.Transparent, -1);
    EXPECT_EQ(opaque.Rgb(0, 0), 0xffffffu);

    // A pixel with alpha 0 decodes as transparent even though transparency was not requested,
    // while the opaque green keeps its colour.
    TRgbaImage alpha(2, 1, 0x00000000u);
    alpha.SetPixel(1, 0, 0xff00ff00u);
    const TDecodedGif a = DecodeGif(EncodeGif(alpha, false));
    EXPECT_TRUE(a.Clear(0, 0));
    EXPECT_EQ(a.Rgb(1, 0), 0x00ff00u);
    // An empty image encodes to no bytes at all.
    EXPECT_TRUE(EncodeGif(TRgbaImage()).isEmpty());
}

TEST(GifEncoder, ManyColoursAreReduced) {
    // Red grows with x and green with y in steps of 4, giving 64 × 64 = 4096 distinct colours,
    // more than a GIF palette can hold.
    TRgbaImage image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.SetPixel(x, y,
                           0xff000000u | (static_cast<std::uint32_t>(x * 4) << 16) |
                               (static_cast<std::uint32_t>(y * 4) << 8) | 0x80u);
    const TDecodedGif gif = DecodeGif(EncodeGif(image, false));
    ASSERT_EQ(gif.Width, 64);
    EXPECT_LE(gif.Colors.size(), 256u);
    // The original corner colour has red and green of 63 × 4 = 252; palette reduction may move
    // each by up to 24.
    const std::uint32_t c = gif.Rgb(63, 63);
    EXPECT_NEAR(static_cast<int>((c >> 16) & 255), 252, 24);
    EXPECT_NEAR(static_cast<int>((c >> 8) & 255), 252, 24);
}

TEST(HtmlWriter, EmptyReport) {
    auto report = MakeReport();
    THtmlWriter writer(Title);
    writer.WriteReport(report.get());
    const QString html = writer.AsString();
    // An empty report gives only the frame, with every line ended by CR LF, the last line
    // included.
    EXPECT_EQ(html, (DocumentBeginning + QStringList{"</body>", "</html>"}).join("\r\n") +
                        QStringLiteral("\r\n"));
    // AsString finishes the document, so calling it a second time must not add another closing.
    EXPECT_EQ(writer.AsString(), html) << "finishing twice changes nothing";
}

TEST(HtmlWriter, LinesAndTableRows) {
    auto report = MakeReport();
    TRptLine* line = report->NewLine();
    line->Wr(QStringLiteral("Kriterij"));
    line->Wr(QStringLiteral("Opis"));
    line->HFill();
    TRptTable* table = report->NewTable(QStringLiteral("t"));
    table->NewField(QString());
    table->NewField(QString())->SetHIntAlign(iEnd);
    TRptRow* head = table->NewRow();
    head->BeginLiner(iEnd);
    head->TextCells(QStringLiteral("Ime|Vrednost"));
    head->EndLiner();
    TRptRow* row = table->NewRow();
    row->TextCells(QStringLiteral("a|1"));
    // HFill ends the text line with "<p/>". The liner row puts a bottom border on each header
    // cell, the right-aligned field adds text-align:right, and every cell ends with a non-breaking
    // space. The final "" comes from the break after "</table>".
    EXPECT_EQ(BodyLines(report.get()),
              (QStringList{
                  "KriterijOpis<p/>",
                  "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">",
                  "<tr>",
                  "<td style=\"border-bottom: solid 1px black;\">Ime&#160;</td>",
                  "<td style=\"text-align:right;border-bottom: solid 1px black;\">"
                  "Vrednost&#160;</td>",
                  "</tr>",
                  "<tr>",
                  "<td>a&#160;</td>",
                  "<td style=\"text-align:right;\">1&#160;</td>",
                  "</tr>",
                  "</table>",
                  "",
              }));
}

TEST(HtmlWriter, RightAlignmentFoundInDescendants) {
    auto report = MakeReport();
    TRptTable* table = report->NewTable(QStringLiteral("t"));
    TRptCell* cell = table->NewRow()->NewCell();
    cell->NewLine()->Wr(QStringLiteral("x"))->SetHIntAlign(iEnd);
    // The cell has no field alignment; the right alignment comes from the text inside it.
    EXPECT_TRUE(BodyLines(report.get())
                    .contains(QStringLiteral("<td style=\"text-align:right;\">x&#160;</td>")));
}

TEST(HtmlWriter, SectionsParagraphsAndMemos) {
    auto report = MakeReport();
    // A section opens a <div>, and its direct text follows on the same line. The div closes after
    // the section's last child.
    TRptSection* s = report->NewSection(QStringLiteral("s"));
    s->Wr(QStringLiteral("a"));
    TRptParagraph* p = s->NewParagraph();
    p->Wr(QStringLiteral("b"));
    s->WrMemo(QStringLiteral("c\r\nd"));
    // Traced: the leading CR LF is dropped, "\n\r" counts as one break, and "\r" and the final
    // "\n" count as one each, giving three <br/>. The "<" is escaped, and bold wraps the whole
    // memo inside its <p>.
    TRptMemo* memo = s->WrMemo(QStringLiteral("\r\ne < f\n\rg\rh\n"));
    memo->SetBold(true);
    // Memo lines are broken as on the printed page (a browser would show the line break
    // characters as blanks): a leading break gives no empty line, a final one an empty last
    // line.
    EXPECT_EQ(BodyLines(report.get()),
              (QStringList{"<div>a", "<p>b</p>", "", "<p>c<br/>d</p>", "",
                           "<p><b>e &lt; f<br/>g<br/>h<br/></b></p>", "</div>", ""}));
}

TEST(HtmlWriter, TextStyleAndEncoding) {
    auto report = MakeReport();
    // Bold wraps the colour span, and <, ", & and ' all become entities.
    TRptText* t = report->Wr(QStringLiteral("a < b \"c\" & d's"));
    t->SetBold(true);
    t->SetFontColor(clRed);
    // The tab stays literal, CR and LF become numeric character references, and \x01 is dropped.
    TRptText* i = report->Wr(QStringLiteral("x\ty\rz\n\x01"));
    i->SetItalic(true);
    // An empty text adds nothing to the output.
    report->Wr(QString());
    TRptText* sys = report->Wr(QStringLiteral("w"));
    sys->SetFontColor(clWindowText); // resolves to the report's black
    // Report-level texts share one line, and "</body>" follows right after, so there is no
    // trailing empty string.
    EXPECT_EQ(BodyLines(report.get()),
              (QStringList{"<b><span style=\"color: #ff0000\">a &lt; b &quot;c&quot; &amp; "
                           "d&apos;s</span></b><i>x\ty&#13;z&#10;</i>w"}));
}

TEST(HtmlWriter, TreeCodesAsEntities) {
    auto report = MakeReport();
    // Each Tree call becomes one monospace span with one or two entities per code. At indent 2
    // every code fills two columns: a glyph plus a non-breaking space or bar, or two spaces for
    // "%". The "x" adds no entity at either indent.
    report->Tree(QStringLiteral("|*"));
    report->Tree(QStringLiteral("%+-x"));
    EXPECT_EQ(BodyLines(report.get()),
              QStringList{QStringLiteral("<span style=\"font-family: monospace;\">"
                                         "&#x2502;&#160;&#x251c;&#x2500;</span>"
                                         "<span style=\"font-family: monospace;\">"
                                         "&#160;&#160;&#x2514;&#x2500;&#x2500;&#x2500;&#x2500;"
                                         "</span>")});
    // At indent 1 each code keeps only its first column: "%" becomes one space and "+" one corner,
    // and the dashes shrink to one bar.
    EXPECT_EQ(BodyLines(report.get(), 1)[0],
              QStringLiteral("<span style=\"font-family: monospace;\">&#x2502;&#x251c;</span>"
                             "<span style=\"font-family: monospace;\">&#160;&#x2514;&#x2500;"
                             "</span>"))
        << "indent 1: no fillers";
}

TEST(HtmlWriter, DrawingsAsGifDataUris) {
    auto report = MakeReport();
    // Only the image producer is given; the HTML output uses the image, not a canvas callback.
    report->Draw(nullptr, [] { return std::optional<TRgbaImage>(Picture()); });
    report->Draw(nullptr, [] { return std::optional<TRgbaImage>(); }); // skipped
    report->Draw(nullptr, nullptr);                                    // skipped
    const QStringList body = BodyLines(report.get());
    // The three lines of the img tag plus the trailing empty string after it.
    ASSERT_EQ(body.size(), 4);
    EXPECT_EQ(body[0], QStringLiteral("<img src=\"data:image/gif;base64,"));
    EXPECT_EQ(body[2], QStringLiteral("alt=\"Report Draw Element\"/>"));
    ASSERT_TRUE(body[1].endsWith(QChar('"')));
    // The base64 line ends with the quote closing src; removing it leaves the encoded GIF.
    const QByteArray gif = QByteArray::fromBase64(body[1].chopped(1).toLatin1());
    EXPECT_TRUE(gif.startsWith("GIF89a"));
    EXPECT_EQ(DecodeGif(gif).Width, 6);
}

TEST(HtmlWriter, SeveralReportsShareOneDocument) {
    auto a = MakeReport();
    a->NewLine()->Wr(QStringLiteral("A"));
    auto b = MakeReport();
    // The second report's different font size does not start a second document frame.
    b->SetFontSize(opSet, 12);
    b->NewLine()->Wr(QStringLiteral("B"));
    THtmlWriter writer(Title);
    writer.WriteReport(a.get());
    writer.WriteReport(b.get());
    const QString html = writer.AsString();
    EXPECT_EQ(html.count(QStringLiteral("<body>")), 1);
    // Each report ends with "<p/>", and reports follow one another with nothing between them.
    EXPECT_TRUE(html.contains(QStringLiteral("A<p/>\r\nB<p/>\r\n</body>\r\n</html>\r\n")));
}

TEST(HtmlWriter, SavedAsUtf8WithByteOrderMark) {
    auto report = MakeReport();
    report->Wr(QStringLiteral("\u010d"));
    THtmlWriter writer(Title);
    writer.WriteReport(report.get());
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("LUMOReport.html"));
    writer.WriteToFile(name);
    const QByteArray bytes = ReadFileBytes(name);
    // The file starts with a UTF-8 byte order mark and keeps CR LF line ends. The one character is
    // stored in UTF-8 right before "</body>".
    EXPECT_TRUE(bytes.startsWith("\xef\xbb\xbf<!DOCTYPE"));
    EXPECT_TRUE(bytes.endsWith("\r\n<body>\r\n\xc4\x8d</body>\r\n</html>\r\n"));
}

TEST(HtmlWriter, WholeDocumentIsWellFormed) {
    // The test skips when the validator cannot be found on the path.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    // Markup characters in the report title and, below, in the document title must come out
    // escaped.
    auto report = MakeReport(QStringLiteral("<Poročilo> & \"vse\""));
    report->Header()->WrMacro(QStringLiteral("page")); // page parts are not written
    TRptSection* s = report->NewSection(QStringLiteral("Drevo"));
    TRptLine* title = s->NewLine();
    title->Wr(QStringLiteral("Model: <avto> & 'cena'"))->SetBold(true);
    title->HFill();
    for (const char* code : {"*", "|+", "%+"}) {
        TRptLine* l = s->NewLine();
        l->Tree(QString::fromLatin1(code));
        l->Wr(QStringLiteral("atribut"))->SetFontColor(TColor::Rgb(0, 128, 0));
    }
    s->WrMemo(QStringLiteral("Prva vrstica\r\ndruga\rtretja\n\x02konec"));
    TRptParagraph* p = s->NewParagraph();
    p->Wr(QStringLiteral("Odstavek z besedami"))->SetItalic(true);
    TRptTable* t = s->NewTable(QStringLiteral("Tabela"));
    t->NewField(QString());
    t->NewField(QString())->SetHIntAlign(iEnd);
    TRptRow* head = t->NewRow();
    head->BeginLiner(iEnd);
    head->TextCells(QStringLiteral("Ime|Vrednost"));
    head->EndLiner();
    t->NewRow()->TextCells(QStringLiteral("a&b|<1>"));
    // A cell spanning both fields with empty text still has to produce well-formed markup.
    t->NewRow()->NewMultiCell(2)->Wr(QString());
    report->EmptyLine();
    report->Draw(nullptr, [] { return std::optional<TRgbaImage>(Picture()); });

    THtmlWriter writer(QStringLiteral("Poročilo LUMO & <test>"));
    writer.WriteReport(report.get());
    // The same report written twice into one document must stay well-formed.
    writer.WriteReport(report.get());
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("LUMOReport.html"));
    writer.WriteToFile(name);
    // Setting LUMO_KEEP_HTML keeps a copy of the file at that path for inspection.
    if (qEnvironmentVariableIsSet("LUMO_KEEP_HTML"))
        QFile::copy(name, qEnvironmentVariable("LUMO_KEEP_HTML"));

    QProcess lint;
    // --noout suppresses the parsed tree so only problems reach stderr, and --nonet stops the DTD
    // from being fetched.
    lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), name});
    ASSERT_TRUE(lint.waitForFinished(30000));
    const QString errors = QString::fromUtf8(lint.readAllStandardError());
    // Both a zero exit code and an empty error stream are required.
    EXPECT_EQ(lint.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
}
