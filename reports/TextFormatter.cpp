/*
 * Implements the plain-text formatters on top of TTextPage, which keeps a page as a list of lines
 * that grow on demand and are overwritten column by column. TTextFormatter maps every drawing call
 * to one character per unit. BeginPrint drops the pages of an earlier run, each BeginPage adds a
 * page whose fresh lines are as wide as the horizontal offset plus the page width, and EndPage
 * trims the page just finished. WriteToFile, SaveToFile and AddToStrings read the pages out
 * afterwards. TDataFormatter reuses the pages but appends texts to the last line, keeping the last
 * row and right edge written so it can put tabs between texts instead of placing them by column.
 */
#include "reports/TextFormatter.h"

#include "base/Encoding.h"

#include <algorithm>
#include <limits>

namespace lumo {

// ---------------------------------------------------------------------------------------------
// TTextPage

TTextPage::TTextPage(int ADefaultLength) {
    SetDefaultLength(ADefaultLength);
}

void TTextPage::SetDefaultLength(int ALength) {
    // Negative lengths become 0, and FAddStr is the blank line that EnsureLines appends, so every
    // fresh line starts with FDefaultLength spaces.
    FDefaultLength = std::max(ALength, 0);
    FAddStr = QString(FDefaultLength, QChar(' '));
}

void TTextPage::EnsureLines(const TRect& ARect) {
    while (Count() <= ARect.Bottom)
        FLines.append(FAddStr);
}

void TTextPage::EnsureRect(const TRect& ARect) {
    EnsureLines(ARect);
    if (ARect.Bottom < 0)
        return;
    QString& line = FLines[ARect.Bottom];
    // Only line Bottom is padded, so that column Right exists; a line that is already longer keeps
    // its length.
    if (line.size() < ARect.Right + 1)
        line += QString(ARect.Right + 1 - line.size(), QChar(' '));
}

void TTextPage::Write(const QString& AText) {
    // Appends to the end of the last line without any position; TDataFormatter builds its rows
    // this way, and an empty page first gets one fresh line.
    if (AText.isEmpty())
        return;
    if (FLines.isEmpty())
        FLines.append(FAddStr);
    FLines.last() += AText;
}

void TTextPage::WriteCols(const TRect& ARect, const QString& AText, int AFrom, int ATo) {
    // A rectangle without rows, a negative top or an empty text writes nothing.
    if (ARect.Top < 0 || ARect.Bottom < ARect.Top || AText.isEmpty())
        return;
    EnsureRect(ARect);
    QString& line = FLines[ARect.Top];
    const int n = static_cast<int>(AText.size());
    // Character i lands in column Left + i only when that column is inside the line and inside
    // AFrom..ATo; with Left 8, text "abcd" and clip 9..10, only 'b' and 'c' are written. Text
    // never wraps onto another line.
    for (int i = 0; i < n; ++i) {
        const int col = ARect.Left + i;
        if (col >= 0 && col < line.size() && col >= AFrom && col <= ATo)
            line[col] = AText[i];
    }
}

void TTextPage::Write(const TRect& ARect, const QString& AText) {
    // With an unbounded column range only the line's own length limits the text.
    WriteCols(ARect, AText, 0, std::numeric_limits<int>::max());
}

void TTextPage::WriteClip(const TRect& ARect, const TRect& AClip, const QString& AText) {
    WriteCols(ARect, AText, AClip.Left, AClip.Right);
}

void TTextPage::TrimPage() {
    for (QString& line : FLines) {
        qsizetype n = line.size();
        // Every code unit up to 32 counts as trailing, so tabs and form feeds at the end go as
        // well as blanks.
        while (n > 0 && line[n - 1].unicode() <= 32)
            --n;
        line.truncate(n);
    }
}

QString TreePatternString(TTreePattern APattern) {
    // Each pattern has five characters, one for each code in TreeCodes, in the same order; a value
    // outside the enumeration gets the links pattern.
    switch (APattern) {
    case tpNone:
        return QStringLiteral("     ");
    case tpLinks:
        return QStringLiteral(" |*+-");
    case tpPlusMinus:
        return QStringLiteral(" |++-");
    case tpDots:
        return QStringLiteral(" ... ");
    case tpAllDots:
        return QStringLiteral(".... ");
    case tpUser:
        return QStringLiteral("|||| ");
    }
    return QStringLiteral(" |*+-");
}

namespace {

const QString TreeCodes = QStringLiteral("%|*+-");

QChar TreeChar(const QString& APattern, QChar ACode) {
    const qsizetype i = TreeCodes.indexOf(ACode);
    // A code that is not in TreeCodes draws a blank.
    return i >= 0 ? APattern[i] : QChar(' ');
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TTextFormatter

TTextFormatter::TTextFormatter(TReport* AReport, const TLengths& APageOffset,
                               const TLengths& APageDim)
    : TFormatter(AReport, APageOffset, APageDim) {}

TTextFormatter::~TTextFormatter() = default;

void TTextFormatter::BeginPrint() {
    TFormatter::BeginPrint();
    FTextPages.clear();
}

void TTextFormatter::BeginPage() {
    TFormatter::BeginPage();
    // The page width includes the horizontal offset, so columns written at the offset already
    // exist on fresh lines.
    FTextPages.push_back(std::make_unique<TTextPage>(FPageOffset[dirH] + FPageDim[dirH]));
}

void TTextFormatter::EndPage() {
    TFormatter::EndPage();
    // Pages are appended, so the current page is the one that is ending.
    if (TTextPage* p = CurrPage())
        p->TrimPage();
}

int TTextFormatter::TextWidth(const QString& AText) {
    return static_cast<int>(AText.size());
}

int TTextFormatter::TextHeight(const QString&) {
    return 1;
}

int TTextFormatter::TreeWidth(const QString& ATree) {
    // Each tree code takes FTreeIndent columns; DrawTree expands the codes to the same width.
    return static_cast<int>(ATree.size()) * FTreeIndent;
}

int TTextFormatter::DimLength(const TDimension& ADim) {
    const double d = ADim.Distance;
    // Ten units to the inch: 25.4 mm gives 10, 0.25 inch gives 2.5, which rounds to 2. Points use
    // 72.27 to the inch. uMeasure gives -1 rather than a length, and every other unit counts one
    // character or line per unit.
    switch (ADim.DistUnit) {
    case uMeasure:
        return -1;
    case uMM:
        return RoundHalfEven(d * 10.0 / 25.4);
    case uInch:
        return RoundHalfEven(d * 10.0);
    case uPt:
        return RoundHalfEven(d * 10.0 / 72.27);
    default:
        return RoundHalfEven(d);
    }
}

void TTextFormatter::DrawText(const TRect& ARect, const QString& AText) {
    if (TTextPage* p = CurrPage())
        p->Write(ARect, AText);
}

void TTextFormatter::DrawTextClip(const TRect& ARect, const TRect& AClip, const QString& AText) {
    if (TTextPage* p = CurrPage())
        p->WriteClip(ARect, AClip, AText);
}

void TTextFormatter::DrawTree(const TRect& ARect, const QString& ATree) {
    const QString pattern = TreePatternString(FTreePattern);
    QString s;
    // Each code becomes its pattern character followed by FTreeIndent - 1 fill characters.
    // Junctions '*' and '+' are filled with the pattern's '-' character to draw the connector, and
    // all others with blanks. With indent 3 and the links pattern, "|*" becomes "|  *--".
    for (const QChar c : ATree) {
        s += TreeChar(pattern, c);
        const bool joins = c == QChar('*') || c == QChar('+');
        const QChar fill = joins ? TreeChar(pattern, QChar('-')) : QChar(' ');
        for (int i = 1; i < FTreeIndent; ++i)
            s += fill;
    }
    DrawText(ARect, s);
}

void TTextFormatter::DrawLiner(const TRect& ABeginRect, const TRect& AEndRect, int ALines) {
    // Only a rule along one line is drawn; rectangles on different lines, or an end that lies
    // before the begin, draw nothing.
    if (ABeginRect.Top != AEndRect.Top || AEndRect.Right < ABeginRect.Left)
        return;
    const QChar rule = ALines < 2 ? FRuleSingle : FRuleDouble;
    // The rule runs from the begin's Left to the end's Right inclusive, so Left 4 and Right 9 give
    // six characters; fewer than two lines give the single rule.
    DrawText(ABeginRect, QString(AEndRect.Right - ABeginRect.Left + 1, rule));
}

void TTextFormatter::SetRuleChars(QChar ASingle, QChar ADouble) {
    FRuleSingle = ASingle;
    FRuleDouble = ADouble;
}

// Frames draw nothing on a text page.
void TTextFormatter::DrawFrame(const TRect&, TPenStyle, const QString&, bool) {}

void TTextFormatter::DrawGraphic(const TRect& ARect, const TDrawCallBack&, TParam*) {
    // The placeholder is clipped to its own rectangle so it never spills into neighbouring
    // columns.
    DrawTextClip(ARect, ARect, QStringLiteral("*Graphic*"));
}

void TTextFormatter::WriteToFile(QString& AFile) const {
    // Pages skipped for having no lines do not clear first, so no form feed is written for them.
    bool first = true;
    for (const auto& page : FTextPages) {
        if (page->Count() == 0)
            continue;
        if (!first)
            AFile += QChar(12);
        first = false;
        // The page's lines already begin with the top offset: the boxes were moved onto the
        // page by it.
        for (const QString& line : page->Lines())
            AFile += line + QStringLiteral("\r\n");
    }
    if (FAborted)
        AFile += AbortedLine + QStringLiteral("\r\n");
}

void TTextFormatter::SaveToFile(const QString& AFileName) const {
    QString text;
    WriteToFile(text);
    // The whole text is built in memory, encoded to 8 bits and then written in one call.
    WriteFileAtomic(AFileName, Encode8Bit(text));
}

void TTextFormatter::AddToStrings(QStringList& AStr) const {
    // Pages are joined with nothing between them.
    for (const auto& page : FTextPages)
        AStr += page->Lines();
    if (FAborted)
        AStr += AbortedLine;
}

void TTextFormatter::AssignToStrings(QStringList& AStr) const {
    AStr.clear();
    AddToStrings(AStr);
}

// ---------------------------------------------------------------------------------------------
// TDataFormatter

TDataFormatter::TDataFormatter(TReport* AReport, const TLengths& APageOffset,
                               const TLengths& APageDim)
    : TTextFormatter(AReport, APageOffset, APageDim) {}

void TDataFormatter::BeginPrint() {
    TTextFormatter::BeginPrint();
    // -1 marks that no row has been written yet, so the first text gets no leading tab.
    FLastTop = -1;
    FLastLeft = -1;
    FStartCount = 0;
    FFillPending = false;
}

void TDataFormatter::DrawText(const TRect& ARect, const QString& AText) {
    TTextPage* page = CurrPage();
    if (page == nullptr)
        return;
    // Of consecutive empty lines (a lone blank at the left edge) every second one is written.
    if (ARect.Left == 0 && ARect.Right == 0 && AText == QLatin1String(" ")) {
        // Any text or tree that is written resets the counter, so only the blanks of one unbroken
        // run are paired.
        if (FStartCount++ == 0)
            return;
    }
    // Makes row ARect.Top exist; the text itself is appended to the last line, not placed at a
    // column.
    page->EnsureLines(ARect);
    // A new row forgets the previous right edge, so its first text gets no tab.
    if (ARect.Top > FLastTop) {
        FLastTop = ARect.Top;
        FLastLeft = -1;
    }
    // A tab goes in before a text when there is a column gap after the previous text (previous
    // Right 5, this Left 7) or a fill came between them; a text starting at Left 6 joins directly.
    if (FLastLeft >= 0 && (FLastLeft + 1 < ARect.Left || FFillPending))
        page->Write(QStringLiteral("\t"));
    page->Write(AText);
    FLastTop = ARect.Top;
    FLastLeft = ARect.Right;
    FStartCount = 0;
    FFillPending = false;
}

void TDataFormatter::DrawTextClip(const TRect& ARect, const TRect&, const QString& AText) {
    // The clip is ignored: the whole text is written.
    DrawText(ARect, AText);
}

void TDataFormatter::DrawTree(const TRect& ARect, const QString& ATree) {
    TTextPage* page = CurrPage();
    if (page == nullptr)
        return;
    page->EnsureLines(ARect);
    // The tree becomes one blank per code, whatever FTreeIndent is.
    page->Write(QString(ATree.size(), QChar(' ')));
    FLastTop = ARect.Top;
    FLastLeft = ARect.Right;
    FStartCount = 0;
    FFillPending = false;
}

void TDataFormatter::DrawLiner(const TRect&, const TRect&, int) {}

void TDataFormatter::DrawFill(const TRect& ARect) {
    // Only a fill on the row of the last text, after some text on that row, asks for a tab; the
    // next DrawText writes it even when the texts touch.
    if (ARect.Top == FLastTop && FLastLeft >= 0)
        FFillPending = true;
}

} // namespace lumo
