#pragma once
// The model container: the attribute tree under an invisible root, the options and their
// selection, the per-model settings, the modified and needs-evaluation flags, lookups, joining
// and statistics.

#include "base/FontStyles.h"
#include "base/Lists.h"
#include "base/Utils.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoObject.h"
#include "model/LumoScale.h"

#include <memory>
#include <vector>

namespace lumo {

/// How values are written in option tables and exported functions.
enum TOptDataType { odtZero = 0, odtOne = 1, odtText = 2 };
/// How value intervals are written in exported functions.
enum TFncFormatType { fftTab = 0, fftCol = 1, fftSgn = 2 };

/// "B", "I", "U" in that order for the styles held.
QString FontStyleToText(TFontStyles AStyle);
/// Takes the letters B, I, U in either case and ignores other characters.
TFontStyles TextToFontStyle(const QString& AText);

/// The settings of one model; stored in its file.
class TLumoSettings : public TObject {
public:
    TLumoSettings() = default;
    QString ClassName() const override { return QStringLiteral("TLumoSettings"); }
    /// Back to the defaults.
    void Clear();
    void Assign(const TLumoSettings& ASettings) { *this = ASettings; }

    bool Linking() const { return FLinking; }
    void SetLinking(bool v) { FLinking = v; }
    bool Undoing() const { return FUndoing; }
    void SetUndoing(bool v) { FUndoing = v; }
    bool RptHtml() const { return FRptHtml; }
    void SetRptHtml(bool v) { FRptHtml = v; }
    bool DefBrowser() const { return FDefBrowser; }
    void SetDefBrowser(bool v) { FDefBrowser = v; }
    const TByteSet& SelectedReports() const { return FSelectedReports; }
    void SetSelectedReports(const TByteSet& v) { FSelectedReports = v; }
    const TByteSet& SelectedWeights() const { return FSelectedWeights; }
    void SetSelectedWeights(const TByteSet& v) { FSelectedWeights = v; }
    bool PageBreak() const { return FPageBreak; }
    void SetPageBreak(bool v) { FPageBreak = v; }
    /// Colours as 0x00BBGGRR.
    int BadColor() const { return FBadColor; }
    void SetBadColor(int v) { FBadColor = v; }
    int GoodColor() const { return FGoodColor; }
    void SetGoodColor(int v) { FGoodColor = v; }
    TFontStyles BadFontStyle() const { return FBadFontStyle; }
    void SetBadFontStyle(TFontStyles v) { FBadFontStyle = v; }
    TFontStyles GoodFontStyle() const { return FGoodFontStyle; }
    void SetGoodFontStyle(TFontStyles v) { FGoodFontStyle = v; }
    int WeightDec() const { return FWeightDec; }
    void SetWeightDec(int v) { FWeightDec = v; }
    /// Options per block of the evaluation report: the stored value, 5 when it is 0 or less.
    int EvalColumns() const { return FEvalColumns <= 0 ? 5 : FEvalColumns; }
    /// The stored value as it is.
    int EvalColumnsValue() const { return FEvalColumns; }
    void SetEvalColumns(int v) { FEvalColumns = v; }
    int EvalTrim() const { return FEvalTrim; }
    void SetEvalTrim(int v) { FEvalTrim = v; }
    bool FncShowWeights() const { return FFncShowWeights; }
    void SetFncShowWeights(bool v) { FFncShowWeights = v; }
    bool FncShowNum() const { return FFncShowNum; }
    void SetFncShowNum(bool v) { FFncShowNum = v; }
    bool FncComplex() const { return FFncComplex; }
    void SetFncComplex(bool v) { FFncComplex = v; }
    bool FncEntered() const { return FFncEntered; }
    void SetFncEntered(bool v) { FFncEntered = v; }
    int FontSize() const { return FFontSize; }
    void SetFontSize(int v) { FFontSize = v; }
    QString FontName() const { return FFontName; }
    void SetFontName(const QString& v) { FFontName = v; }
    TOptDataType OptDataType() const { return FOptDataType; }
    void SetOptDataType(TOptDataType v) { FOptDataType = v; }
    bool OptDataAll() const { return FOptDataAll; }
    void SetOptDataAll(bool v) { FOptDataAll = v; }
    bool OptTranspose() const { return FOptTranspose; }
    void SetOptTranspose(bool v) { FOptTranspose = v; }
    bool OptLevels() const { return FOptLevels; }
    void SetOptLevels(bool v) { FOptLevels = v; }
    TOptDataType FncDataType() const { return FFncDataType; }
    void SetFncDataType(TOptDataType v) { FFncDataType = v; }
    bool FncDataAll() const { return FFncDataAll; }
    void SetFncDataAll(bool v) { FFncDataAll = v; }
    TFncFormatType FncFormatType() const { return FFncFormatType; }
    void SetFncFormatType(TFncFormatType v) { FFncFormatType = v; }
    bool FncStatus() const { return FFncStatus; }
    void SetFncStatus(bool v) { FFncStatus = v; }
    bool ModelProtect() const { return FModelProtect; }
    void SetModelProtect(bool v) { FModelProtect = v; }

private:
    static TByteSet FullByteSet();

    bool FLinking = false;
    bool FUndoing = true;
    bool FRptHtml = false;
    bool FDefBrowser = false;
    TByteSet FSelectedReports = FullByteSet();
    TByteSet FSelectedWeights = FullByteSet();
    bool FPageBreak = false;
    int FBadColor = 255;
    int FGoodColor = 32768;
    TFontStyles FBadFontStyle = fsBold;
    TFontStyles FGoodFontStyle = fsBold | fsItalic;
    int FWeightDec = 0;
    int FEvalColumns = 0;
    int FEvalTrim = 0;
    bool FFncShowWeights = true;
    bool FFncShowNum = true;
    bool FFncComplex = true;
    bool FFncEntered = false;
    int FFontSize = 10;
    QString FFontName = QStringLiteral("Arial");
    TOptDataType FOptDataType = odtOne;
    bool FOptDataAll = true;
    bool FOptTranspose = false;
    bool FOptLevels = true;
    TOptDataType FFncDataType = odtOne;
    bool FFncDataAll = true;
    TFncFormatType FFncFormatType = fftCol;
    bool FFncStatus = false;
    bool FModelProtect = false;
};

/// Counts of a model.
struct TLumoModelStatistics {
    int Attributes = 0;
    int BasicAttributes = 0;
    int AggregateAttributes = 0;
    int LinkedAttributes = 0;
    int ChainAttributes = 0;
    int Scales = 0;
    int Functions = 0;
    int Options = 0;
    int Depth = 0;
    double Width = 0.0;
};

/// Receives the attribute tree for display (implemented by the user interface).
class TAttributeTreeSink {
public:
    virtual ~TAttributeTreeSink() = default;
    virtual void ClearTree() = 0;
    /// Adds a node under AParentNode (none: at the top) and returns a handle for its children.
    virtual void* AddNode(void* AParentNode, const QString& AText, TLumoAttribute* AAtt) = 0;
};

/// One decision model.
class TLumoModel : public TLumoObject {
public:
    TLumoModel();
    ~TLumoModel() override;
    QString ClassName() const override { return QStringLiteral("TLumoModel"); }

    static constexpr int MajorVersion = 5;
    static constexpr int MinorVersion = 5;
    /// "5.05"
    static QString VersionString();

    /// A new empty tree under a root named "Root"; options, selection, settings and the default
    /// scale stay. Marks the model modified and in need of evaluation.
    void Clear();
    /// After every edit: marks modified and in need of evaluation, re-links.
    void Modify();

    TLumoAttribute* Root() const { return FRoot.get(); }
    /// The first top-level attribute, or none.
    TLumoAttribute* First() const;
    QString ModelName() const;
    bool Modified() const { return FModified; }
    void SetModified(bool v) { FModified = v; }
    bool Evaluate() const { return FEvaluate; }
    void SetEvaluate(bool v) { FEvaluate = v; }
    bool Linking() const { return FSettings->Linking(); }
    bool Undoing() const { return FSettings->Undoing(); }
    /// The scale new attributes get a copy of; none when it has been freed since it was set.
    TLumoDiscreteScale* DefaultScale() const { return FDefaultScale.Get(); }
    void SetDefaultScale(TLumoDiscreteScale* AScale) { FDefaultScale.Set(AScale); }
    TLumoSettings& Settings() { return *FSettings; }
    const TLumoSettings& Settings() const { return *FSettings; }
    bool LoadedFromLIF() const { return FLoadedFromLIF; }
    void SetLoadedFromLIF(bool v) { FLoadedFromLIF = v; }
    bool LoadedFormatWarning() const { return FLoadedFormatWarning; }
    void SetLoadedFormatWarning(bool v) { FLoadedFormatWarning = v; }
    int Groups() const { return 1; }

    // --- Options ---

    /// The option names; entry k is option k.
    TStrList& Options() { return *FOptions; }
    const TStrList& Options() const { return *FOptions; }
    int OptCount() const { return FOptions->Count(); }
    void AddOption(const QString& AName);
    void InsertOption(int Idx, const QString& AName);
    void DeleteOption(int Idx);
    void ExchangeOption(int FIdx, int TIdx);
    void MoveOptionUp(int Idx);
    void MoveOptionDown(int Idx);
    void CopyOption(int FIdx, int TIdx);
    /// Renames option Idx; list errors for an index out of range.
    void SetOptionName(int Idx, const QString& AName);
    /// Option Idx as a record: its name, then its value on each attribute of ABasic (the option
    /// clipboard's form).
    QStringList OptionRecord(int Idx, const TLumoAttributeList& ABasic) const;
    /// Option Idx from a record of OptionRecord, values matched by position: attributes beyond
    /// the record keep their values. An empty record changes nothing.
    void SetOptionRecord(int Idx, const TLumoAttributeList& ABasic, const QStringList& ARecord);
    /// Removes every option: names, selection and all attributes' values.
    void ClearOptions();
    /// Options beyond the selection text count as selected.
    bool Selected(int Idx) const;
    void SetSelected(int Idx, bool ASel);
    const QString& SelectedText() const { return FSelected; }
    void SetSelectedText(const QString& ASel) { FSelected = ASel; }

    /// Every attribute below the root, in pre-order.
    void ForEachAttribute(const std::function<void(TLumoAttribute*)>& AFn) const;

    // --- Linking and evaluation ---

    void LinkAttributes();
    /// Evaluates all options; clears the needs-evaluation flag and marks the model modified.
    void Evaluation();
    /// Links and evaluates the options AFrom..ATo - 1 only (for option tables handled in parts);
    /// marks the model modified.
    void EvaluationRange(int AFrom, int ATo);

    // --- Lookups ---

    TLumoAttribute* AttributeByName(const QString& AName) const;
    TLumoAttribute* LinkAttributeByName(const QString& AName) const;
    TLumoAttribute* InputAttributeByName(const QString& AName) const;
    /// Index of value AName in AAtt's discrete scale; ELumoError when there is none.
    static int ValueIndexByName(const TLumoAttribute* AAtt, const QString& AName);

    // --- Editing the tree (LumoModelEdit.cpp) ---
    // Each operation leaves the model consistent: a function whose table no longer fits its
    // inputs is freed, a function whose inputs only change places follows them, and no attribute
    // keeps a link to an attribute that is gone. The caller then calls Modify.

    /// Adds a new attribute "Novi" with a copy of the default scale (no scale without one) as the
    /// last input of AParent, whose function is freed. Returns it; none without a parent.
    TLumoAttribute* AddNewAttribute(TLumoAttribute* AParent);
    /// Removes AAtt with its whole subtree from its parent and frees it; the parent's function is
    /// freed too. Nothing for none or the root.
    void DeleteAttribute(TLumoAttribute* AAtt);
    /// Frees all inputs of AAtt with their subtrees and its function; AAtt stays, now basic.
    void DeleteInputs(TLumoAttribute* AAtt);
    /// Adds a copy of ASource's subtree (of this or another model) as the last input of AParent,
    /// whose function is freed. The copy is made first: a failure changes nothing. Returns the
    /// copy; none when either is missing.
    TLumoAttribute* PasteSubtree(TLumoAttribute* AParent, const TLumoAttribute* ASource);
    /// Adds a copy of AAtt's subtree as the last top-level attribute and returns it.
    TLumoAttribute* DuplicateSubtree(const TLumoAttribute* AAtt);
    /// Moves AAtt one place towards the first input of its parent, whose function exchanges the
    /// two arguments with it (rules and weights keep their meaning). False when it is first.
    bool MoveAttributeUp(TLumoAttribute* AAtt);
    /// The same towards the last input. False when it is last.
    bool MoveAttributeDown(TLumoAttribute* AAtt);

    /// Whether AAtt may be dropped on ATarget (none or the root: the top level): AAtt is not the
    /// root, ATarget is neither AAtt nor in its subtree, and a drop on AAtt's own parent joins
    /// the two (CanJoinAttributes).
    bool CanMoveAttribute(const TLumoAttribute* AAtt, const TLumoAttribute* ATarget) const;
    /// The attributes whose functions MoveAttribute(AAtt, ATarget) frees: the target, then the
    /// old parent when it is another. Empty when the move is refused.
    std::vector<TLumoAttribute*> FunctionsFreedByMove(const TLumoAttribute* AAtt,
                                                      TLumoAttribute* ATarget) const;
    /// Drops AAtt on ATarget: on its own parent the two are joined (JoinAttributes); otherwise
    /// AAtt becomes the last input of ATarget (or a top-level attribute for none or the root)
    /// and the functions of the target and the old parent are freed. Returns AAtt, or none when
    /// CanMoveAttribute refuses (nothing changes then).
    TLumoAttribute* MoveAttribute(TLumoAttribute* AAtt, TLumoAttribute* ATarget);

    /// JoinAttributes applies, and the joined attribute's scale fits Antec's place: Desc has no
    /// scale, Antec has none, or the two are Compatible.
    bool CanJoinAttributes(const TLumoAttribute* Antec, const TLumoAttribute* Desc) const;
    /// Merges the single-input aggregate Antec into its input Desc; none when not applicable.
    /// When Desc keeps a scale that is not Compatible with Antec's, the parent's function is
    /// freed.
    TLumoAttribute* JoinAttributes(TLumoAttribute* Antec, TLumoAttribute* Desc);

    // --- Tree ---

    void SetTreeView(TAttributeTreeSink& ATV, TLumoAttribute* ARoot) const;
    void GetScaleStrings(TStrList& Str, TLumoAttribute* Attr, const TLumoScale* CompScale) const;
    void GetDifferentScales(TStrList& Str) const;

    void Statistics(TLumoModelStatistics& ModStat) const;
    TLumoModelStatistics Statistics() const;

private:
    /// Clears every link to AAtt, and to the attributes below it when AWithInputs; run before
    /// they are freed.
    void ForgetLinksInto(const TLumoAttribute* AAtt, bool AWithInputs);

    std::unique_ptr<TLumoAttribute> FRoot;
    bool FModified = true;
    bool FEvaluate = true;
    TLumoObjectRef<TLumoDiscreteScale> FDefaultScale; // not owned; owned by some attribute
    std::unique_ptr<TStrList> FOptions;
    QString FSelected;
    std::unique_ptr<TLumoSettings> FSettings;
    bool FLoadedFromLIF = false;
    bool FLoadedFormatWarning = false;
};

} // namespace lumo
