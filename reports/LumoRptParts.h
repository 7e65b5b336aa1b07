#pragma once
// Building blocks shared by the model report builders (LumoRpt*.cpp): parts and their tables,
// name cells, value and interval texts, tree order.

#include "reports/LumoRpt.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace lumo {

class TLumoAttribute;
class TLumoModel;
class TLumoScale;

namespace rpt {

/// A column of a part's table: its title and whether the title is right-aligned.
struct TColumn {
    QString Title;
    bool Right = false;
};

/// A new section in AParent titled ATitle with the page-break rule ABreak, a heading line
/// (AHeading, bold, one point larger) and a gap of AGap lines.
TRptSection* NewPart(TRptGroup* AParent, const QString& ATitle, const QString& AHeading,
                     TPageBreak ABreak, float AGap = 0.5f);

/// A new table in ASection titled ATitle, one measured field per column and, unless AHeader is
/// false, a bold header row between liner marks followed by a tenth of a line.
TRptTable* NewPartTable(TRptGroup* ASection, const QString& ATitle,
                        const std::vector<TColumn>& AColumns, bool AHeader = true);

/// A text in a new cell of ARow; right-aligned when ARight.
TRptCell* TextCell(TRptRow* ARow, const QString& AText, bool ARight = false);

/// A cell with the attribute's tree code and its name: bold italic for a linked attribute, bold
/// for an aggregate one, plain for a basic one.
TRptCell* NameCell(TRptRow* ARow, const TLumoAttribute* AAtt);

/// The name of value AIdx of a scale as one text in AGroup, in the bad or good colour and style
/// when the value is bad or good; the number AIdx + 1 without a scale or a name for the index.
/// ATrim > 0 cuts the name to that many characters.
TRptText* WrValueName(TRptGroup* AGroup, const TLumoScale* AScale, int AIdx, int ATrim = 0);

/// The interval ALow..AHigh of a scale in a new line of ACell: one value, "*", "<=" or ">=" a
/// value, "a:b" on an interval scale, or the values separated by ";".
void WrInterval(TRptGroup* ACell, const TLumoScale* AScale, int ALow, int AHigh);

/// An option value (a string of value codes) in a new line of ACell: "*" for any or an
/// undefined value, the value names separated by "; " (cut to EvalTrim characters), or the text
/// itself without a scale.
void WrValueSet(TRptGroup* ACell, const TLumoAttribute* AAtt, const QString& AValue);

/// Every attribute below the model's root, depth first, each before its inputs.
std::vector<TLumoAttribute*> TreeOrder(const TLumoModel* AModel);
/// AAtt and its subtree, depth first.
std::vector<TLumoAttribute*> SubtreeOrder(TLumoAttribute* AAtt);

/// "<nedefinirana>"
QString UndefinedText();

// The parts of the model report built elsewhere.
void EvaluationPart(TReport* AReport, TLumoModel* AModel);
void ChartPart(TReport* AReport, const TReportChart& AChart);

} // namespace rpt
} // namespace lumo
