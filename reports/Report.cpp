/*
 * Implements the report element tree declared in Report.h. Each element keeps a non-owning pointer
 * to its owner, and groups own their children through lists of unique_ptr. Lookups of font, pen,
 * report and formatter walk up that owner chain. Builders call the TRptGroup, TRptTable and
 * TRptRow operations, which create a child of the right class, append it and set it up. Rows place
 * cells in consecutive columns and make their table grow fields to match, while table numbers come
 * from the root TReport. Macro texts are evaluated only when read and take page, section and date
 * from the report's formatter; FormatReportDateTime handles their date formats.
 */
#include "reports/Report.h"

#include "reports/Boxes.h"
#include "reports/Formatter.h"

#include "base/Lists.h"

#include <QLocale>

namespace lumo {

// ---------------------------------------------------------------------------------------------
// TRpt

TRpt::TRpt(TRpt* AOwner) : FOwner(AOwner) {}

TRpt::~TRpt() = default;

// Climbs to the topmost owner; the dynamic_cast yields null when that element is not a TReport, as
// for a group not yet added under a report.
TReport* TRpt::Report() const {
    const TRpt* top = this;
    while (top->FOwner != nullptr)
        top = top->FOwner;
    return dynamic_cast<TReport*>(const_cast<TRpt*>(top));
}

// Recurses up the owner chain until TReport's override returns its stored formatter; null when the
// root is not a report or has no formatter set.
TFormatter* TRpt::Formatter() const {
    return FOwner != nullptr ? FOwner->Formatter() : nullptr;
}

// Stores a copy, so the caller keeps AFont; a null AFont drops the own font and the element
// inherits again.
void TRpt::SetFont(const TFont* AFont) {
    FFont = AFont != nullptr ? std::make_unique<TFont>(*AFont) : nullptr;
}

// Example: a text in a row of a report where only the report has a font gets the report's font;
// null only when no element in the chain has one.
const TFont* TRpt::RptFont() const {
    for (const TRpt* r = this; r != nullptr; r = r->FOwner)
        if (const TFont* f = r->Font())
            return f;
    return nullptr;
}

void TRpt::SetPen(const TPen* APen) {
    FPen = APen != nullptr ? std::make_unique<TPen>(*APen) : nullptr;
}

const TPen* TRpt::RptPen() const {
    for (const TRpt* r = this; r != nullptr; r = r->FOwner)
        if (const TPen* p = r->Pen())
            return p;
    return nullptr;
}

bool TRpt::Bold() const {
    const TFont* f = RptFont();
    return f != nullptr && f->Bold();
}

// Turning bold off clears the flag on the element's own copy rather than removing the copy, so the
// element stops following later changes to ancestor fonts.
void TRpt::SetBold(bool ABold) {
    SetFontStyle(ABold ? opInc : opDec, fsBold);
}

bool TRpt::Italic() const {
    const TFont* f = RptFont();
    return f != nullptr && f->Italic();
}

void TRpt::SetItalic(bool AItalic) {
    SetFontStyle(AItalic ? opInc : opDec, fsItalic);
}

TColor TRpt::FontColor() const {
    const TFont* f = RptFont();
    return f != nullptr ? f->Color : clBlack;
}

void TRpt::SetFontColor(TColor AColor) {
    EnsureFont();
    FFont->Color = AColor;
}

// Copy on write: the element gets a copy of the font it currently inherits, so a change reaches
// only it and descendants without their own font.
void TRpt::EnsureFont() {
    if (FFont)
        return;
    if (const TFont* f = RptFont())
        FFont = std::make_unique<TFont>(*f);
    else
        ReportAssert(QStringLiteral("Report font is undefined"));
}

void TRpt::EnsurePen() {
    if (FPen)
        return;
    if (const TPen* p = RptPen())
        FPen = std::make_unique<TPen>(*p);
    else
        ReportAssert(QStringLiteral("Report pen is undefined"));
}

void TRpt::SetFontName(const QString& AName) {
    EnsureFont();
    FFont->Name = AName;
}

// Example: Size 10 with opInc 1 gives 11, with opDec 1 gives 9, with opSet 1 gives 1; no bound is
// applied.
void TRpt::SetFontSize(TOperation AOp, int ASize) {
    EnsureFont();
    switch (AOp) {
    case opInc:
        FFont->Size += ASize;
        break;
    case opDec:
        FFont->Size -= ASize;
        break;
    case opSet:
        FFont->Size = ASize;
        break;
    }
}

// Styles are flag sets: opInc adds flags, opDec removes them, opSet replaces all. Example: bold
// and italic with opDec fsBold leaves italic.
void TRpt::SetFontStyle(TOperation AOp, TFontStyles AStyle) {
    EnsureFont();
    switch (AOp) {
    case opInc:
        FFont->Style |= AStyle;
        break;
    case opDec:
        FFont->Style &= static_cast<TFontStyles>(~AStyle);
        break;
    case opSet:
        FFont->Style = AStyle;
        break;
    }
}

// Pen setters use the same copy on write as the font setters, through EnsurePen.
void TRpt::SetPenWidth(int AWidth) {
    EnsurePen();
    FPen->Width = AWidth;
}

void TRpt::SetPenStyle(TPenStyle AStyle) {
    EnsurePen();
    FPen->Style = AStyle;
}

void TRpt::SetPenColor(TColor AColor) {
    EnsurePen();
    FPen->Color = AColor;
}

// ---------------------------------------------------------------------------------------------
// Liners, texts, memos, fields

TRptLiner::TRptLiner(TRpt* AOwner) : TRptElement(AOwner) {
    // BeginLiner and EndLiner overwrite this default with the caller's alignment.
    SetVIntAlign(iEnd);
}

// The partner's link is cleared only if it still points here, so the surviving mark never refers
// to this freed one.
TRptLiner::~TRptLiner() {
    if (FOther != nullptr && FOther->FOther == this)
        FOther->FOther = nullptr;
}

// Keeps links symmetric. Example: with A linked to B and C linked to D, A.SetOther(C) unlinks B,
// unlinks D, then links A and C both ways.
void TRptLiner::SetOther(TRptLiner* AOther) {
    if (FOther == AOther)
        return;
    if (FOther != nullptr && FOther->FOther == this)
        FOther->FOther = nullptr;
    FOther = AOther;
    if (AOther != nullptr) {
        if (AOther->FOther != nullptr && AOther->FOther != this)
            AOther->FOther->FOther = nullptr;
        AOther->FOther = this;
    }
}

// Clears the record only when ABox is the one recorded, so a record of a newer box survives.
void TRptLiner::ForgetBox(const TBox* ABox) {
    if (FLastCreatedBox == ABox)
        FLastCreatedBox = nullptr;
}

// eFill lets the connector take the free vertical space, as VFill does.
TRptTree::TRptTree(TRpt* AOwner) : TRptText(AOwner) {
    SetVExtAlign(eFill);
}

// Spans are 1-based. Example: "a\r\nb\n" gives {1,1} "a", {4,1} "b" and {6,0}, the empty last
// line.
std::vector<TRptMemo::TSpan> TRptMemo::LineSpans() const {
    const QString text = Text();
    std::vector<TSpan> spans;
    const int n = static_cast<int>(text.size());
    if (n == 0)
        return spans;
    // A break pair must mix CR and LF; "\r\r" is two breaks, so "a\r\rb" gives "a", "" and "b".
    auto isBreak = [](QChar c) { return c == QChar(13) || c == QChar(10); };
    // Length of the line break starting at i (CR LF and LF CR count as one break).
    auto breakLen = [&](int i) {
        if (i + 1 < n && isBreak(text[i + 1]) && text[i + 1] != text[i])
            return 2;
        return 1;
    };
    int i = 0;
    // Skipping a leading break is why "\nx" gives only "x" and no empty first line.
    if (isBreak(text[0]))
        i = breakLen(0);
    int start = i;
    while (i < n) {
        if (isBreak(text[i])) {
            spans.push_back({start + 1, i - start});
            i += breakLen(i);
            start = i;
        } else {
            ++i;
        }
    }
    // A text ending with a break yields an empty last line; a text that is only one break
    // yields one empty line as well.
    if (start < n || isBreak(text[n - 1]))
        spans.push_back({start + 1, n - start});
    return spans;
}

QStringList TRptMemo::Lines() const {
    const QString text = Text();
    QStringList lines;
    // Pos - 1 turns the 1-based span start into QString's 0-based index.
    for (const TSpan& s : LineSpans())
        lines << text.mid(s.Pos - 1, s.Len);
    return lines;
}

TRptField::~TRptField() = default;

// The old box is freed by the assignment; SetRpt makes this field the new box's element.
void TRptField::SetBox(std::unique_ptr<TBox> ABox) {
    FBox = std::move(ABox);
    if (FBox)
        FBox->SetRpt(this);
}

// ---------------------------------------------------------------------------------------------
// Groups and builder operations

TRptGroup::TRptGroup(TRpt* AOwner) : TRpt(AOwner) {
    // Unlike plain elements, which default to one line of height, groups take both width and
    // height from their measured content.
    FDim = TDimensions{TDimension{1.0f, uMeasure}, TDimension{1.0f, uMeasure}};
}

TRptGroup::~TRptGroup() {
    // Children go first, in reverse order, while their owner is still whole.
    while (!FRptList.empty())
        FRptList.pop_back();
}

TRpt* TRptGroup::GetRpt(int Idx) const {
    if (Idx < 0 || Idx >= Count())
        ListIndexError(Idx);
    return FRptList[static_cast<size_t>(Idx)].get();
}

// ARpt may be null, leaving an entry whose GetRpt is null; the replaced child is freed.
void TRptGroup::SetRpt(int Idx, std::unique_ptr<TRpt> ARpt) {
    if (Idx < 0 || Idx >= Count())
        ListIndexError(Idx);
    if (ARpt)
        ARpt->SetOwner(this);
    // Forgets the open liner when its mark is replaced, so EndLiner never pairs with a freed mark.
    if (FRptList[static_cast<size_t>(Idx)].get() == FLastLiner)
        FLastLiner = nullptr;
    FRptList[static_cast<size_t>(Idx)] = std::move(ARpt);
}

// ARpt must not be null: it is dereferenced before being stored.
TRpt* TRptGroup::Add(std::unique_ptr<TRpt> ARpt) {
    ARpt->SetOwner(this);
    FRptList.push_back(std::move(ARpt));
    return FRptList.back().get();
}

TRptText* TRptGroup::Wr(const QString& AText) {
    TRptText* t = AddNew<TRptText>();
    t->SetText(AText);
    return t;
}

TRptMacro* TRptGroup::WrMacro(const QString& AText) {
    TRptMacro* t = AddNew<TRptMacro>();
    t->SetText(AText);
    return t;
}

TRptMemo* TRptGroup::WrMemo(const QString& AMemo) {
    TRptMemo* t = AddNew<TRptMemo>();
    t->SetText(AMemo);
    // A measured height lets the memo grow to its lines instead of the one-line default.
    t->SetHeight(Dimension(1.0f, uMeasure));
    return t;
}

// A width of 0 units means the element has no width of its own; only free space widens it.
TRptElement* TRptGroup::HFill() {
    TRptElement* e = AddNew<TRptElement>();
    e->SetWidth(Dimension(0.0f, uUnit));
    e->SetHExtAlign(eFill);
    return e;
}

TRptElement* TRptGroup::VFill() {
    TRptElement* e = AddNew<TRptElement>();
    e->SetHeight(Dimension(0.0f, uUnit));
    e->SetVExtAlign(eFill);
    return e;
}

TRptTree* TRptGroup::Tree(const QString& ATree) {
    TRptTree* t = AddNew<TRptTree>();
    t->SetText(ATree);
    return t;
}

TRptDraw* TRptGroup::Draw(TDrawCallBack AOnDraw, TDrawBitmap AGetBitmap,
                          std::unique_ptr<TParam> AParam) {
    TRptDraw* d = AddNew<TRptDraw>();
    d->SetOnDraw(std::move(AOnDraw));
    d->SetGetBitmap(std::move(AGetBitmap));
    d->SetParam(std::move(AParam));
    return d;
}

// A group has at most one open liner, so a second begin mark first closes the previous one.
TRptLinerBegin* TRptGroup::BeginLiner(TIntAlign AAlign) {
    EndLiner();
    TRptLinerBegin* b = AddNew<TRptLinerBegin>();
    b->SetVIntAlign(AAlign);
    FLastLiner = b;
    return b;
}

TRptLinerBegin* TRptGroup::BeginLines(TIntAlign AAlign, int ALines, TDimension ALineHeight) {
    TRptLinerBegin* b = BeginLiner(AAlign);
    b->SetLines(ALines);
    b->SetLineHeight(ALineHeight);
    return b;
}

// Returns null and adds nothing when no liner is open.
TRptLinerEnd* TRptGroup::EndLiner() {
    if (FLastLiner == nullptr)
        return nullptr;
    TRptLinerBegin* b = FLastLiner;
    FLastLiner = nullptr;
    TRptLinerEnd* e = AddNew<TRptLinerEnd>();
    // The end mark copies the begin mark's line count, line height and alignment, so both marks
    // describe the same rule.
    e->SetOther(b);
    e->SetLines(b->Lines());
    e->SetLineHeight(b->LineHeight());
    e->SetVIntAlign(b->VIntAlign());
    return e;
}

TRptLine* TRptGroup::NewLine() {
    return AddNew<TRptLine>();
}

TRptLine* TRptGroup::EmptyLine() {
    TRptLine* l = NewLine();
    l->Wr(QStringLiteral(" "));
    return l;
}

TRptLine* TRptGroup::EmptyLineMeasure(float ADist) {
    TRptLine* l = EmptyLine();
    l->SetHeight(Dimension(ADist, uMeasure));
    return l;
}

TRptParagraph* TRptGroup::NewParagraph() {
    return AddNew<TRptParagraph>();
}

// The counter only grows, so replacing a section with SetRpt does not renumber the others.
TRptSection* TRptGroup::NewSection(const QString& ATitle) {
    ++FLastSectionNumber;
    TRptSection* s = AddNew<TRptSection>();
    s->SetTitle(ATitle);
    s->SetNumber(FLastSectionNumber);
    return s;
}

// Tables count across the whole report, not per section; without a TReport root the number stays
// 0.
TRptTable* TRptGroup::NewTable(const QString& ATitle) {
    TRptTable* t = AddNew<TRptTable>();
    t->SetTitle(ATitle);
    if (TReport* r = Report())
        t->SetNumber(r->NextTableNumber());
    return t;
}

// ---------------------------------------------------------------------------------------------
// Tables, rows, cells

TRptRow::TRptRow(TRpt* AOwner) : TRptLine(AOwner) {
    if (dynamic_cast<TRptTable*>(AOwner) == nullptr)
        ReportAssert(QStringLiteral("Owner of TRptRow must be TRptTable"));
}

TRptTable* TRptRow::RptTable() const {
    return static_cast<TRptTable*>(Owner());
}

// Example: with the next column at 2, ACols 3 covers columns 2..4 and moves the next column to 5;
// a table with 3 fields gains two with empty masks.
TRptCell* TRptRow::NewMultiCell(int ACols) {
    if (ACols < 1)
        ReportAssert(QStringLiteral("Too few columns for NewMultiCell: %1").arg(ACols));
    TRptCell* c = AddNew<TRptCell>();
    c->SetFirstColumn(FNextColumn);
    c->SetLastColumn(FNextColumn + ACols - 1);
    FNextColumn += ACols;
    TRptTable* t = RptTable();
    // Each added field is preceded by the gap text, as NewField does for every field after the
    // first.
    while (t->FieldCount() < FNextColumn)
        t->NewField(QString());
    return c;
}

// SetFont and SetPen store copies, so later changes to the field's font or pen do not reach the
// cell.
TRptCell* TRptRow::NewCell() {
    TRptCell* c = NewMultiCell(1);
    if (TRptField* f = RptTable()->GetField(c->FirstColumn())) {
        c->SetExtAlign(f->ExtAlign());
        c->SetIntAlign(f->IntAlign());
        c->SetDim(f->Dim());
        c->SetFont(f->Font());
        c->SetPen(f->Pen());
    }
    return c;
}

// Non-positive counts are ignored; skipped columns add no fields until a later cell needs them.
void TRptRow::SkipColumns(int ACols) {
    if (ACols > 0)
        FNextColumn += ACols;
}

void TRptRow::TextCells(const QString& ACells) {
    const QStringList pieces = ACells.split(QChar('|'));
    // Empty pieces are dropped without skipping a column: "a||b" gives cells in two adjacent
    // columns.
    for (const QString& p : pieces)
        if (!p.isEmpty())
            NewCell()->Wr(p);
}

TRptCell::TRptCell(TRpt* AOwner) : TRptHVGroup(AOwner) {
    if (dynamic_cast<TRptRow*>(AOwner) == nullptr)
        ReportAssert(QStringLiteral("Owner of TRptCell must be TRptRow"));
}

TRptTable* TRptCell::RptTable() const {
    return static_cast<TRptRow*>(Owner())->RptTable();
}

// Example: a cell over columns 1..2 with boxes 30 and 40 wide is 70; an unplaced cell (-1..-1) is
// 0.
int TRptCell::CellWidth() const {
    if (FLastColumn < FFirstColumn)
        return 0;
    const TRptTable* t = RptTable();
    int w = 0;
    for (int c = FFirstColumn; c <= FLastColumn; ++c)
        w += t->GetFieldWidth(c);
    return w;
}

// Each indent starts as an empty text owned by the paragraph.
TRptParagraph::TRptParagraph(TRpt* AOwner) : TRptVerticalGroup(AOwner) {
    FLeftIndent = std::make_unique<TRptText>(this);
    FRightIndent = std::make_unique<TRptText>(this);
    FFirstIndent = std::make_unique<TRptText>(this);
}

TRptParagraph::~TRptParagraph() = default;

void TRptParagraph::SetLeftIndent(std::unique_ptr<TRpt> AIndent) {
    if (AIndent)
        AIndent->SetOwner(this);
    FLeftIndent = std::move(AIndent);
}

void TRptParagraph::SetRightIndent(std::unique_ptr<TRpt> AIndent) {
    if (AIndent)
        AIndent->SetOwner(this);
    FRightIndent = std::move(AIndent);
}

void TRptParagraph::SetFirstIndent(std::unique_ptr<TRpt> AIndent) {
    if (AIndent)
        AIndent->SetOwner(this);
    FFirstIndent = std::move(AIndent);
}

// The running head is owned by the section but is not in its child list.
TRptSection::TRptSection(TRpt* AOwner)
    : TRptVerticalGroup(AOwner), FRunHead(std::make_unique<TRptHVGroup>(this)) {}

TRptSection::~TRptSection() = default;

// Non-section owners are skipped. Example: section 2 inside section 3 gives "3.2"; table 4 inside
// section 1 gives "1.4".
QString TRptSection::Numbers() const {
    QString result = QString::number(FNumber);
    for (const TRpt* r = Owner(); r != nullptr; r = r->Owner())
        if (const auto* s = dynamic_cast<const TRptSection*>(r))
            result = QString::number(s->Number()) + QChar('.') + result;
    return result;
}

// The field line is owned by the table but is not one of its rows.
TRptTable::TRptTable(TRpt* AOwner)
    : TRptSection(AOwner), FFieldLine(std::make_unique<TRptLine>(this)) {}

TRptTable::~TRptTable() = default;

// Gap texts on the field line are not counted: field, gap, field gives 2.
int TRptTable::FieldCount() const {
    int n = 0;
    for (int i = 0; i < FFieldLine->Count(); ++i)
        if (dynamic_cast<TRptField*>(FFieldLine->GetRpt(i)) != nullptr)
            ++n;
    return n;
}

// Linear scan counting only fields, so Idx ignores the gap texts between them.
TRptField* TRptTable::GetField(int Idx) const {
    if (Idx < 0)
        return nullptr;
    for (int i = 0; i < FFieldLine->Count(); ++i)
        if (auto* f = dynamic_cast<TRptField*>(FFieldLine->GetRpt(i))) {
            if (Idx == 0)
                return f;
            --Idx;
        }
    return nullptr;
}

// Until FormatFields gives the field a box, widths read 0 and SetFieldWidth does nothing.
int TRptTable::GetFieldWidth(int Idx) const {
    TRptField* f = GetField(Idx);
    return f != nullptr && f->Box() != nullptr ? f->Box()->Width() : 0;
}

void TRptTable::SetFieldWidth(int Idx, int AWidth) {
    TRptField* f = GetField(Idx);
    if (f != nullptr && f->Box() != nullptr)
        f->Box()->SetWidth(AWidth);
}

TRptField* TRptTable::NewField(const QString& AMask) {
    // The current gap applies only to fields added from now on.
    if (!FFieldGap.isEmpty() && FieldCount() > 0)
        FFieldLine->Wr(FFieldGap);
    TRptField* f = FFieldLine->AddNew<TRptField>();
    f->SetText(AMask);
    return f;
}

TRptRow* TRptTable::NewRow() {
    return AddNew<TRptRow>();
}

TReport::TReport()
    : TRptVerticalGroup(nullptr), FHeader(std::make_unique<TRptHVGroup>(this)),
      FFooter(std::make_unique<TRptHVGroup>(this)) {
    // The report's page-break rule starts at 0, while other groups start at -1.
    FPageBreak = 0;
}

TReport::~TReport() {
    // Children and page parts go while the report is still a TReport for them.
    while (!FRptList.empty())
        FRptList.pop_back();
    FHeader.reset();
    FFooter.reset();
}

// A null font or pen is accepted, but then every font or pen changer in the tree fails its
// assertion.
std::unique_ptr<TReport> TReport::CreateReport(const QString& ATitle, const TFont* AFont,
                                               const TPen* APen) {
    auto r = std::make_unique<TReport>();
    r->SetTitle(ATitle);
    r->SetFont(AFont);
    r->SetPen(APen);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Macros

namespace {

// Splits a macro text into its keyword and trimmed argument when it begins with AKeyword.
bool MatchKeyword(const QString& AText, const QString& AKeyword, QString& AArg) {
    // Only a prefix match: "PAGES" still counts as PAGE, its rest ignored.
    if (!AText.startsWith(AKeyword))
        return false;
    AArg = AText.mid(AKeyword.size()).trimmed();
    return true;
}

QString SectionMacro(const TRptSection* ASection, const QString& AArg) {
    if (ASection == nullptr)
        return QString();
    if (AArg == QLatin1String("TITLE"))
        return ASection->Title();
    if (AArg == QLatin1String("NUMBERS"))
        return ASection->Numbers();
    // Any other argument, including none, gives the section's own number.
    return QString::number(ASection->Number());
}

} // namespace

QString TRptMacro::Text() const {
    // Stores the trimmed, upper-cased text back, so argument tests compare upper case, and quoted
    // text in a date format comes out in upper case.
    FText = FText.trimmed().toUpper();
    const QString text = FText;
    if (text.isEmpty())
        return QString();
    TFormatter* fmt = Formatter();
    // Without a formatter no macro has its page, section or date, so a fixed placeholder is shown.
    if (fmt == nullptr)
        return QStringLiteral("<Unknown Formatter>");
    const QLocale locale = QLocale::system();
    QString arg;
    if (MatchKeyword(text, QStringLiteral("PAGE"), arg))
        return QString::number(fmt->PageNum() + fmt->FirstPageNumber() - 1);
    if (MatchKeyword(text, QStringLiteral("TITLE"), arg))
        return fmt->Report() != nullptr ? fmt->Report()->Title() : QString();
    if (MatchKeyword(text, QStringLiteral("SECTION"), arg))
        return SectionMacro(fmt->CurrSection(), arg);
    if (MatchKeyword(text, QStringLiteral("TABLE"), arg))
        return SectionMacro(fmt->CurrTable(), arg);
    // The date and time come from the formatter, read once for all three date macros.
    const QDateTime& dt = fmt->DateTime();
    // DATETIME must be tried before DATE and TIME, since the prefix match would also accept DATE
    // for it.
    if (MatchKeyword(text, QStringLiteral("DATETIME"), arg)) {
        if (arg.isEmpty() || arg == QLatin1String("SHORT"))
            return locale.toString(dt.date(), QLocale::ShortFormat) + QChar(' ') +
                   locale.toString(dt.time(), QLocale::ShortFormat);
        if (arg == QLatin1String("LONG"))
            return locale.toString(dt.date(), QLocale::LongFormat) + QChar(' ') +
                   locale.toString(dt.time(), QLocale::LongFormat);
        return FormatReportDateTime(arg, dt);
    }
    if (MatchKeyword(text, QStringLiteral("DATE"), arg)) {
        if (arg.isEmpty() || arg == QLatin1String("SHORT"))
            return locale.toString(dt.date(), QLocale::ShortFormat);
        if (arg == QLatin1String("LONG"))
            return locale.toString(dt.date(), QLocale::LongFormat);
        return FormatReportDateTime(arg, dt);
    }
    if (MatchKeyword(text, QStringLiteral("TIME"), arg)) {
        if (arg.isEmpty() || arg == QLatin1String("SHORT"))
            return locale.toString(dt.time(), QLocale::ShortFormat);
        if (arg == QLatin1String("LONG"))
            return locale.toString(dt.time(), QLocale::LongFormat);
        return FormatReportDateTime(arg, dt);
    }
    // Unknown macros are shown as their text in brackets.
    return QChar('[') + text + QChar(']');
}

QString FormatReportDateTime(const QString& AFormat, const QDateTime& ADateTime) {
    const QLocale locale = QLocale::system();
    const QDate date = ADateTime.date();
    const QTime time = ADateTime.time();
    const QString f = AFormat;
    const int n = static_cast<int>(f.size());
    QString out;
    bool lastWasHour = false;
    // Counts the run of the same letter from i, ignoring case; "DDd" is a run of 3.
    auto run = [&](int i, QChar c) {
        int j = i;
        while (j < n && f[j].toLower() == c)
            ++j;
        return j - i;
    };
    // Two digits with a leading zero: 5 gives "05".
    auto pad2 = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar('0')); };
    // Does "am/pm" or "a/p" follow an hour? Then hours are written on a 12-hour clock.
    const bool twelve = f.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                        f.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    // The 12-hour choice holds for the whole string, whatever the position of am/pm.
    int i = 0;
    while (i < n) {
        const QChar c = f[i].toLower();
        if (c == QChar('"') || c == QChar('\'')) {
            // A quoted text runs to the next quote of the same kind; an unmatched quote takes the
            // rest of the string. Example: "'at' h" gives "at 9".
            const int end = static_cast<int>(f.indexOf(f[i], i + 1));
            const int stop = end < 0 ? n : end;
            out += f.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Tested before the letter runs so the "m" in "am/pm" is not read as month or minutes.
        if (f.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (f.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        const int k = run(i, c);
        bool hour = false;
        // Six or more d's give the long date.
        if (c == QChar('d')) {
            if (k == 1)
                out += QString::number(date.day());
            else if (k == 2)
                out += pad2(date.day());
            else if (k == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (k == 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (k == 5)
                out += locale.toString(date, QLocale::ShortFormat);
            else
                out += locale.toString(date, QLocale::LongFormat);
        } else if (c == QChar('m')) {
            // Example: "hh:mm" at 09:05 gives "09:05", while "dd.mm" gives day and month; three or
            // more m's after an hour still give the month name.
            if (lastWasHour && k <= 2)
                out += k == 1 ? QString::number(time.minute()) : pad2(time.minute());
            else if (k == 1)
                out += QString::number(date.month());
            else if (k == 2)
                out += pad2(date.month());
            else if (k == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += locale.monthName(date.month(), QLocale::LongFormat);
        } else if (c == QChar('y')) {
            // One or two y's give the last two digits, so a year ending in 7 gives "07"; more give
            // the full year.
            out += k <= 2 ? pad2(date.year() % 100) : QString::number(date.year());
        } else if (c == QChar('h')) {
            int h = time.hour();
            if (twelve) {
                // On a 12-hour clock hour 0 becomes 12 and hour 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += k == 1 ? QString::number(h) : pad2(h);
            hour = true;
        } else if (c == QChar('n')) {
            out += k == 1 ? QString::number(time.minute()) : pad2(time.minute());
        } else if (c == QChar('s')) {
            out += k == 1 ? QString::number(time.second()) : pad2(time.second());
        } else if (c == QChar('z')) {
            // Fewer than three z's give milliseconds unpadded, more pad to three digits.
            out += k < 3 ? QString::number(time.msec())
                         : QStringLiteral("%1").arg(time.msec(), 3, 10, QChar('0'));
        } else if (c == QChar('t')) {
            // A single t gives the short time, any longer run the long time.
            out += locale.toString(time, k == 1 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (c == QChar('c') && k == 1) {
            out += locale.toString(date, QLocale::ShortFormat) + QChar(' ') +
                   locale.toString(time, QLocale::LongFormat);
        } else {
            // Other characters, including unknown letters and "cc", are copied as the whole run.
            out += f.mid(i, k);
        }
        // Blanks and separators do not end "an hour was just written".
        if (c.isLetter())
            lastWasHour = hour;
        // Quoted texts and am/pm leave lastWasHour untouched, since they continue before this
        // point.
        i += k;
    }
    return out;
}

} // namespace lumo
