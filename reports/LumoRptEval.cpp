// The reports that present options and their analyses: evaluation results and chart of the
// model report, plus/minus-1 analysis, selective explanation, comparison of options and the
// option generator's results.
#include "reports/LumoRpt.h"

#include "base/Lists.h"
#include "engines/LumoGenerator.h"
#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "reports/LumoRptParts.h"

#include <algorithm>
#include <functional>

namespace lumo {

using namespace rpt;

namespace {

// The options per table of the evaluation and comparison reports.
int EvalColumns(const TLumoModel* AModel) {
    return AModel->Settings().EvalColumns();
}

QString OptionName(const TLumoModel* AModel, int AOption) {
    // An index outside the option list gives an empty name, so a column heading for such an option
    // stays blank.
    return AModel->Options().ValidIndex(AOption) ? AModel->Options().Strings(AOption) : QString();
}

// The value set holds a value that is bad (AGood false) or good on the attribute's scale.
bool HasCategory(const TLumoAttribute* AAtt, int AOption, bool AGood) {
    const TLumoScale* scale = AAtt->Scale();
    if (scale == nullptr)
        return false;
    const TByteSet values = AAtt->OptValues(AOption);
    // Checks each value index of the scale that the option's value set contains, passing it to
    // IsGood or IsBad as a number; an attribute without a scale never counts.
    for (int v = 0; v < scale->Count(); ++v)
        if (values.Contains(v) &&
            (AGood ? scale->IsGood(static_cast<double>(v)) : scale->IsBad(static_cast<double>(v))))
            return true;
    return false;
}

} // namespace

namespace rpt {

// Writes the selected options in tables of at most EvalColumns options, one row per attribute in
// tree order; e.g. with 3 columns and options 0 to 5, of which 1 and 4 are unselected, the tables
// hold options 0, 2, 3 and then 5.
void EvaluationPart(TReport* AReport, TLumoModel* AModel) {
    const QString title = QStringLiteral("Rezultati vrednotenja");
    const int columns = EvalColumns(AModel);
    const std::vector<TLumoAttribute*> order = TreeOrder(AModel);
    int start = 0;
    bool first = true;
    for (;;) {
        std::vector<int> block;
        for (int o = start; o < AModel->OptCount() && static_cast<int>(block.size()) < columns; ++o)
            if (AModel->Selected(o))
                block.push_back(o);
        // Ends the part once no selected option is left from start on; with a column count of zero
        // or less no option fits a block, so nothing is written.
        if (block.empty())
            return;
        // Only the first table carries the heading and the report's page-break rule; the tables
        // that continue it get no heading and -1.
        TRptSection* section = NewPart(AReport, title, first ? title : QString(),
                                       first ? ReportState().PageBreak : -1);
        first = false;
        std::vector<TColumn> heads{{QStringLiteral("Kriterij")}};
        for (int o : block)
            heads.push_back({OptionName(AModel, o)});
        TRptTable* table = NewPartTable(section, title, heads);
        for (TLumoAttribute* att : order) {
            TRptRow* row = table->NewRow();
            NameCell(row, att);
            for (int o : block)
                WrValueSet(row->NewCell(), att, att->OptVal(o));
        }
        section->EmptyLine();
        // Scanning resumes after the block's last option, so the unselected options already passed
        // are not looked at again.
        start = block.back() + 1;
    }
}

// Report and section fill the vertical extent, and the part uses the page-break rule -2 whatever
// the report's setting.
void ChartPart(TReport* AReport, const TReportChart& AChart) {
    AReport->SetVExtAlign(eFill);
    const QString title = QStringLiteral("Grafikon");
    TRptSection* section = NewPart(AReport, title, title, -2);
    section->SetVExtAlign(eFill);
    TRptDraw* draw = section->Draw(AChart.Draw, AChart.Bitmap, std::make_unique<TParam>(0));
    // The drawing gets no fixed width or height; its extent comes from the fill alignment set in
    // both directions below.
    draw->SetWidth(Dimension(0, uUnit));
    draw->SetHeight(Dimension(0, uUnit));
    draw->SetExtAlign(TExtAligns{eFill, eFill});
    section->EmptyLine();
}

} // namespace rpt

std::unique_ptr<TReport> CreatePlusMinusReport(TLumoModel* AModel, int AOption,
                                               const TStrList& AVal, const TStrList& ALow,
                                               const TStrList& AHigh, const TPen* APen,
                                               const TFont* AFont, const TReportContext& AContext) {
    // The three lists run in parallel: item i of each belongs to the attribute held as object i of
    // AVal, and item 0 is the analysed attribute.
    if (AModel == nullptr || AVal.Count() == 0 || ALow.Count() != AVal.Count() ||
        AHigh.Count() != AVal.Count())
        return nullptr;
    PrepareReport(AModel);
    auto report = NewReport(AContext.Title, AFont, APen);
    const QString title = QStringLiteral("Analiza \"plus/minus 1\"");
    TRptSection* section = NewPart(report.get(), title, title, ReportState().PageBreak);
    TRptTable* table = NewPartTable(section, title,
                                    {{QStringLiteral("Kriterij")},
                                     {QStringLiteral("-1")},
                                     {OptionName(AModel, AOption)},
                                     {QStringLiteral("+1")}});
    // The analysed attribute's own value, which each change text is compared with; an empty one is
    // replaced by "*".
    const QString reference = AVal.Strings(0).isEmpty() ? QStringLiteral("*") : AVal.Strings(0);
    const auto* analysed = dynamic_cast<const TLumoAttribute*>(AVal.Objects(0));
    // The analysed attribute's value after one step down (up): a mark at the scale's end, a
    // blank when it does not change.
    auto changeCell = [&](TRptRow* row, int i, const QString& text, bool low) {
        TRptCell* cell = row->NewCell();
        // Row 0 is the analysed attribute itself, so both of its change cells stay blank.
        if (i == 0) {
            cell->Wr(QStringLiteral(" "));
        } else if (text.isEmpty()) {
            TRptText* mark = cell->Wr(low ? QStringLiteral("[") : QStringLiteral("]"));
            if (low)
                mark->SetHIntAlign(iEnd);
        } else if (text == reference) {
            cell->Wr(QStringLiteral(" "));
        } else {
            // A change cell holds the analysed attribute's value, not the row attribute's, so it
            // is written with the analysed attribute.
            WrValueSet(cell, analysed, text);
        }
    };
    // A basic value of a linked attribute is held by its link, which may sit elsewhere in the
    // tree: its row shows the linked attribute at its own place under the analysed one.
    auto shownAt = [analysed](const TLumoAttribute* AAtt) {
        // Searches the analysed attribute's subtree depth-first for the first input that is the
        // attribute or whose link chain reaches it; with no match, or no analysed attribute, the
        // row keeps the attribute itself. Example: if input B of the analysed attribute links to
        // C, the row for C is named B.
        const TLumoAttribute* found = nullptr;
        std::function<void(const TLumoAttribute*)> walk = [&](const TLumoAttribute* a) {
            for (int j = 0; j < a->InpCount() && found == nullptr; ++j) {
                const TLumoAttribute* input = a->Inputs(j);
                if (input == AAtt)
                    found = input;
                // The link chain is followed until it ends or comes back to the input it started
                // from.
                for (const TLumoAttribute* l = input->Link();
                     l != nullptr && found == nullptr && l != input; l = l->Link())
                    if (l == AAtt)
                        found = input;
                walk(input);
            }
        };
        if (analysed != nullptr)
            walk(analysed);
        return found != nullptr ? found : AAtt;
    };
    for (int i = 0; i < AVal.Count(); ++i) {
        // Items whose object is not an attribute give no row; the middle column shows the row
        // attribute's own value from AVal.
        const auto* att = dynamic_cast<const TLumoAttribute*>(AVal.Objects(i));
        if (att == nullptr)
            continue;
        TRptRow* row = table->NewRow();
        NameCell(row, i == 0 ? att : shownAt(att));
        changeCell(row, i, ALow.Strings(i), true);
        WrValueSet(row->NewCell(), att, AVal.Strings(i));
        changeCell(row, i, AHigh.Strings(i), false);
    }
    section->EmptyLine();
    return report;
}

std::unique_ptr<TReport> CreateSelExplReport(TLumoModel* AModel, int AOption, const TFont* AFont,
                                             const TPen* APen, const TReportContext& AContext) {
    if (AModel == nullptr)
        return nullptr;
    PrepareReport(AModel);
    auto report = NewReport(AContext.Title, AFont, APen);
    TLumoAttributeList all;
    // The candidates are all inputs collected from the root; their order decides which attribute
    // starts each group.
    AModel->Root()->CollectInputs(all, nullptr);
    const QString title = QStringLiteral("Selektivna razlaga");
    // Two parts under the same name: the weak points (bad values) first, then the strong ones
    // (good values), each under the report's page-break rule.
    for (const bool good : {false, true}) {
        std::vector<TLumoAttribute*> retained;
        for (int i = 0; i < all.Count(); ++i)
            if (HasCategory(all.Objects(i), AOption, good))
                retained.push_back(all.Objects(i));
        TRptSection* section = NewPart(
            report.get(), title, good ? QStringLiteral("Prednosti") : QStringLiteral("Slabosti"),
            ReportState().PageBreak);
        // With no attribute in the category the part holds only the line "Jih ni".
        if (retained.empty()) {
            section->NewLine()->Wr(QStringLiteral("Jih ni"));
            section->EmptyLine();
            continue;
        }
        TRptTable* table = NewPartTable(
            section, QString(), {{QStringLiteral("Kriterij")}, {OptionName(AModel, AOption)}});
        // A retained attribute, then the groups of its retained inputs: one connected piece of
        // the retained part of the tree.
        std::function<void(TLumoAttribute*)> group = [&](TLumoAttribute* att) {
            // The attribute leaves the list before its inputs are visited, so the loop below ends
            // and no attribute is written twice; callers pass only attributes still in the list.
            retained.erase(std::find(retained.begin(), retained.end(), att));
            TRptRow* row = table->NewRow();
            NameCell(row, att);
            WrValueSet(row->NewCell(), att, att->OptVal(AOption));
            for (int k = 0; k < att->InpCount(); ++k)
                if (std::find(retained.begin(), retained.end(), att->Inputs(k)) != retained.end())
                    group(att->Inputs(k));
        };
        // Example: with retained A, B and C, where B is an input of A and C an input of neither,
        // the table shows A and B, an empty row, then C and another empty row.
        while (!retained.empty()) {
            group(retained.front());
            table->NewRow()->EmptyLine();
        }
    }
    return report;
}

std::unique_ptr<TReport> CreateCompareReport(TLumoModel* AModel, const intarray& AOptions,
                                             const TFont* AFont, const TPen* APen,
                                             const TReportContext& AContext) {
    // With the reference alone the loop below writes no table, and the report holds only its page
    // header.
    if (AModel == nullptr || AOptions.empty())
        return nullptr;
    PrepareReport(AModel);
    auto report = NewReport(AContext.Title, AFont, APen);
    const QString title = QStringLiteral("Primerjava variant");
    const int reference = AOptions[0];
    const int columns = EvalColumns(AModel);
    const std::vector<TLumoAttribute*> order = TreeOrder(AModel);
    // Each table repeats the reference column before its block of other options; e.g. with
    // AOptions {5, 1, 2, 3} and 2 columns, the tables compare option 5 with 1 and 2, then with 3.
    for (size_t start = 1; start < AOptions.size(); start += static_cast<size_t>(columns)) {
        const size_t end = std::min(AOptions.size(), start + static_cast<size_t>(columns));
        const bool first = start == 1;
        TRptSection* section = NewPart(report.get(), title, first ? title : QString(),
                                       first ? ReportState().PageBreak : -1);
        std::vector<TColumn> heads{{QStringLiteral("Kriterij")}, {OptionName(AModel, reference)}};
        for (size_t i = start; i < end; ++i)
            heads.push_back({OptionName(AModel, AOptions[i])});
        TRptTable* table = NewPartTable(section, title, heads);
        for (TLumoAttribute* att : order) {
            TRptRow* row = table->NewRow();
            NameCell(row, att);
            const QString value = att->OptVal(reference);
            WrValueSet(row->NewCell(), att, value);
            for (size_t i = start; i < end; ++i) {
                const QString other = att->OptVal(AOptions[i]);
                // A value equal to the reference's is shown as a blank, so only the differing
                // values are written.
                if (other == value)
                    TextCell(row, QStringLiteral(" "));
                else
                    WrValueSet(row->NewCell(), att, other);
            }
        }
        section->EmptyLine();
    }
    return report;
}

std::unique_ptr<TReport> CreateGeneratorReport(TLumoModel* AModel, int AOption,
                                               const TLumoGenerator* AGenerator, const TPen* APen,
                                               const TFont* AFont,
                                               const std::vector<intarray>& AResults,
                                               const TReportContext& AContext) {
    // Each value index becomes its one-character code through ValueChar; a negative index gives
    // "".
    std::vector<QStringList> values;
    for (const intarray& result : AResults) {
        QStringList row;
        for (int v : result)
            row << (v >= 0 ? QString(TLumoAttribute::ValueChar(v)) : QString());
        values.push_back(std::move(row));
    }
    return CreateGeneratorReport(AModel, AOption, AGenerator, APen, AFont, values, AContext);
}

std::unique_ptr<TReport> CreateGeneratorReport(TLumoModel* AModel, int AOption,
                                               const TLumoGenerator* AGenerator, const TPen* APen,
                                               const TFont* AFont,
                                               const std::vector<QStringList>& AResults,
                                               const TReportContext& AContext) {
    if (AModel == nullptr || AGenerator == nullptr || AResults.empty())
        return nullptr;
    PrepareReport(AModel);
    auto report = NewReport(AContext.Title, AFont, APen);
    const std::unique_ptr<TLumoAttributeList> list = AGenerator->Attributes();
    const TLumoAttributeList* constants = AGenerator->Constants();
    // One column goes to the current option, so a table takes one result fewer than EvalColumns,
    // but at least one; e.g. EvalColumns 4 and 7 results give tables of 3, 3 and 1, headed 1 to 3,
    // 4 to 6 and 7.
    const int columns = std::max(1, AModel->Settings().EvalColumns() - 1);
    const std::vector<TLumoAttribute*> order = SubtreeOrder(AGenerator->Goal());
    const QString heading = QStringLiteral("Generator variant");
    for (size_t start = 0; start < AResults.size(); start += static_cast<size_t>(columns)) {
        const size_t end = std::min(AResults.size(), start + static_cast<size_t>(columns));
        const bool first = start == 0;
        TRptSection* section = NewPart(report.get(), heading, first ? heading : QString(),
                                       first ? ReportState().PageBreak : -1);
        std::vector<TColumn> heads{{QStringLiteral("Kriterij")}, {OptionName(AModel, AOption)}};
        for (size_t i = start; i < end; ++i)
            heads.push_back({QString::number(i + 1)});
        TRptTable* table = NewPartTable(section, QStringLiteral("Rezultati vrednotenja"), heads);
        for (TLumoAttribute* att : order) {
            // Rows come from the goal's subtree; k is the position in the generator's attribute
            // list, found for the attribute or else for its link, and an attribute found neither
            // way gets no row.
            int k = list->IndexOf(att);
            if (k < 0 && att->Link() != nullptr)
                k = list->IndexOf(att->Link());
            if (k < 0)
                continue;
            TRptRow* row = table->NewRow();
            NameCell(row, att);
            const QString current = att->OptVal(AOption);
            WrValueSet(row->NewCell(), att, current);
            // Checked for the attribute itself, not its link; in a cell equal to the current value
            // a constant shows "." and any other attribute a blank.
            const bool constant = constants != nullptr && constants->Contains(att);
            for (size_t i = start; i < end; ++i) {
                const QStringList& result = AResults[i];
                // A result shorter than the attribute list gives "" for the missing positions,
                // compared with the current value like any other.
                const QString value = k < result.size() ? result[k] : QString();
                if (value != current)
                    WrValueSet(row->NewCell(), att, value);
                else
                    TextCell(row, constant ? QStringLiteral(".") : QStringLiteral(" "));
            }
        }
        section->EmptyLine();
    }
    return report;
}

TRect FitChartRect(const TRect& ARect, int AHeight, int AWidth) {
    TRect r = ARect;
    // Sizes count both edges, e.g. Top 0 and Bottom 99 give a height of 100.
    const double h = r.Bottom - r.Top + 1;
    const double w = r.Right - r.Left + 1;
    // Values below 2 become 1, which also keeps H and W from being zero in the divisions below.
    const double H = AHeight < 2 ? 1 : AHeight;
    const double W = AWidth < 2 ? 1 : AWidth;
    // Example: Left 0, Top 0, Right 199, Bottom 99 and a 1 by 1 chart: 100 is less than 200, so
    // Right drops by 200 - 100 to 99, a 100 by 100 square; the cut is truncated, so the result may
    // keep up to one pixel more than the exact shape.
    if (h >= H * (w / W))
        r.Bottom -= static_cast<int>(h - H * w / W);
    else
        r.Right -= static_cast<int>(w - W * h / H);
    return r;
}

std::array<TRect, 4> ChartQuadrants(const TRect& ARect) {
    const TRect& r = ARect;
    // Halves are rounded down; e.g. Top 0 and Bottom 10 give hh 5, so the top quadrants cover rows
    // 0 to 5 and the bottom ones rows 6 to 10.
    const int hh = (r.Bottom - r.Top + 1) / 2;
    const int ww = (r.Right - r.Left + 1) / 2;
    return {TRect{r.Left, r.Top, r.Right - ww, r.Bottom - hh},
            TRect{r.Left + ww + 1, r.Top, r.Right, r.Bottom - hh},
            TRect{r.Left, r.Top + hh + 1, r.Right - ww, r.Bottom},
            TRect{r.Left + ww + 1, r.Top + hh + 1, r.Right, r.Bottom}};
}

} // namespace lumo
