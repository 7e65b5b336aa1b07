#pragma once
// Device formatters for plain text: TTextFormatter draws every page onto a grid of characters
// (one unit is one character or one line), TDataFormatter writes tab-separated data.

#include "reports/Formatter.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace lumo {

/// One text page: a list of lines.
class TTextPage {
public:
    explicit TTextPage(int ADefaultLength = 0);

    /// Width of a fresh line (values below 1 are stored as 0).
    int DefaultLength() const { return FDefaultLength; }
    void SetDefaultLength(int ALength);
    int Count() const { return static_cast<int>(FLines.size()); }
    const QStringList& Lines() const { return FLines; }
    QString& Line(int Idx) { return FLines[Idx]; }

    /// Appends fresh lines until line ARect.Bottom exists (lines from 0).
    void EnsureLines(const TRect& ARect);
    /// EnsureLines, then pads line ARect.Bottom with blanks to ARect.Right + 1 characters.
    void EnsureRect(const TRect& ARect);
    /// Appends AText to the last line.
    void Write(const QString& AText);
    /// Writes AText into line ARect.Top from column ARect.Left, over what is there; characters
    /// outside the line are dropped.
    void Write(const TRect& ARect, const QString& AText);
    /// Write, keeping only the columns AClip.Left..AClip.Right.
    void WriteClip(const TRect& ARect, const TRect& AClip, const QString& AText);
    /// Removes trailing blanks and control characters from every line.
    void TrimPage();

private:
    void WriteCols(const TRect& ARect, const QString& AText, int AFrom, int ATo);

    int FDefaultLength = 0;
    QString FAddStr;
    QStringList FLines;
};

/// Single rule character (U+00C4; byte 196 in the saved files).
inline constexpr char16_t RuleSingleChar = 0x00C4;
/// Double rule character (U+00CD; byte 205 in the saved files).
inline constexpr char16_t RuleDoubleChar = 0x00CD;
/// What bytes 196 and 205 show in the OEM code pages: the single and double horizontal lines
/// of box drawing (U+2500, U+2550).
inline constexpr char16_t BoxSingleChar = 0x2500;
inline constexpr char16_t BoxDoubleChar = 0x2550;
/// The rules of text files in Windows-1250, where bytes 196 and 205 would read as letters.
inline constexpr char16_t FileRuleSingleChar = u'-';
inline constexpr char16_t FileRuleDoubleChar = u'=';

/// The pattern string of a tree pattern: the characters for the codes "%|*+-".
QString TreePatternString(TTreePattern APattern);

/// Paginated text: ten characters and ten lines to the inch.
class TTextFormatter : public TFormatter {
public:
    /// APageDim: width in characters and height in lines (a height of 0 gives one page).
    TTextFormatter(TReport* AReport, const TLengths& APageOffset, const TLengths& APageDim);
    ~TTextFormatter() override;

    /// The page Idx, from 1.
    TTextPage* Page(int Idx) const { return FTextPages.at(static_cast<size_t>(Idx - 1)).get(); }
    TTextPage* CurrPage() const { return FTextPages.empty() ? nullptr : FTextPages.back().get(); }
    int PageCount() const { return static_cast<int>(FTextPages.size()); }

    void BeginPrint() override;
    void BeginPage() override;
    void EndPage() override;

    int TextWidth(const QString& AText) override;
    int TextHeight(const QString& AText) override;
    int TreeWidth(const QString& ATree) override;
    int DimLength(const TDimension& ADim) override;
    void DrawText(const TRect& ARect, const QString& AText) override;
    void DrawTextClip(const TRect& ARect, const TRect& AClip, const QString& AText) override;
    void DrawTree(const TRect& ARect, const QString& ATree) override;
    void DrawLiner(const TRect& ABeginRect, const TRect& AEndRect, int ALines) override;
    void DrawFrame(const TRect& ARect, TPenStyle APenStyle, const QString& AText,
                   bool ARounded) override;
    void DrawGraphic(const TRect& ARect, const TDrawCallBack& AOnDraw, TParam* AParam) override;

    /// Appends the pages to the text of a file: a form feed before every page but the first
    /// (on the page's first line), every line ending with CR LF (a page's lines begin with the
    /// empty lines of the top offset); the abort line after an aborted run. Pages without lines
    /// are skipped.
    void WriteToFile(QString& AFile) const;
    /// Saves the pages as 8-bit text (the rule characters as bytes 196 and 205), whole or not at
    /// all; EFileError when the file cannot be written.
    void SaveToFile(const QString& AFileName) const;
    /// Appends the lines of every page (no form feeds, no offset lines), then the abort line
    /// after an aborted run.
    void AddToStrings(QStringList& AStr) const;
    void AssignToStrings(QStringList& AStr) const;

    /// The characters of single and double rules (RuleSingleChar and RuleDoubleChar unless set):
    /// text that is not stored in the 8-bit code page can use the box-drawing characters those
    /// bytes stand for.
    void SetRuleChars(QChar ASingle, QChar ADouble);

protected:
    std::vector<std::unique_ptr<TTextPage>> FTextPages;

private:
    QChar FRuleSingle = QChar(RuleSingleChar);
    QChar FRuleDouble = QChar(RuleDoubleChar);
};

/// Tab-separated data: texts of a row joined, a tab for every horizontal gap, no rules.
class TDataFormatter : public TTextFormatter {
public:
    /// APageDim: (0, height) for unlimited width.
    TDataFormatter(TReport* AReport, const TLengths& APageOffset, const TLengths& APageDim);

    /// Also forgets the row state of a previous run.
    void BeginPrint() override;

    void DrawText(const TRect& ARect, const QString& AText) override;
    void DrawTextClip(const TRect& ARect, const TRect& AClip, const QString& AText) override;
    void DrawTree(const TRect& ARect, const QString& ATree) override;
    void DrawLiner(const TRect& ABeginRect, const TRect& AEndRect, int ALines) override;
    /// A fill separates the texts around it by a tab even where it has no width (a page header
    /// laid out without a page width).
    void DrawFill(const TRect& ARect) override;

private:
    int FLastTop = -1;
    int FLastLeft = -1;
    int FStartCount = 0;
    bool FFillPending = false;
};

/// The line written after the pages of an aborted run.
inline const QString AbortedLine = QStringLiteral("*** ABORTED ***");

} // namespace lumo
