#pragma once
// The model reports: builders that turn a model, its options and analysis results into report
// documents. The model report describes the model in nine selectable parts (description, tree,
// scales, scale descriptions, function summary, decision-rule tables, weights, evaluation
// results, chart); the function report shows one decision-rule table; the analysis reports show
// the plus/minus-1 analysis, the selective explanation, the comparison of options and the option
// generator's results.
//
// Every builder first calls PrepareReport, which evaluates the model when it needs it and takes
// the report state (page-break rule, colours and styles of bad and good values) from the model's
// settings. The state lives until the next PrepareReport; builders run one at a time.

#include "base/Utils.h"
#include "reports/Report.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace lumo {

class TLumoAttribute;
class TLumoFunction;
class TLumoGenerator;
class TLumoModel;
class TLumoScale;
class TStrList;

/// The charts of the window that asks for a report: a picture for HTML and a callback that
/// draws them on a device. The callbacks are copied into the report and must stay callable while
/// the report lives (they may themselves find that their window is gone and do nothing).
struct TReportChart {
    TDrawCallBack Draw;
    TDrawBitmap Bitmap;
};

/// What a report needs from the window that asks for it.
struct TReportContext {
    /// The report's title: the model file's name without folders.
    QString Title;
    /// Present only while the window shows a chart; the chart part is left out without it.
    std::optional<TReportChart> Chart;
};

/// The parts of the model report, the members of the setting SelectedReports.
enum TModelReportPart {
    rpDescription = 0,
    rpTree = 1,
    rpScales = 2,
    rpScaleDescriptions = 3,
    rpFunctions = 4,
    rpRuleTables = 5,
    rpWeights = 6,
    rpEvaluation = 7,
    rpChart = 8,
};

/// The state shared by the builders of one report.
struct TReportState {
    TLumoModel* Model = nullptr; ///< Not owned.
    /// The page-break rule of the parts: -2 (every part on a new page) or -1.
    TPageBreak PageBreak = -1;
    TColor BadColor = clRed;
    TColor GoodColor = TColor::Rgb(0, 128, 0);
    TFontStyles BadFontStyle = fsBold;
    TFontStyles GoodFontStyle = fsBold | fsItalic;
};

/// The state set by the last PrepareReport.
const TReportState& ReportState();

/// Evaluates the model when it needs evaluation and sets the report state from its settings.
void PrepareReport(TLumoModel* AModel);

/// A new report with copies of the font and the pen (the default font and pen when none is
/// given) and a page header of one ruled line: "LUMO" at the left, the title and today's date in
/// the middle, "Stran " and the page number at the right, then half a line of space.
std::unique_ptr<TReport> NewReport(const QString& ATitle, const TFont* AFont, const TPen* APen);

/// The model report with the parts in AParts (TModelReportPart members), in their fixed order.
/// None without a model or with no parts. The chart part needs the context's chart. Every
/// function is first brought up to date (derived rules, consistency state, weights), and the
/// model evaluated again when that changed a rule.
std::unique_ptr<TReport> CreateModelReport(TLumoModel* AModel, const TByteSet& AParts,
                                           const TFont* AFont, const TPen* APen,
                                           const TReportContext& AContext);

/// The decision rules of one function (the function editor passes its working copy) with the
/// function's status lines. None without a model; only the page header without an attribute.
std::unique_ptr<TReport> CreateFunctionReport(TLumoModel* AModel, TLumoFunction* AFunction,
                                              TLumoAttribute* AAttribute, const TPen* APen,
                                              const TFont* AFont);

/// The tree-connector code of an attribute's name cell: empty for the top attributes (the root's
/// inputs), one character more for every level below; "*" or "+" for the attribute itself (not
/// last or last input of its parent), "|" or "%" for every ancestor below the top level.
QString TreeCode(const TLumoAttribute* AAttribute);

/// Fills ATable with the decision rules of AFunction of attribute AAttribute, shaped by the
/// model's function settings (rule numbers, weights row, compact or single rules, entered rules
/// only). Without a function the report gets "<nedefinirana>" instead.
void FunctionTable(TRptTable* ATable, TLumoAttribute* AAttribute, TLumoFunction* AFunction);

/// The plus/minus-1 report of option AOption from the three lists of
/// TLumoAttribute::Sensitivity. None unless AVal is not empty and the lists have equal length.
std::unique_ptr<TReport> CreatePlusMinusReport(TLumoModel* AModel, int AOption,
                                               const TStrList& AVal, const TStrList& ALow,
                                               const TStrList& AHigh, const TPen* APen,
                                               const TFont* AFont, const TReportContext& AContext);

/// The selective explanation of option AOption: its weak and its strong points.
std::unique_ptr<TReport> CreateSelExplReport(TLumoModel* AModel, int AOption, const TFont* AFont,
                                             const TPen* APen, const TReportContext& AContext);

/// The comparison of the options AOptions[1..] with the reference option AOptions[0].
std::unique_ptr<TReport> CreateCompareReport(TLumoModel* AModel, const intarray& AOptions,
                                             const TFont* AFont, const TPen* APen,
                                             const TReportContext& AContext);

/// The option generator's results: each result holds one value index per attribute of
/// AGenerator->Attributes(), in that order. None without a generator or results.
std::unique_ptr<TReport> CreateGeneratorReport(TLumoModel* AModel, int AOption,
                                               const TLumoGenerator* AGenerator, const TPen* APen,
                                               const TFont* AFont,
                                               const std::vector<intarray>& AResults,
                                               const TReportContext& AContext);
/// The same with each result's values as stored option values (value codes, "" for none): a
/// result may hold a set of several values (the one-change search keeps the option's sets).
std::unique_ptr<TReport> CreateGeneratorReport(TLumoModel* AModel, int AOption,
                                               const TLumoGenerator* AGenerator, const TPen* APen,
                                               const TFont* AFont,
                                               const std::vector<QStringList>& AResults,
                                               const TReportContext& AContext);

/// Fits a rectangle to the proportions of a chart of AHeight by AWidth (each taken as 1 below 2)
/// by shortening it at the bottom or at the right; the top-left corner stays.
TRect FitChartRect(const TRect& ARect, int AHeight, int AWidth);

/// The four quadrants of a rectangle: top left, top right, bottom left, bottom right.
std::array<TRect, 4> ChartQuadrants(const TRect& ARect);

} // namespace lumo
