#pragma once
// Warning about model texts that an 8-bit output cannot hold.

#include <QString>

#include <utility>

namespace lumo {
class TLumoModel;
} // namespace lumo

namespace lumo::cli {

/// Kinds of model texts an output carries, combined with "|".
enum TTextKind {
    tkModel = 1,              ///< the model's name and description
    tkAttNames = 2,           ///< attribute names
    tkAttDescriptions = 4,    ///< attribute descriptions
    tkValueNames = 8,         ///< names of scale values
    tkValueDescriptions = 16, ///< descriptions of scale values
    tkOptionNames = 32,       ///< option names
    tkAll = 63,
};

/// What to look at in a model for WarnLossyTexts.
struct TLossyScope {
    int Kinds = tkAll;      ///< TTextKind flags
    bool BasicOnly = false; ///< only the basic attributes that are not linked
    /// When not empty, only texts that occur in this output are counted (an output built as
    /// text before it is encoded).
    QString Output;
};

/// Counts the texts of a model that an 8-bit output carries and the code page cannot hold.
class TLossyTexts {
public:
    explicit TLossyTexts(TLossyScope AScope) : FScope(std::move(AScope)) {}
    /// The model's own texts of the scope: its name, attributes and scales (not its options).
    void AddModel(const TLumoModel& AModel);
    /// The names of the model's options AFrom to ATo (exclusive; -1 for the end), when the
    /// scope has them.
    void AddOptions(const TLumoModel& AModel, int AFrom, int ATo);
    /// Option names counted elsewhere (in the order they are written): ACount of them, the
    /// first named AFirst.
    void AddOptionNames(qint64 ACount, const QString& AFirst);
    /// Writes the warning (see WarnLossyTexts) when any text was counted.
    void Warn(const QString& AFileName) const;

private:
    void Check(int AKind, const QString& AText, const QString& AOwner);

    TLossyScope FScope;
    qint64 FCount = 0;
    QString FFirst; // what the first counted text belongs to
};

/// Writes one warning on standard error when texts of the model that an 8-bit output of
/// AFileName carries hold characters the code page (Windows-1250) cannot hold: the output keeps
/// its format and such characters become "?". The warning gives how many texts change and names
/// the first attribute or option they belong to.
void WarnLossyTexts(const TLumoModel& AModel, const TLossyScope& AScope, const QString& AFileName);

} // namespace lumo::cli
