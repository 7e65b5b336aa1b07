/*
 * Answers the rule grid's queries straight from the function. Each cell's text, colour and font is
 * computed in data from the function's argument values and rule value, using the scales that
 * SetFunction looks up once. SetFunction resets the whole model, while RefreshValueColumn and
 * SetBaseFont announce changes to the value column only. The consistency marks are computed lazily
 * in one pass and dropped whenever the values change.
 */
#include "ui/editors/FncGridModel.h"

#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoScale.h"

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <algorithm>

namespace lumo::ui {

namespace {

// Foreground colours of bad and good values in the argument columns.
const QColor BadColor(255, 0, 0);
const QColor GoodColor(0, 128, 0);

} // namespace

TFncGridModel::TFncGridModel(QObject* AParent) : QAbstractTableModel(AParent) {
    // Gives data usable bold and underlined fonts before the view passes its own font.
    SetBaseFont(QFont());
}

void TFncGridModel::SetFunction(const TLumoAttribute* AAttribute, const TLumoFunction* AFunct) {
    beginResetModel();
    // An attribute without a function, or a function without an attribute, gives an empty table:
    // all three pointers are null, so rowCount and columnCount return 0.
    FAttribute = AFunct != nullptr ? AAttribute : nullptr;
    FFunct = FAttribute != nullptr ? AFunct : nullptr;
    FScale = FAttribute != nullptr ? FAttribute->DiscreteScale() : nullptr;
    FArgScales.clear();
    FArgCount = FFunct != nullptr ? FFunct->ArgCount() : 0;
    // There is one scale per argument. An argument beyond the attribute's inputs gets none, and
    // its cells show plain numbers.
    for (int a = 0; a < FArgCount; ++a)
        FArgScales.push_back(a < FAttribute->InpCount() ? FAttribute->Inputs(a)->DiscreteScale()
                                                        : nullptr);
    // The cached consistency belongs to the previous function.
    FConsistentValid = false;
    FConsistent.clear();
    endResetModel();
}

void TFncGridModel::RefreshValueColumn() {
    FConsistentValid = false;
    // Only column FArgCount, the value column, is announced. With no rows there is nothing to
    // announce.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, FArgCount), index(rowCount() - 1, FArgCount),
                           {Qt::DisplayRole, Qt::FontRole});
}

void TFncGridModel::SetMarkInconsistent(bool AMark) {
    if (AMark == FMarkInconsistent)
        return;
    FMarkInconsistent = AMark;
    RefreshValueColumn();
}

void TFncGridModel::SetBaseFont(const QFont& AFont) {
    FBold = AFont;
    FBold.setBold(true);
    FUnderlined = AFont;
    FUnderlined.setUnderline(true);
    FBoldUnderlined = FBold;
    FBoldUnderlined.setUnderline(true);
    // A font change touches only the value cells' fonts and the value column's bold header.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, FArgCount), index(rowCount() - 1, FArgCount), {Qt::FontRole});
    Q_EMIT headerDataChanged(Qt::Horizontal, FArgCount, FArgCount);
}

QString TFncGridModel::ValueText(const TLumoDiscreteScale* AScale, int ALow, int AHigh) {
    // Without a scale, or for a value outside it, the value's number stands in for a name.
    auto name = [AScale](int v) {
        return AScale != nullptr && v >= 0 && v < AScale->Count() ? AScale->Names(v)
                                                                  : QString::number(v);
    };
    // top is the highest value of the scale. With four values (top 3): [2,2] gives name 2, [1,3]
    // gives ">=" and name 1, [1,2] gives "name1:name2", [0,2] gives "<=" and name 2, and [0,3]
    // gives "*". Without a scale AHigh counts as the top, so every interval is "*" or ">=".
    const int top = AScale != nullptr ? AScale->Count() - 1 : AHigh;
    if (ALow == AHigh)
        return name(ALow);
    if (ALow > 0)
        return AHigh == top ? QStringLiteral(">=") + name(ALow)
                            : name(ALow) + QStringLiteral(":") + name(AHigh);
    return AHigh == top ? QStringLiteral("*") : QStringLiteral("<=") + name(AHigh);
}

int TFncGridModel::WidestText(int AColumn, const QFontMetrics& AFont,
                              const QFontMetrics& ABold) const {
    if (AColumn < 0 || AColumn > FArgCount || FFunct == nullptr)
        return 0;
    // The value column is measured in bold because entered rules are drawn bold.
    const QFontMetrics& fm = AColumn == FArgCount ? ABold : AFont;
    int width = fm.horizontalAdvance(headerData(AColumn, Qt::Horizontal).toString());
    // An argument column is as wide as its header or its longest value name.
    if (AColumn < FArgCount) {
        if (const TLumoDiscreteScale* scale = ArgScale(AColumn))
            for (int v = 0; v < scale->Count(); ++v)
                width = std::max(width, fm.horizontalAdvance(scale->Names(v)));
        return width;
    }
    // Every interval the value column can show: a few texts per pair of values.
    const int c = FScale != nullptr ? FScale->Count() : 0;
    for (int low = 0; low < c; ++low)
        for (int high = low; high < c; ++high)
            width = std::max(width, fm.horizontalAdvance(ValueText(FScale, low, high)));
    return width;
}

int TFncGridModel::rowCount(const QModelIndex& AParent) const {
    // A flat table: no index has children.
    return AParent.isValid() || FFunct == nullptr ? 0 : FFunct->Count();
}

int TFncGridModel::columnCount(const QModelIndex& AParent) const {
    return AParent.isValid() || FFunct == nullptr ? 0 : FArgCount + 1;
}

const TLumoDiscreteScale* TFncGridModel::ArgScale(int AArg) const {
    return AArg >= 0 && AArg < static_cast<int>(FArgScales.size())
               ? FArgScales[static_cast<size_t>(AArg)]
               : nullptr;
}

bool TFncGridModel::RuleConsistent(int ARule) const {
    if (!FConsistentValid) {
        FConsistent = FFunct->ConsistentRules();
        FConsistentValid = true;
    }
    // A rule outside the cached vector counts as consistent.
    return ARule < 0 || ARule >= static_cast<int>(FConsistent.size()) ||
           FConsistent[static_cast<size_t>(ARule)];
}

QVariant TFncGridModel::data(const QModelIndex& AIndex, int ARole) const {
    // A row past the function's rule count gives nothing, even if the view still asks for it.
    if (!AIndex.isValid() || FFunct == nullptr || AIndex.row() >= FFunct->Count())
        return {};
    const int rule = AIndex.row();
    const int col = AIndex.column();
    if (col < FArgCount) {
        const int value = FFunct->ArgVal(col, rule);
        const TLumoDiscreteScale* scale = ArgScale(col);
        switch (ARole) {
        case Qt::DisplayRole:
            return scale != nullptr ? scale->Names(value) : QString::number(value);
        case Qt::ForegroundRole:
            // A value that is both bad and good is drawn in the bad colour.
            if (scale != nullptr && scale->IsBad(value))
                return QBrush(BadColor);
            if (scale != nullptr && scale->IsGood(value))
                return QBrush(GoodColor);
            return {};
        default:
            return {};
        }
    }
    if (col != FArgCount)
        return {};
    switch (ARole) {
    case Qt::DisplayRole:
        return ValueText(FScale, FFunct->RuleValLow(rule), FFunct->RuleValHigh(rule));
    case Qt::FontRole: {
        // Entered rules are bold. Rules are underlined only while marking is on, so the
        // consistency pass runs only when marks are shown.
        const bool bold = FFunct->RuleEntered(rule);
        const bool underline = FMarkInconsistent && !RuleConsistent(rule);
        if (bold && underline)
            return FBoldUnderlined;
        if (bold)
            return FBold;
        if (underline)
            return FUnderlined;
        return {};
    }
    default:
        return {};
    }
}

QVariant TFncGridModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
    if (FFunct == nullptr)
        return {};
    // Rules are numbered from 1 and aligned right.
    if (AOrientation == Qt::Vertical) {
        if (ARole == Qt::DisplayRole)
            return ASection + 1;
        if (ARole == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    if (ASection < 0 || ASection > FArgCount)
        return {};
    // An argument column is headed by its input and the value column by the attribute itself. An
    // argument beyond the inputs has no header text.
    const TLumoAttribute* att =
        ASection < FArgCount
            ? (ASection < FAttribute->InpCount() ? FAttribute->Inputs(ASection) : nullptr)
            : FAttribute;
    switch (ARole) {
    case Qt::DisplayRole:
        return att != nullptr ? att->Name() : QString();
    case Qt::FontRole:
        return ASection == FArgCount ? QVariant(FBold) : QVariant();
    case Qt::ToolTipRole:
        return att != nullptr && !att->Description().isEmpty() ? att->Description() : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags TFncGridModel::flags(const QModelIndex& AIndex) const {
    if (!AIndex.isValid())
        return Qt::NoItemFlags;
    // Arguments are shown, never chosen: only a rule's value can be current and entered.
    return AIndex.column() == FArgCount ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                        : Qt::ItemIsEnabled;
}

} // namespace lumo::ui
