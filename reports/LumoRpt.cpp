/*
 * Builds the printed report of a decision model out of report elements. PrepareReport resets the
 * file-wide GState from the model's settings (page break mode, colours and font styles for bad and
 * good values). The rpt helpers and the parts read that state, so PrepareReport must run before
 * any part is built. CreateModelReport brings the functions up to date, prepares the state,
 * creates the report with its page header and adds the chosen parts in a fixed order;
 * CreateFunctionReport builds a single rule table. Each part opens a section through NewPart,
 * usually with a header table from NewPartTable, and fills one row per attribute in TreeOrder.
 */
#include "reports/LumoRpt.h"

#include "base/Lists.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "reports/LumoRptParts.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <unordered_map>

namespace lumo {

namespace {

// Replaced wholesale by PrepareReport; Settings(), WrValueName and the parts read it.
TReportState GState;

// Settings hold colours as 0x00BBGGRR.
TColor SettingsColor(int AValue) {
    // Example: 0x0000FF gives red 255, green 0, blue 0.
    return TColor::Rgb(AValue & 255, (AValue >> 8) & 255, (AValue >> 16) & 255);
}

const TLumoSettings* Settings() {
    // Null until PrepareReport has been given a model.
    return GState.Model != nullptr ? &GState.Model->Settings() : nullptr;
}

// The value index of a value code character.
int CodeValue(QChar c) {
    return TLumoAttribute::CharValue(c);
}

} // namespace

namespace rpt {

QString UndefinedText() {
    return QStringLiteral("<nedefinirana>");
}

TRptSection* NewPart(TRptGroup* AParent, const QString& ATitle, const QString& AHeading,
                     TPageBreak ABreak, float AGap) {
    // The heading is the section's first line, bold and one size step larger, followed by a gap of
    // AGap.
    TRptSection* section = AParent->NewSection(ATitle);
    section->SetPageBreak(ABreak);
    TRptText* heading = section->NewLine()->Wr(AHeading);
    heading->SetBold(true);
    heading->SetFontSize(opInc, 1);
    section->EmptyLineMeasure(AGap);
    return section;
}

TRptTable* NewPartTable(TRptGroup* ASection, const QString& ATitle,
                        const std::vector<TColumn>& AColumns, bool AHeader) {
    TRptTable* table = ASection->NewTable(ATitle);
    table->SetPageBreak(0);
    // One field per column; the field texts are blanks, and the header row below carries the
    // titles.
    for (size_t i = 0; i < AColumns.size(); ++i)
        table->NewField(QStringLiteral(" "));
    if (AHeader) {
        TRptRow* row = table->NewRow();
        row->SetBold(true);
        // The liner around the header row draws the rule under it, which the HTML writer renders
        // as a bottom border on each cell.
        row->BeginLiner(iEnd);
        for (const TColumn& column : AColumns)
            TextCell(row, column.Title, column.Right);
        row->EndLiner();
        table->EmptyLineMeasure(0.1f);
    }
    return table;
}

TRptCell* TextCell(TRptRow* ARow, const QString& AText, bool ARight) {
    TRptCell* cell = ARow->NewCell();
    TRptText* text = cell->Wr(AText);
    if (ARight)
        text->SetHIntAlign(iEnd);
    return cell;
}

TRptCell* NameCell(TRptRow* ARow, const TLumoAttribute* AAtt) {
    TRptCell* cell = ARow->NewCell();
    TRptLine* line = cell->NewLine();
    line->Tree(TreeCode(AAtt));
    TRptText* name = line->Wr(AAtt->Name());
    // Attributes with a link are bold italic, other non-basic attributes bold, and basic ones
    // plain.
    if (AAtt->Link() != nullptr) {
        name->SetBold(true);
        name->SetItalic(true);
    } else if (!AAtt->IsBasic()) {
        name->SetBold(true);
    }
    return cell;
}

TRptText* WrValueName(TRptGroup* AGroup, const TLumoScale* AScale, int AIdx, int ATrim) {
    const auto* discrete = dynamic_cast<const TLumoDiscreteScale*>(AScale);
    // A scale without names, or an index out of its range, gives the 1-based number instead: index
    // 2 becomes "3".
    if (discrete == nullptr || AIdx < 0 || AIdx >= discrete->Count())
        return AGroup->Wr(QString::number(AIdx + 1));
    QString name = discrete->Names(AIdx);
    if (ATrim > 0)
        name = name.left(ATrim);
    TRptText* text = AGroup->Wr(name);
    // The value index is passed as a double; bad takes precedence over good.
    if (AScale->IsBad(static_cast<double>(AIdx))) {
        text->SetFontStyle(opInc, GState.BadFontStyle);
        text->SetFontColor(GState.BadColor);
    } else if (AScale->IsGood(static_cast<double>(AIdx))) {
        text->SetFontStyle(opInc, GState.GoodFontStyle);
        text->SetFontColor(GState.GoodColor);
    }
    return text;
}

void WrInterval(TRptGroup* ACell, const TLumoScale* AScale, int ALow, int AHigh) {
    TRptLine* line = ACell->NewLine();
    if (ALow == AHigh) {
        WrValueName(line, AScale, ALow);
        return;
    }
    // With no scale, last is -1, so neither the full-range nor the interval form applies and the
    // values are listed by number.
    const int last = AScale != nullptr ? AScale->Count() - 1 : -1;
    if (AScale != nullptr && ALow == 0 && AHigh == last) {
        line->Wr(QStringLiteral("*"));
    } else if (AScale != nullptr && AScale->IsInterval()) {
        if (ALow == 0) {
            line->Wr(QStringLiteral("<="));
            WrValueName(line, AScale, AHigh);
        } else if (AHigh == last) {
            line->Wr(QStringLiteral(">="));
            WrValueName(line, AScale, ALow);
        } else {
            WrValueName(line, AScale, ALow);
            line->Wr(QStringLiteral(":"));
            WrValueName(line, AScale, AHigh);
        }
    } else {
        // On other scales every value of the range is listed, separated by ";".
        for (int v = ALow; v <= AHigh; ++v) {
            if (v > ALow)
                line->Wr(QStringLiteral(";"));
            WrValueName(line, AScale, v);
        }
    }
}

void WrValueSet(TRptGroup* ACell, const TLumoAttribute* AAtt, const QString& AValue) {
    TRptLine* line = ACell->NewLine();
    const TLumoScale* scale = AAtt != nullptr ? AAtt->Scale() : nullptr;
    if (scale == nullptr) {
        line->Wr(AValue);
        return;
    }
    if (AValue.isEmpty() || AValue == QStringLiteral("*")) {
        line->Wr(QStringLiteral("*"));
        return;
    }
    const int trim = Settings() != nullptr ? Settings()->EvalTrim() : 0;
    // Each character is one value code: e.g. a two-character value gives two names joined by "; ",
    // each cut to the settings' trim length.
    for (int i = 0; i < AValue.size(); ++i) {
        if (i > 0)
            line->Wr(QStringLiteral("; "));
        WrValueName(line, scale, CodeValue(AValue[i]), trim);
    }
}

std::vector<TLumoAttribute*> TreeOrder(const TLumoModel* AModel) {
    std::vector<TLumoAttribute*> list;
    if (AModel != nullptr)
        AModel->ForEachAttribute([&list](TLumoAttribute* att) { list.push_back(att); });
    return list;
}

std::vector<TLumoAttribute*> SubtreeOrder(TLumoAttribute* AAtt) {
    std::vector<TLumoAttribute*> list;
    if (AAtt == nullptr)
        return list;
    list.push_back(AAtt);
    // The attribute comes first, then the inputs CollectInputs gathers, in its order.
    TLumoAttributeList inputs;
    AAtt->CollectInputs(inputs, nullptr);
    for (int i = 0; i < inputs.Count(); ++i)
        list.push_back(inputs.Objects(i));
    return list;
}

} // namespace rpt

using namespace rpt;

const TReportState& ReportState() {
    return GState;
}

void PrepareReport(TLumoModel* AModel) {
    // Reset first so that no colour or style of an earlier model survives, also when AModel is
    // null.
    GState = TReportState();
    GState.Model = AModel;
    if (AModel == nullptr)
        return;
    // Evaluation runs here only when the model marks it as needed, e.g. after UpdateFunctions
    // changed a rule.
    if (AModel->Evaluate())
        AModel->Evaluation();
    const TLumoSettings& s = AModel->Settings();
    // -2 or -1 is handed to NewPart as the page break of each part's first section.
    GState.PageBreak = s.PageBreak() ? -2 : -1;
    GState.BadColor = SettingsColor(s.BadColor());
    GState.GoodColor = SettingsColor(s.GoodColor());
    GState.BadFontStyle = s.BadFontStyle();
    GState.GoodFontStyle = s.GoodFontStyle();
}

std::unique_ptr<TReport> NewReport(const QString& ATitle, const TFont* AFont, const TPen* APen) {
    const TFont defaultFont;
    const TPen defaultPen;
    // A missing font or pen is replaced by a default-constructed one.
    auto report = TReport::CreateReport(QString(), AFont != nullptr ? AFont : &defaultFont,
                                        APen != nullptr ? APen : &defaultPen);
    TRptHVGroup* header = report->Header();
    TRptLine* line = header->NewLine();
    // One liner line holds the product name, the title with today's date in the system's short
    // format, and the page number macro, spread apart by the two fills.
    line->BeginLiner(iEnd);
    TRptText* product = line->Wr(QStringLiteral("LUMO"));
    product->SetFontSize(opInc, 2);
    product->SetBold(true);
    product->SetVIntAlign(iEnd);
    line->HFill();
    line->Wr(ATitle + QChar(' ') +
             QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    line->HFill();
    line->Wr(QStringLiteral("Stran "));
    TRptMacro* page = line->WrMacro(QStringLiteral("PAGE"));
    page->SetFontSize(opInc, 2);
    page->SetVIntAlign(iEnd);
    line->EndLiner();
    header->EmptyLineMeasure(0.5f);
    return report;
}

QString TreeCode(const TLumoAttribute* AAttribute) {
    if (AAttribute == nullptr || AAttribute->Parent() == nullptr)
        return QString();
    const TLumoAttribute* parent = AAttribute->Parent();
    // The last character marks the attribute itself: "+" when it is its parent's last input, "*"
    // otherwise.
    QString code = parent->Inputs(parent->InpCount() - 1) == AAttribute ? QStringLiteral("+")
                                                                        : QStringLiteral("*");
    // Each ancestor adds a character in front: "%" when it is its own parent's last input (nothing
    // follows below it), "|" otherwise.
    for (const TLumoAttribute* p = parent; p->Parent() != nullptr; p = p->Parent()) {
        const TLumoAttribute* pp = p->Parent();
        code.prepend(pp->Inputs(pp->InpCount() - 1) == p ? QChar('%') : QChar('|'));
    }
    // The character for the root's own inputs is dropped. Example: root R with inputs X then Y, X
    // with inputs a then b, and c the only input of a: TreeCode(c) builds "||+" and returns "|+",
    // TreeCode(b) returns "+", and X and Y return an empty string.
    return code.mid(1);
}

namespace {

// The function's status lines, with their own part when AHeading.
void StatusLines(TReport* AReport, const TLumoAttribute* AAtt, const TLumoFunction* AFunct,
                 bool AHeading) {
    const TLumoSettings* s = Settings();
    // Nothing is written unless the settings ask for function status and both the attribute and
    // the function are given.
    if (s == nullptr || !s->FncStatus() || AAtt == nullptr || AFunct == nullptr)
        return;
    TStrList lines;
    AFunct->FunctionStatusReport(lines);
    if (lines.Count() == 0)
        return;
    if (AHeading)
        NewPart(AReport, QStringLiteral("Status funkcije"), QStringLiteral("Status funkcije"),
                GState.PageBreak);
    // The status lines go straight into the report, after any section, and end with an empty line.
    for (int i = 0; i < lines.Count(); ++i)
        AReport->NewLine()->Wr(lines.Strings(i));
    AReport->EmptyLine();
}

// A weight as a percentage with the model's decimals.
QString WeightText(double AWeight) {
    const int dec = Settings() != nullptr ? Settings()->WeightDec() : 0;
    // Without settings no decimals are shown.
    return FloatToTextDec(AWeight, dec);
}

double Entry(const floatarray& AArray, int AIdx) {
    // Out-of-range indices, negative ones included, read as 0, so a short weight array still
    // yields a number.
    return AIdx >= 0 && AIdx < static_cast<int>(AArray.size()) ? AArray[static_cast<size_t>(AIdx)]
                                                               : 0.0;
}

} // namespace

void FunctionTable(TRptTable* ATable, TLumoAttribute* AAttribute, TLumoFunction* AFunction) {
    if (ATable == nullptr || AAttribute == nullptr)
        return;
    TRptGroup* report = ATable->Report();
    // A table not yet in a report writes its trailing lines into itself.
    if (report == nullptr)
        report = ATable;
    const TLumoSettings defaults;
    // Default-constructed settings stand in when no model was prepared.
    const TLumoSettings& s = Settings() != nullptr ? *Settings() : defaults;
    const bool showNum = s.FncShowNum();
    const int inputs = AAttribute->InpCount();
    const TLumoScale* scale = AAttribute->Scale();

    // Columns: an optional rule number, one per input, and the output.
    for (int c = 0; c < inputs + 1 + (showNum ? 1 : 0); ++c)
        ATable->NewField(QStringLiteral(" "));
    // Weights are computed before the weights row reads ActualWeights.
    if (AFunction != nullptr)
        AFunction->CalcActualWeights(true);

    TRptRow* head = ATable->NewRow();
    head->SetBold(true);
    head->BeginLiner(iEnd);
    if (showNum)
        TextCell(head, QStringLiteral(" "));
    for (int k = 0; k < inputs; ++k)
        TextCell(head, AAttribute->Inputs(k)->Name());
    TextCell(head, AAttribute->Name());
    head->EndLiner();
    ATable->EmptyLineMeasure(0.1f);
    if (AFunction != nullptr && s.FncShowWeights()) {
        TRptRow* weights = ATable->NewRow();
        weights->BeginLiner(iEnd);
        if (showNum)
            TextCell(weights, QStringLiteral(" "));
        for (int k = 0; k < inputs; ++k)
            TextCell(weights, WeightText(Entry(AFunction->ActualWeights, k)) + QChar('%'));
        TextCell(weights, QStringLiteral(" "));
        weights->EndLiner();
        ATable->EmptyLineMeasure(0.1f);
    }

    if (AFunction == nullptr) {
        // Only the header rows are built, and the undefined text follows the table.
        report->NewLine()->Wr(UndefinedText());
        report->EmptyLine();
        return;
    }
    // A table built for other inputs than the attribute has now cannot be shown rule by rule.
    const int args = std::min(inputs, AFunction->ArgCount());
    if (!s.FncComplex()) {
        // Simple form: one row per rule, skipping rules not entered when FncEntered is set;
        // entered rules have a bold number.
        for (int r = 0; r < AFunction->Count(); ++r) {
            const bool entered = AFunction->RuleEntered(r);
            if (s.FncEntered() && !entered)
                continue;
            TRptRow* row = ATable->NewRow();
            if (showNum) {
                TRptCell* cell = TextCell(row, QString::number(r + 1), true);
                if (entered)
                    cell->SetBold(true);
            }
            for (int k = 0; k < args; ++k)
                WrValueName(row->NewCell()->NewLine(), AAttribute->Inputs(k)->Scale(),
                            AFunction->ArgVal(k, r));
            // Empty columns keep the output in the last column when the function has fewer
            // arguments than inputs, e.g. 3 inputs and 2 arguments skip 1.
            row->SkipColumns(inputs - args);
            WrInterval(row->NewCell(), scale, AFunction->RuleValLow(r), AFunction->RuleValHigh(r));
        }
    } else if (scale != nullptr && AFunction->ArgCount() == inputs) {
        // Complex form: the rules are grouped by output value j, and the numbers run on across the
        // groups. It needs a scale and a function with exactly the attribute's inputs; otherwise
        // no rule rows are written.
        int number = 0;
        for (int j = 0; j < scale->Count(); ++j) {
            TStrList list(false, true);
            TLumoFunction::ComplexRules(AFunction, j, list, &s);
            for (int e = 0; e < list.Count(); ++e) {
                const QString& entry = list.Strings(e);
                const bool last = e == list.Count() - 1;
                TRptRow* row = ATable->NewRow();
                // The last entry of each output value draws a rule under its row, separating the
                // groups.
                if (last)
                    row->BeginLiner(iEnd);
                ++number;
                if (showNum)
                    TextCell(row, QString::number(number), true);
                // Each entry holds the low codes at positions 1..inputs and the high codes after
                // them: with 2 inputs, input 0 reads positions 1 and 3, input 1 positions 2 and 4.
                for (int k = 0; k < inputs; ++k)
                    WrInterval(row->NewCell(), AAttribute->Inputs(k)->Scale(),
                               CodeValue(CharAt(entry, k + 1)),
                               CodeValue(CharAt(entry, inputs + k + 1)));
                WrValueName(row->NewCell()->NewLine(), scale, j);
                if (last)
                    row->EndLiner();
            }
        }
    }
    report->EmptyLine();
}

namespace {

// The lines of a text cut at CR LF, LF CR, CR and LF.
QStringList TextLines(const QString& AText) {
    QStringList lines;
    QString line;
    // A CR followed by LF, or an LF followed by CR, is one break, while two equal breaks in a row
    // are two. Example: "a\r\n\nb" gives "a", "", "b"; a trailing break gives a trailing empty
    // line.
    for (int i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (c != QChar('\r') && c != QChar('\n')) {
            line += c;
            continue;
        }
        lines << line;
        line.clear();
        if (i + 1 < AText.size() && AText[i + 1] != c &&
            (AText[i + 1] == QChar('\r') || AText[i + 1] == QChar('\n')))
            ++i;
    }
    lines << line;
    return lines;
}

void DescriptionPart(TReport* AReport, const TLumoModel* AModel) {
    const QString name = AModel->Name();
    const QString description = AModel->Description();
    if (name.isEmpty() && description.isEmpty())
        return;
    TRptSection* section = NewPart(AReport, QStringLiteral("Opis modela"),
                                   QStringLiteral("Opis modela"), GState.PageBreak);
    if (!name.isEmpty()) {
        section->NewParagraph()->Wr(name);
        section->EmptyLine();
    }
    if (!description.isEmpty()) {
        for (const QString& line : TextLines(description))
            section->NewParagraph()->Wr(line.isEmpty() ? QStringLiteral(" ") : line);
        section->EmptyLine();
    }
}

void TreePart(TReport* AReport, const TLumoModel* AModel) {
    const QString title = QStringLiteral("Drevo kriterijev");
    TRptSection* section = NewPart(AReport, title, title, GState.PageBreak);
    TRptTable* table =
        NewPartTable(section, title, {{QStringLiteral("Kriterij")}, {QStringLiteral("Opis")}});
    for (TLumoAttribute* att : TreeOrder(AModel)) {
        TRptRow* row = table->NewRow();
        NameCell(row, att);
        TextCell(row, att->Description());
    }
    section->EmptyLine();
}

void ScalesPart(TReport* AReport, const TLumoModel* AModel) {
    const QString title = QStringLiteral("Zaloge vrednosti");
    TRptSection* section = NewPart(AReport, title, title, GState.PageBreak);
    TRptTable* table = NewPartTable(
        section, title, {{QStringLiteral("Kriterij")}, {QStringLiteral("Zaloga vrednosti")}});
    for (TLumoAttribute* att : TreeOrder(AModel)) {
        TRptRow* row = table->NewRow();
        NameCell(row, att);
        TRptLine* line = row->NewCell()->NewLine();
        const TLumoScale* scale = att->Scale();
        if (scale == nullptr) {
            line->Wr(UndefinedText());
            // The undefined text replaces the value list; the row already has both cells.
            continue;
        }
        for (int v = 0; v < scale->Count(); ++v) {
            if (v > 0)
                line->Wr(QStringLiteral("; "));
            WrValueName(line, scale, v);
        }
    }
    section->EmptyLine();
}

void ScaleDescriptionsPart(TReport* AReport, const TLumoModel* AModel) {
    bool first = true;
    for (TLumoAttribute* att : TreeOrder(AModel)) {
        TRptSection* section =
            NewPart(AReport, att->Name(), att->Name(), first ? GState.PageBreak : -1, 0.3f);
        first = false;
        if (!att->Description().isEmpty()) {
            section->NewLine()->Wr(att->Description());
            section->EmptyLineMeasure(0.3f);
        }
        const TLumoScale* scale = att->Scale();
        if (scale == nullptr) {
            section->NewLine()->Wr(UndefinedText());
        } else {
            // Three untitled columns without a header: "n.", the value name, and the value
            // description (empty on non-discrete scales).
            TRptTable* table = NewPartTable(section, att->Name(), {{}, {}, {}}, false);
            const auto* discrete = dynamic_cast<const TLumoDiscreteScale*>(scale);
            for (int v = 0; v < scale->Count(); ++v) {
                TRptRow* row = table->NewRow();
                TextCell(row, QString::number(v + 1) + QChar('.'), true);
                WrValueName(row->NewCell()->NewLine(), scale, v);
                TextCell(row, discrete != nullptr ? discrete->Descriptions(v) : QString());
            }
        }
        AReport->EmptyLine();
    }
}

// Brings every function up to date (consistency state, derived rules, weights), so that every
// part shows the rules the entered ones give, whichever parts are chosen. The evaluation is
// marked as needed when a rule changed: its results come from the rules.
void UpdateFunctions(TLumoModel* AModel) {
    bool changed = false;
    AModel->ForEachAttribute([&changed](TLumoAttribute* att) {
        TLumoFunction* funct = att->Funct();
        if (funct == nullptr || funct->Count() == 0)
            return;
        TRuleArray1 before;
        // The old rule values are only needed while no change has been seen; after the first
        // change no comparison runs.
        if (!changed) {
            before.reserve(static_cast<size_t>(funct->Count()));
            for (int r = 0; r < funct->Count(); ++r)
                before.push_back(funct->RuleValue(r));
        }
        funct->UpdateFunction(false);
        for (int r = 0; !changed && r < funct->Count(); ++r)
            changed = !(funct->RuleValue(r) == before[static_cast<size_t>(r)]);
    });
    if (changed)
        AModel->SetEvaluate(true);
}

void FunctionsPart(TReport* AReport, const TLumoModel* AModel) {
    const QString title = QStringLiteral("Funkcije");
    // Settings() is not checked here: CreateModelReport calls PrepareReport with a non-null model
    // first, so it is set.
    const bool status = Settings()->FncStatus();
    std::vector<TColumn> columns{{QStringLiteral("Kriterij")},
                                 {QStringLiteral("Pravil"), true},
                                 {QStringLiteral("Definiranost"), true},
                                 {QStringLiteral("Določenost"), true}};
    if (status)
        columns.push_back({QStringLiteral("Status")});
    columns.push_back({QStringLiteral("Vrednosti")});
    TRptSection* section = NewPart(AReport, title, title, GState.PageBreak);
    TRptTable* table = NewPartTable(section, title, columns);
    for (TLumoAttribute* att : TreeOrder(AModel)) {
        TRptRow* row = table->NewRow();
        NameCell(row, att);
        TRptLine* line = row->NewCell()->NewLine();
        // Basic attributes keep only the name and one empty cell.
        if (att->IsBasic())
            continue;
        TLumoFunction* funct = att->Funct();
        if (funct == nullptr) {
            line->Wr(UndefinedText());
            continue;
        }
        line->SetHIntAlign(iEnd);
        line->Wr(QStringLiteral("%1/%2").arg(funct->EntCount()).arg(funct->Count()));
        // Example: 12 entered of 16 rules gives "12/16" and 75 with two decimals; a function with
        // no rules shows 0.
        const double defined =
            funct->Count() > 0 ? 100.0 * funct->EntCount() / funct->Count() : 0.0;
        TextCell(row, FloatToTextLocal(defined, 2) + QChar('%'), true);
        TextCell(row, FloatToTextLocal(100.0 * funct->Determined(), 2) + QChar('%'), true);
        if (status)
            TextCell(row, funct->FunctStatus());
        TextCell(row, funct->FunctClassDistr());
    }
    section->EmptyLine();
}

void RuleTablesPart(TReport* AReport, const TLumoModel* AModel) {
    const QString title = QStringLiteral("Tabele odločitvenih pravil");
    TLumoAttributeList aggregates;
    // Only the attributes CollectAggregate gathers from the root get a rule table; the heading and
    // the page break go to the first one.
    AModel->Root()->CollectAggregate(aggregates);
    for (int i = 0; i < aggregates.Count(); ++i) {
        TLumoAttribute* att = aggregates.Objects(i);
        TRptSection* section =
            NewPart(AReport, title, i == 0 ? title : QString(), i == 0 ? GState.PageBreak : -1);
        TRptTable* table = section->NewTable(title);
        table->SetPageBreak(0);
        FunctionTable(table, att, att->Funct());
        StatusLines(AReport, att, att->Funct(), false);
    }
}

void WeightsPart(TReport* AReport, const TLumoModel* AModel) {
    const TByteSet& selected = Settings()->SelectedWeights();
    static const char* const kinds[] = {"Lokalne", "Globalne", "Lok.norm.", "Glob.norm."};
    std::vector<int> shown;
    // Kinds 0..3 are local, global, normalised local and normalised global.
    for (int k = 0; k < 4; ++k)
        if (selected.Contains(k))
            shown.push_back(k);
    if (shown.empty())
        return;
    const std::vector<TLumoAttribute*> order = TreeOrder(AModel);
    // The weights are brought up to date once for all functions before any row reads them.
    for (TLumoAttribute* att : order)
        if (att->Funct() != nullptr)
            att->Funct()->CalcActualWeights(true);

    const QString title = QStringLiteral("Povprečne uteži");
    std::vector<TColumn> columns{{QStringLiteral("Kriterij")}};
    for (int k : shown)
        columns.push_back({QString::fromUtf8(kinds[k]), true});
    TRptSection* section = NewPart(AReport, title, title, GState.PageBreak);
    TRptTable* table = NewPartTable(section, title, columns);

    // Global and normalised global factors, handed down from parent to inputs.
    struct TFactors {
        double G = 1.0;
        double N = 1.0;
    };
    std::unordered_map<const TLumoAttribute*, TFactors> factors;
    for (TLumoAttribute* att : order) {
        TLumoAttribute* parent = att->Parent();
        // A parent not yet met (or none, for the root) passes factors of 1.
        const TFactors f = factors.count(parent) != 0 ? factors[parent] : TFactors();
        TRptRow* row = table->NewRow();
        NameCell(row, att);
        const TLumoFunction* funct = parent != nullptr ? parent->Funct() : nullptr;
        const int idx = parent != nullptr ? parent->InpIndex(att) : -1;
        if (funct != nullptr && idx >= 0 && idx < funct->ArgCount()) {
            const double w = Entry(funct->ActualWeights, idx);
            const double v = Entry(funct->NormActualWeights, idx);
            for (int k : shown) {
                // Global values scale the local weight by the parent's factor. Example: X has
                // weight 40 under the root and c has weight 50 under X, so X's factor becomes 0.4
                // and c's global weight is 50 * 0.4 = 20.
                const double value = k == 0 ? w : k == 1 ? w * f.G : k == 2 ? v : v * f.N;
                TextCell(row, WeightText(value), true);
            }
            factors[att] = TFactors{f.G * w / 100.0, f.N * v / 100.0};
        } else {
            // Without a usable weight the factors pass through unchanged; a "?" is shown only
            // below non-root parents.
            if (parent != nullptr && !parent->IsRoot())
                TextCell(row, QStringLiteral("?"));
            factors[att] = f;
        }
    }
    section->EmptyLine();
}

} // namespace

std::unique_ptr<TReport> CreateModelReport(TLumoModel* AModel, const TByteSet& AParts,
                                           const TFont* AFont, const TPen* APen,
                                           const TReportContext& AContext) {
    // No model, or no chosen part, gives no report.
    if (AModel == nullptr || AParts.Empty())
        return nullptr;
    // UpdateFunctions may mark the evaluation as needed, so it runs before PrepareReport, which
    // then evaluates.
    UpdateFunctions(AModel);
    PrepareReport(AModel);
    auto report = NewReport(AContext.Title, AFont, APen);
    TReport* r = report.get();
    if (AParts.Contains(rpDescription))
        DescriptionPart(r, AModel);
    if (AParts.Contains(rpTree))
        TreePart(r, AModel);
    if (AParts.Contains(rpScales))
        ScalesPart(r, AModel);
    if (AParts.Contains(rpScaleDescriptions))
        ScaleDescriptionsPart(r, AModel);
    if (AParts.Contains(rpFunctions))
        FunctionsPart(r, AModel);
    if (AParts.Contains(rpRuleTables))
        RuleTablesPart(r, AModel);
    if (AParts.Contains(rpWeights))
        WeightsPart(r, AModel);
    if (AParts.Contains(rpEvaluation))
        EvaluationPart(r, AModel);
    // The chart part needs a chart in the context; without one it is left out even when chosen.
    if (AParts.Contains(rpChart) && AContext.Chart.has_value())
        ChartPart(r, *AContext.Chart);
    return report;
}

std::unique_ptr<TReport> CreateFunctionReport(TLumoModel* AModel, TLumoFunction* AFunction,
                                              TLumoAttribute* AAttribute, const TPen* APen,
                                              const TFont* AFont) {
    if (AModel == nullptr)
        return nullptr;
    PrepareReport(AModel);
    auto report = NewReport(QString(), AFont, APen);
    // Without an attribute the report holds only its page header.
    if (AAttribute == nullptr)
        return report;
    const QString title = QStringLiteral("Odločitvena pravila");
    TRptSection* section = NewPart(report.get(), title, title, GState.PageBreak);
    TRptTable* table = section->NewTable(title);
    table->SetPageBreak(0);
    FunctionTable(table, AAttribute, AFunction);
    // Here the status lines get their own heading, unlike in RuleTablesPart.
    StatusLines(report.get(), AAttribute, AFunction, true);
    return report;
}

} // namespace lumo
