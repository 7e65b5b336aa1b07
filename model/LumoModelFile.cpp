/*
 * Writes a model or a single attribute subtree as XML and reads it back. The entry functions at
 * the top pick a sink or source (a file written and read line by line, or a string list) and hand
 * the work to a TLumoModelFile bound to one model. Writing passes through a TXmlWriter with a save
 * mode: file mode adds VERSION and CREATED and splits multi-line descriptions, and structure mode
 * leaves out every OPTION. Reading pulls elements one at a time from a TXmlStreamReader and reads
 * small parts such as SCALE, FUNCTION and SETTINGS as whole items. FMode is set by each write
 * entry and read by the save helpers, and FFormatWarning collects format warnings while reading
 * and is stored on the model at the end.
 */
#include "model/LumoModelFile.h"

#include "base/Errors.h"
#include "base/Utils.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "xml/XmlError.h"
#include "xml/XmlFileSink.h"
#include "xml/XmlFileSource.h"
#include "xml/XmlItem.h"
#include "xml/XmlLineWriter.h"
#include "xml/XmlParser.h"
#include "xml/XmlStreamReader.h"
#include "xml/XmlTreeWriter.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace lumo {

namespace {

// Line separator inside descriptions: SaveDescription splits on it and LoadDescription joins LINE
// children with it.
const QString CrLf = QStringLiteral("\r\n");
// The names met millions of times in a large file, compared as whole strings.
const QString OptionElement = QStringLiteral("OPTION");
const QString AttributeElement = QStringLiteral("ATTRIBUTE");

// The %1 placeholder is filled by the load entry points with the file name, or with "SavedList"
// for a string list. The message is thrown when the document has no root or its root is not LUMO.
QString UnknownFileFormat() {
    return QStringLiteral("Nepoznan format datoteke \"%1\"");
}

// Thrown by ReadSubtreeDocument when the root is missing or is not SUBTREE.
QString UnknownListFormat() {
    return QStringLiteral("Nepoznan format seznama nizov");
}

// Content errors name the place the way the XML reader does, so that every message about a
// file starts alike.
QString Where(int ALine) {
    return QStringLiteral("Error reading XML around line %1: ").arg(ALine);
}

QString Where(const TXmlItem& AItem) {
    return Where(AItem.Line());
}

// Being [[noreturn]], it can end a check in place of a return, as the value-range checks below
// rely on.
[[noreturn]] void ContentError(int ALine, const QString& AMessage) {
    throw ELumoError(Where(ALine) + AMessage);
}

[[noreturn]] void ContentError(const TXmlItem& AItem, const QString& AMessage) {
    ContentError(AItem.Line(), AMessage);
}

// Conversions of element texts: a text that is not a number or a Boolean ends the loading with
// the conversion error, given the line and the element.
template <class Fn> auto Convert(const TXmlItem& AItem, Fn AFn) -> decltype(AFn(QString())) {
    try {
        return AFn(AItem.Text());
    } catch (const EConvertError& e) {
        throw EConvertError(Where(AItem) + e.Message() +
                            QStringLiteral(" in \"%1\"").arg(AItem.Name()));
    }
}

bool ItemBool(const TXmlItem& AItem) {
    return Convert(AItem, [](const QString& s) { return TextToBool(s); });
}

int ItemInt(const TXmlItem& AItem) {
    return Convert(AItem, [](const QString& s) { return TextToInt(s); });
}

TByteSet ItemByteSet(const TXmlItem& AItem) {
    return Convert(AItem, [](const QString& s) { return TextToByteSet(s); });
}

floatarray ItemFloats(const TXmlItem& AItem) {
    return Convert(AItem, [](const QString& s) { return TextToFloatArray(s); });
}

int ItemColor(const TXmlItem& AItem) {
    return Convert(AItem, [](const QString& s) {
        bool ok = false;
        // Colours are read as hexadecimal after trimming, so "FF0000" gives 16711680. A text that
        // is empty or has any non-hex character fails the conversion.
        const uint v = s.trimmed().toUInt(&ok, 16);
        if (!ok)
            throw EConvertError(QStringLiteral("\"%1\" is not a valid hexadecimal value").arg(s));
        return static_cast<int>(v);
    });
}

QString ColorText(int AColor) {
    // Padded to at least six uppercase hex digits: 255 becomes "0000FF".
    return QStringLiteral("%1").arg(static_cast<uint>(AColor), 6, 16, QChar(u'0')).toUpper();
}

QString DataTypeText(TOptDataType AType) {
    // Only odtZero gets its own word; every other value is written as "Text".
    return AType == odtZero ? QStringLiteral("Zero") : QStringLiteral("Text");
}

// Any text other than "Zero" or "Text", including an empty one, reads as odtOne.
TOptDataType TextDataType(const QString& AText) {
    if (AText == u"Zero")
        return odtZero;
    if (AText == u"Text")
        return odtText;
    return odtOne;
}

QString AttributeName(const TLumoAttribute* AAtt) {
    return QStringLiteral("\"%1\"").arg(AAtt->Name());
}

// The value codes of one row of a rule table ("LOW", "HIGH").
QString RuleCodes(const TLumoFunction& AFunct, bool AHigh) {
    // One character per rule, written straight into a string sized to the rule count, so its
    // length always equals AFunct.Count().
    QString s(AFunct.Count(), Qt::Uninitialized);
    QChar* out = s.data();
    for (int r = 0; r < AFunct.Count(); ++r)
        out[r] = TLumoAttribute::ValueChar(AHigh ? AFunct.RuleValHigh(r) : AFunct.RuleValLow(r));
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Entry operations

void SaveToFile(TLumoModel& AModel, const QString& AFileName, TXmlForm AForm) {
    // Refused before the sink is created, so no file is touched.
    if (AForm == xfNoHeader)
        throw ELumoError(QStringLiteral("A model file needs an XML header"));
    // Line by line into the file, as the elements come: neither the tree nor the text of a model
    // of millions of options is ever held.
    TXmlFileSink sink(AFileName, XmlFormIsUtf8(AForm));
    sink.Line(XmlHeaderOf(AForm));
    TXmlLineWriter writer(sink);
    TLumoModelFile(AModel).WriteModel(writer, TLumoModelFile::smFile);
    // Reached only if the whole model has been written: an exception from WriteModel skips both
    // Commit and the clearing of the modified flag.
    sink.Commit();
    AModel.SetModified(false);
}

// Returns the XML form the parser found, so a caller can save the model again in the same form.
TXmlForm LoadFromFile(TLumoModel& AModel, const QString& AFileName) {
    // Read as the lines come from the file, a piece at a time: the tree of a file of millions
    // of options is never built.
    TXmlFileSource source(AFileName, false);
    TXmlParser parser(source);
    // ReadModel clears the model before reading its content, so a load that fails partway does not
    // leave the previous model in place.
    TLumoModelFile(AModel).ReadModel(parser, UnknownFileFormat().arg(AFileName));
    return parser.Form();
}

// Snapshot mode keeps every option but writes neither VERSION nor CREATED. Descriptions stay
// single leaves with their line breaks inside.
void SaveAllToStringList(TLumoModel& AModel, QStringList& AList, TXmlForm AForm) {
    AList.clear();
    if (const QString header = XmlHeaderOf(AForm); !header.isEmpty())
        AList.append(header);
    TXmlStringListSink sink(AList);
    TXmlLineWriter writer(sink);
    TLumoModelFile(AModel).WriteModel(writer, TLumoModelFile::smSnapshot);
    AModel.SetModified(false);
}

// The overload without a form writes the xf8Bit header.
void SaveAllToStringList(TLumoModel& AModel, QStringList& AList) {
    SaveAllToStringList(AModel, AList, xf8Bit);
}

TXmlForm LoadAllFromStringList(TLumoModel& AModel, const QStringList& AList) {
    TXmlParser parser(AList);
    TLumoModelFile(AModel).ReadModel(parser, UnknownFileFormat().arg(QStringLiteral("SavedList")));
    return parser.Form();
}

// A null AAtt writes the model's root attribute itself inside SUBTREE.
void SaveToStringList(const TLumoModel& AModel, const TLumoAttribute* AAtt, QStringList& AList,
                      TXmlForm AForm) {
    // Writing does not change the model; the reader-writer only needs it for the settings.
    TLumoModelFile file(const_cast<TLumoModel&>(AModel));
    AList.clear();
    if (const QString header = XmlHeaderOf(AForm); !header.isEmpty())
        AList.append(header);
    TXmlStringListSink sink(AList);
    TXmlLineWriter writer(sink);
    file.WriteSubtree(writer, AAtt);
}

// Returns the first ATTRIBUTE inside SUBTREE. If there is none, the pointer is empty.
std::unique_ptr<TLumoAttribute> LoadFromStringList(const TLumoModel& AModel,
                                                   const QStringList& AList) {
    TXmlParser parser(AList);
    // Reading an attribute touches nothing of the model but its warning flag, which a subtree
    // leaves alone.
    TLumoModelFile file(const_cast<TLumoModel&>(AModel));
    return file.ReadSubtreeDocument(parser);
}

// Structure mode writes no OPTION element at any level: names, scales, functions and settings
// only.
void SaveStructureToStringList(const TLumoModel& AModel, QStringList& AList, TXmlForm AForm) {
    AList.clear();
    if (const QString header = XmlHeaderOf(AForm); !header.isEmpty())
        AList.append(header);
    TXmlStringListSink sink(AList);
    TXmlLineWriter writer(sink);
    // Writing does not change the model.
    TLumoModelFile(const_cast<TLumoModel&>(AModel)).WriteModel(writer, TLumoModelFile::smStructure);
}

// Round trip through a string list: the new model gets this one's structure and settings and has
// no options.
std::unique_ptr<TLumoModel> CopyWithoutOptions(const TLumoModel& AModel) {
    QStringList lines;
    SaveStructureToStringList(AModel, lines, xfUtf8);
    auto copy = std::make_unique<TLumoModel>();
    LoadAllFromStringList(*copy, lines);
    return copy;
}

// Works through write and read, so the clone owns new scales and functions and none of the
// source's objects.
std::unique_ptr<TLumoAttribute> CloneSubtree(const TLumoModel& AModel, const TLumoAttribute* AAtt) {
    // The copy never leaves memory: the header only has to be one the reader takes.
    QStringList list;
    SaveToStringList(AModel, AAtt, list, xfUtf8);
    return LoadFromStringList(AModel, list);
}

// ---------------------------------------------------------------------------------------------
// Writing

TLumoModelFile::TLumoModelFile(TLumoModel& AModel) : FModel(AModel) {}

// Builds the whole document as an in-memory item tree, unlike the file and string-list paths,
// which stream it.
std::unique_ptr<TXmlItem> TLumoModelFile::ModelDocument(TSaveMode AMode) const {
    TXmlTreeWriter tree;
    WriteModel(tree, AMode);
    return tree.TakeRoot();
}

std::unique_ptr<TXmlItem> TLumoModelFile::SubtreeDocument(const TLumoAttribute* AAtt) const {
    TXmlTreeWriter tree;
    WriteSubtree(tree, AAtt);
    return tree.TakeRoot();
}

// Writes in a fixed order: VERSION and CREATED (file mode only), NAME, DESCRIPTION, the model's
// OPTION list, SETTINGS, then one ATTRIBUTE per input of the root. The root itself has no element
// here. FMode stays set until the next write.
void TLumoModelFile::WriteModel(TXmlWriter& AWriter, TSaveMode AMode) const {
    FMode = AMode;
    AWriter.Start(u"LUMO");
    if (AMode == smFile) {
        AWriter.Leaf(u"VERSION", TLumoModel::VersionString());
        // Local time with no zone, to the second.
        AWriter.Leaf(u"CREATED", QDateTime::currentDateTime().toString(
                                     QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
    }
    if (!FModel.Name().isEmpty())
        AWriter.Leaf(u"NAME", FModel.Name());
    SaveDescription(AWriter, FModel.Description());
    if (AMode != smStructure)
        for (int i = 0; i < FModel.OptCount(); ++i)
            AWriter.Leaf(u"OPTION", FModel.Options().Strings(i));
    SaveSettings(AWriter);
    const TLumoAttribute* top = FModel.Root();
    for (int i = 0; i < top->InpCount(); ++i)
        SaveAttribute(top->Inputs(i), AWriter);
    AWriter.End();
}

// Sets snapshot mode, so options are written and descriptions are never split into LINE elements.
void TLumoModelFile::WriteSubtree(TXmlWriter& AWriter, const TLumoAttribute* AAtt) const {
    FMode = smSnapshot;
    AWriter.Start(u"SUBTREE");
    SaveAttribute(AAtt != nullptr ? AAtt : FModel.Root(), AWriter);
    AWriter.End();
}

// Because it does not recurse, the writing depth is limited by memory and not by the call stack.
// For A with inputs B and C, where B has input D, the output is Start A, Start B, Start D, End D,
// End B, Start C, End C, End A.
void TLumoModelFile::SaveAttribute(const TLumoAttribute* AAtt, TXmlWriter& AWriter) const {
    // Depth-first with an explicit stack: a frame is an attribute whose element is open and
    // whose inputs are being written after its own content.
    struct TFrame {
        const TLumoAttribute* Att;
        int Next;
    };
    auto open = [this, &AWriter](const TLumoAttribute* att) {
        AWriter.Start(u"ATTRIBUTE");
        if (!att->Name().isEmpty())
            AWriter.Leaf(u"NAME", att->Name());
        if (!att->Description().isEmpty())
            AWriter.Leaf(u"DESCRIPTION", att->Description());
        SaveScale(att, AWriter);
        SaveFunct(att, AWriter);
        // The values as the attribute holds them, one cell each: no text is made for them.
        const TOptionValues& values = att->Options();
        char16_t one = 0;
        // Checking FMode in the loop condition writes no OPTION at all in structure mode.
        for (int k = 0; FMode != smStructure && k < values.Count(); ++k)
            AWriter.Leaf(u"OPTION", values.View(values.Cell(k), one));
    };
    open(AAtt);
    std::vector<TFrame> stack{{AAtt, 0}};
    while (!stack.empty()) {
        // A reference into the vector, used only before push_back. push_back may reallocate, so
        // the reference must not be touched after it.
        TFrame& frame = stack.back();
        // Once every input has been written, the attribute's element is closed and its frame is
        // dropped.
        if (frame.Next >= frame.Att->InpCount()) {
            AWriter.End();
            stack.pop_back();
            continue;
        }
        const TLumoAttribute* input = frame.Att->Inputs(frame.Next++);
        open(input);
        stack.push_back({input, 0});
    }
}

void TLumoModelFile::SaveScale(const TLumoAttribute* AAtt, TXmlWriter& AWriter) const {
    const TLumoScale* scale = AAtt->Scale();
    if (scale == nullptr)
        return;
    AWriter.Start(u"SCALE");
    // Ascending order writes no ORDER. On reading, any ORDER text other than NONE or DESC also
    // gives ascending.
    if (scale->Order() == ordNone)
        AWriter.Leaf(u"ORDER", u"NONE");
    else if (scale->Order() == ordDescending)
        AWriter.Leaf(u"ORDER", u"DESC");
    // INTERVAL is written only when it is false.
    if (!scale->IsInterval())
        AWriter.Leaf(u"INTERVAL", BoolToText(false));
    // Only discrete scales list their values; any other scale type gets just ORDER and INTERVAL.
    if (const auto* discrete = dynamic_cast<const TLumoDiscreteScale*>(scale)) {
        for (int i = 0; i < discrete->Count(); ++i) {
            AWriter.Start(u"SCALEVALUE");
            if (!discrete->Names(i).isEmpty())
                AWriter.Leaf(u"NAME", discrete->Names(i));
            if (!discrete->Descriptions(i).isEmpty())
                AWriter.Leaf(u"DESCRIPTION", discrete->Descriptions(i));
            // A value that is both bad and good is written as BAD.
            if (discrete->IsBad(i))
                AWriter.Leaf(u"GROUP", u"BAD");
            else if (discrete->IsGood(i))
                AWriter.Leaf(u"GROUP", u"GOOD");
            AWriter.End();
        }
    }
    AWriter.End();
}

void TLumoModelFile::SaveFunct(const TLumoAttribute* AAtt, TXmlWriter& AWriter) const {
    const TLumoFunction* funct = AAtt->Funct();
    if (funct == nullptr)
        return;
    AWriter.Start(u"FUNCTION");
    SaveDescription(AWriter, funct->Description());
    // HIGH is written only when it differs from LOW, and LoadFunct copies LOW into a missing HIGH.
    const QString low = RuleCodes(*funct, false);
    const QString high = RuleCodes(*funct, true);
    AWriter.Leaf(u"LOW", low);
    if (high != low)
        AWriter.Leaf(u"HIGH", high);
    // ENTERED is written only when some rule is not entered, one '+' or '-' per rule. The reader
    // treats a missing code as entered.
    if (funct->EntCount() < funct->Count()) {
        QString entered(funct->Count(), Qt::Uninitialized);
        for (int r = 0; r < funct->Count(); ++r)
            entered[r] = funct->RuleEntered(r) ? u'+' : u'-';
        AWriter.Leaf(u"ENTERED", entered);
    }
    // Required weights keep their full text form; the actual and normalized weights are written to
    // two decimals.
    if (funct->UseWeights()) {
        AWriter.Leaf(u"WEIGHTS", FloatArrayToText(funct->RequiredWeights));
        AWriter.Leaf(u"LOCWEIGHTS", FloatArrayToTextDec(funct->ActualWeights, 2));
        AWriter.Leaf(u"NORMLOCWEIGHTS", FloatArrayToTextDec(funct->NormActualWeights, 2));
    }
    if (!funct->UseConsist())
        AWriter.Leaf(u"CONSIST", BoolToText(false));
    if (funct->Rounding() != 0)
        AWriter.Leaf(u"ROUNDING", QString::number(funct->Rounding()));
    AWriter.End();
}

void TLumoModelFile::SaveSettings(TXmlWriter& AWriter) const {
    const TLumoSettings& s = FModel.Settings();
    // Default-constructed settings serve as the reference: only values that differ from them are
    // written.
    const TLumoSettings d;
    AWriter.Start(u"SETTINGS");
    auto flag = [&AWriter](const char* AName, bool AValue, bool ADefault) {
        if (AValue != ADefault)
            AWriter.Leaf(QString::fromLatin1(AName), BoolToText(AValue));
    };
    auto number = [&AWriter](const char* AName, int AValue, int ADefault) {
        if (AValue != ADefault)
            AWriter.Leaf(QString::fromLatin1(AName), QString::number(AValue));
    };
    flag("LINKING", s.Linking(), d.Linking());
    flag("UNDOING", s.Undoing(), d.Undoing());
    flag("HTML", s.RptHtml(), d.RptHtml());
    flag("DEFBROWSER", s.DefBrowser(), d.DefBrowser());
    if (!(s.SelectedReports() == d.SelectedReports()))
        AWriter.Leaf(u"REPORTS", ByteSetToText(s.SelectedReports()));
    if (!(s.SelectedWeights() == d.SelectedWeights()))
        AWriter.Leaf(u"WEIGHTS", ByteSetToText(s.SelectedWeights()));
    flag("PAGEBREAK", s.PageBreak(), d.PageBreak());
    if (s.BadColor() != d.BadColor())
        AWriter.Leaf(u"BADCOLOR", ColorText(s.BadColor()));
    if (s.GoodColor() != d.GoodColor())
        AWriter.Leaf(u"GOODCOLOR", ColorText(s.GoodColor()));
    if (s.BadFontStyle() != d.BadFontStyle())
        AWriter.Leaf(u"BADFONTSTYLE", FontStyleToText(s.BadFontStyle()));
    if (s.GoodFontStyle() != d.GoodFontStyle())
        AWriter.Leaf(u"GOODFONTSTYLE", FontStyleToText(s.GoodFontStyle()));
    number("WEIGHTDEC", s.WeightDec(), d.WeightDec());
    number("EVALCOL", s.EvalColumns(), 5);
    number("EVALTRIM", s.EvalTrim(), d.EvalTrim());
    flag("SHOWWEIGHTS", s.FncShowWeights(), d.FncShowWeights());
    flag("SHOWNUM", s.FncShowNum(), d.FncShowNum());
    flag("COMPLEX", s.FncComplex(), d.FncComplex());
    flag("ENTERED", s.FncEntered(), d.FncEntered());
    number("FONTSIZE", s.FontSize(), d.FontSize());
    if (s.FontName() != d.FontName())
        AWriter.Leaf(u"FONTNAME", s.FontName());
    if (s.OptDataType() != d.OptDataType())
        AWriter.Leaf(u"OPTDATATYPE", DataTypeText(s.OptDataType()));
    flag("OPTDATAALL", s.OptDataAll(), d.OptDataAll());
    flag("OPTTRANSPOSE", s.OptTranspose(), d.OptTranspose());
    flag("OPTLEVELS", s.OptLevels(), d.OptLevels());
    if (s.FncDataType() != d.FncDataType())
        AWriter.Leaf(u"FNCDATATYPE", DataTypeText(s.FncDataType()));
    flag("FNCDATAALL", s.FncDataAll(), d.FncDataAll());
    if (s.FncFormatType() != d.FncFormatType())
        AWriter.Leaf(u"FNCFORMATTYPE", s.FncFormatType() == fftTab ? u"Tab" : u"Sgn");
    flag("FNCSTATUS", s.FncStatus(), d.FncStatus());
    flag("PROTECTMODEL", s.ModelProtect(), d.ModelProtect());
    AWriter.End();
}

void TLumoModelFile::SaveDescription(TXmlWriter& AWriter, const QString& ADesc) const {
    if (ADesc.isEmpty())
        return;
    // LINE elements are used only in file mode, and only when the text holds a CRLF. Otherwise the
    // text goes out as one leaf, line breaks included.
    if (FMode != smFile || !ADesc.contains(CrLf)) {
        AWriter.Leaf(u"DESCRIPTION", ADesc);
        return;
    }
    AWriter.Start(u"DESCRIPTION");
    // For example, "a\r\nb\r\n" splits into "a", "b" and "", the trailing empty piece is dropped,
    // and two LINE elements are written. LoadDescription joins them back as "a\r\nb".
    QStringList lines = ADesc.split(CrLf);
    if (lines.last().isEmpty())
        lines.removeLast();
    for (const QString& line : lines)
        AWriter.Leaf(u"LINE", line);
    AWriter.End();
}

// ---------------------------------------------------------------------------------------------
// Reading

// Errors of content are told only once the whole document has been read: a document that is
// not well formed fails with the reader's message, wherever it breaks, exactly as when it was read
// whole before its content was looked at.
template <class Fn> auto ReadDeferring(TXmlStreamReader& AReader, Fn AFn) -> decltype(AFn()) {
    // XML errors propagate at once. Any other failure is stored while Finish reads the rest of the
    // document. If Finish meets a well-formedness error, that error propagates instead of the
    // stored one.
    try {
        return AFn();
    } catch (const EXmlError&) {
        throw;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        AReader.Finish();
        std::rethrow_exception(failure);
    }
}

void TLumoModelFile::ReadModel(TXmlParser& AParser, const QString& AWrongRoot) {
    TXmlStreamReader reader(AParser);
    // False means the document has no root element.
    if (!reader.ReadRoot())
        throw ELumoError(AWrongRoot);
    if (reader.Name() != u"LUMO") {
        // The wrong root is skipped first, so a malformed document fails with the reader's error
        // rather than the format message.
        reader.Skip();
        throw ELumoError(AWrongRoot);
    }
    ReadDeferring(reader, [&] { ReadRoot(reader); });
}

std::unique_ptr<TLumoAttribute> TLumoModelFile::ReadSubtreeDocument(TXmlParser& AParser) {
    TXmlStreamReader reader(AParser);
    if (!reader.ReadRoot())
        throw ELumoError(UnknownListFormat());
    if (reader.Name() != u"SUBTREE") {
        reader.Skip();
        throw ELumoError(UnknownListFormat());
    }
    return ReadDeferring(reader, [&] { return ReadSubtree(reader); });
}

// The model is cleared and both warning flags are reset before the first child is read.
void TLumoModelFile::ReadRoot(TXmlStreamReader& AReader) {
    FModel.Clear();
    FModel.SetLoadedFormatWarning(false);
    FFormatWarning = false;
    AReader.Enter();
    while (AReader.Next()) {
        const QString& name = AReader.Name();
        // Besides OPTION and ATTRIBUTE, ALTERNATIVE supplies an option name, and LINKING and
        // EVALCOL are also accepted directly under the root. Unknown elements are skipped.
        if (name == OptionElement)
            FModel.AddOption(AReader.ReadText().toString());
        else if (name == AttributeElement)
            FModel.Root()->AddAttribute(ReadAttribute(AReader, FModel.Root()->Level()));
        else if (name == u"SETTINGS")
            LoadSettings(*AReader.ReadItem());
        else if (name == u"ALTERNATIVE")
            FModel.AddOption(AReader.ReadItem()->ItemAsString(QStringLiteral("NAME")));
        else if (name == u"NAME")
            FModel.SetName(AReader.ReadText().toString());
        else if (name == u"DESCRIPTION")
            FModel.SetDescription(LoadDescription(*AReader.ReadItem()));
        else if (name == u"LINKING")
            FModel.Settings().SetLinking(ItemBool(*AReader.ReadItem()));
        else if (name == u"EVALCOL")
            FModel.Settings().SetEvalColumns(ItemInt(*AReader.ReadItem()));
        else if (name == u"FORMAT") {
            // Only the exact text LumoLibrary raises the format warning.
            if (AReader.ReadText() == u"LumoLibrary")
                FFormatWarning = true;
        } else
            AReader.Skip();
    }
    // The warning is stored only after every child has been read, since attributes and functions
    // may also raise it.
    FModel.SetLoadedFormatWarning(FFormatWarning);
    FModel.Modify();
    // Cleared after Modify, so a freshly loaded model does not count as changed.
    FModel.SetModified(false);
}

std::unique_ptr<TLumoAttribute> TLumoModelFile::ReadSubtree(TXmlStreamReader& AReader) {
    // The first "ATTRIBUTE" child; the rest is read only as far as the document must be.
    std::unique_ptr<TLumoAttribute> att;
    AReader.Enter();
    while (AReader.Next()) {
        // Only the first ATTRIBUTE is read, starting at depth 0. The others are skipped so the
        // reader still passes through the whole document.
        if (!att && AReader.Name() == u"ATTRIBUTE")
            att = ReadAttribute(AReader, 0);
        else
            AReader.Skip();
    }
    return att;
}

namespace {

// The line of each option value of an attribute, for the messages: the values of a file stand
// on lines one after the other, and then nothing but the first line is kept.
class TOptionLines {
public:
    void Add(int ALine) {
        if (FLines.empty() && FCount > 0 && ALine != FFirst + FCount)
            // The first line out of the run: from now on every line is kept.
            for (int k = 0; k < FCount; ++k)
                FLines.push_back(FFirst + k);
        if (FCount == 0)
            FFirst = ALine;
        if (!FLines.empty())
            FLines.push_back(ALine);
        ++FCount;
    }
    int At(int AIndex) const {
        // AIndex must be below the number of Add calls.
        return FLines.empty() ? FFirst + AIndex : FLines[static_cast<size_t>(AIndex)];
    }

private:
    int FFirst = 0;
    int FCount = 0;
    std::vector<int> FLines;
};

} // namespace

std::unique_ptr<TLumoAttribute> TLumoModelFile::ReadAttribute(TXmlStreamReader& AReader,
                                                              int ADepth) {
    // The line is taken before Skip moves the reader past the element, and the error is thrown
    // only after the element has been consumed.
    if (ADepth > MaxAttributeDepth) {
        const int line = AReader.Line();
        AReader.Skip();
        ContentError(
            line,
            QStringLiteral("Attributes are nested deeper than %1 levels").arg(MaxAttributeDepth));
    }
    // The first "NAME" and the first "DESCRIPTION" child name and describe the attribute,
    // wherever they stand.
    auto att = std::make_unique<TLumoAttribute>();
    bool named = false;
    bool described = false;
    // Option values are kept as they stand and checked against the scale once it is known,
    // whatever the element order; functions are read last: their tables need every input.
    TOptionValues& values = att->Options();
    TOptionLines lines;
    std::vector<std::unique_ptr<TXmlItem>> functions;
    AReader.Enter();
    while (AReader.Next()) {
        const QString& name = AReader.Name();
        const bool option = name == OptionElement;
        // An ALTERNATIVE adds cell 0 with its content skipped and raises the format warning. It
        // still takes a line slot, so the indexes in lines match the value indexes.
        if (option || name == u"ALTERNATIVE") {
            lines.Add(AReader.Line());
            if (option) {
                const QStringView text = AReader.ReadText();
                // The text is stored as a cell straight from the reader's view, without making a
                // QString.
                values.AppendCell(values.CellOfChars(text.utf16(), static_cast<int>(text.size())));
            } else {
                AReader.Skip();
                values.AppendCell(0);
                FFormatWarning = true;
            }
        } else if (name == AttributeElement) {
            att->AddAttribute(ReadAttribute(AReader, ADepth + 1));
        } else if (name == u"SCALE") {
            // The item is held outside the try so that LoadScale can run on it a second time.
            const std::unique_ptr<TXmlItem> scale = AReader.ReadItem();
            try {
                LoadScale(*scale, att.get());
            } catch (...) {
                // If the attribute already has a name, the first error already names it and is
                // rethrown unchanged.
                if (named)
                    throw;
                // The message names the attribute: its name may still come.
                while (AReader.Next()) {
                    if (!named && AReader.Name() == u"NAME") {
                        att->SetName(AReader.ReadText().toString());
                        named = true;
                    } else {
                        AReader.Skip();
                    }
                }
                LoadScale(*scale, att.get());
                throw;
            }
        } else if (name == u"NAME" && !named) {
            att->SetName(AReader.ReadText().toString());
            named = true;
        } else if (name == u"DESCRIPTION" && !described) {
            att->SetDescription(AReader.ReadText().toString());
            described = true;
        } else if (name == u"FUNCTION") {
            functions.push_back(AReader.ReadItem());
        } else {
            AReader.Skip();
        }
    }

    // Option values, checked against the scale.
    if (const TLumoScale* scale = att->Scale()) {
        char16_t one = 0;
        QString sorted;
        for (int k = 0; k < values.Count(); ++k) {
            const QStringView text = values.View(values.Cell(k), one);
            // An empty value and "*" are never checked.
            if (text.isEmpty() || text == u"*")
                continue;
            for (const QChar ch : text) {
                const int v = TLumoAttribute::CharValue(ch);
                // Each code must map to a value index in [0, scale count). Otherwise loading stops
                // with the line of that option, counted from 1.
                if (v < 0 || v >= scale->Count())
                    ContentError(lines.At(k),
                                 QStringLiteral("Value code \"%1\" of option %2 of attribute %3 "
                                                "is outside its scale")
                                     .arg(QString(ch))
                                     .arg(k + 1)
                                     .arg(AttributeName(att.get())));
            }
            if (text.size() == 1)
                continue;
            // Codes out of order or repeated stand for the same set: keep them as the model
            // holds sets, ascending and once each.
            sorted = text.toString();
            std::sort(sorted.begin(), sorted.end());
            sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
            if (sorted != text)
                values.SetCell(k, values.CellOf(sorted));
        }
    }

    // Read after all children, so Count, ArgCount and ScaleCount of each function see the
    // attribute's inputs and scale.
    for (const std::unique_ptr<TXmlItem>& funct : functions)
        LoadFunct(*funct, att.get());
    return att;
}

// A CONTINUOUS scale is not loaded: the attribute keeps no scale and only the format warning
// records it.
void TLumoModelFile::LoadScale(const TXmlItem& AItem, TLumoAttribute* AAtt) {
    if (AItem.ItemByName(QStringLiteral("CONTINUOUS")) != nullptr) {
        FFormatWarning = true;
        return;
    }
    // The new scale is attached before its children are read, so a later error leaves a partly
    // filled scale on the attribute.
    auto owned = std::make_unique<TLumoDiscreteScale>();
    TLumoDiscreteScale* scale = owned.get();
    AAtt->SetScale(std::move(owned));
    std::vector<const TXmlItem*> values;
    for (int i = 0; i < AItem.ItemCount(); ++i) {
        const TXmlItem& child = *AItem.Item(i);
        const QString& name = child.Name();
        if (name == u"ORDER") {
            scale->SetOrder(child.Text() == u"NONE"   ? ordNone
                            : child.Text() == u"DESC" ? ordDescending
                                                      : ordAscending);
        } else if (name == u"INTERVAL") {
            scale->SetIsInterval(ItemBool(child));
        } else if (name == u"SCALEVALUE") {
            // Checked before adding, so a scale never holds more than MaxScaleValues values.
            if (scale->Count() >= MaxScaleValues)
                ContentError(child, QStringLiteral("The scale of attribute %1 has more than %2 "
                                                   "values")
                                        .arg(AttributeName(AAtt))
                                        .arg(MaxScaleValues));
            scale->AddValue(child.ItemAsString(QStringLiteral("NAME")),
                            child.ItemAsString(QStringLiteral("DESCRIPTION")));
            values.push_back(&child);
        }
    }
    // Bad and good values are not stored per value: they are rebuilt through the boundaries.
    scale->SetBGLow(TLumoScale::DefaultBGLow);
    scale->SetBGHigh(TLumoScale::DefaultBGHigh);
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        const QString group = values[static_cast<size_t>(i)]->ItemAsString(QStringLiteral("GROUP"));
        if (group == u"BAD") {
            if (!scale->IsBad(i))
                scale->SetBadValue(i);
        } else if (group == u"GOOD") {
            if (!scale->IsGood(i))
                scale->SetGoodValue(i);
        }
    }
}

// The function is attached before parsing, so its rule and argument counts come from the
// attribute.
void TLumoModelFile::LoadFunct(const TXmlItem& AItem, TLumoAttribute* AAtt) {
    auto owned = std::make_unique<TLumoFunction>();
    TLumoFunction* funct = owned.get();
    funct->SetAttribute(AAtt);
    AAtt->SetFunct(std::move(owned));

    const TXmlItem* lowItem = nullptr;
    const TXmlItem* highItem = nullptr;
    const TXmlItem* enteredItem = nullptr;
    QString low;
    QString high;
    QString entered;
    struct TWeights {
        const TXmlItem* Item;
        floatarray* Target;
    };
    std::vector<TWeights> weights;
    // For LOW, HIGH and ENTERED, the last such element wins; unknown children are ignored.
    for (int i = 0; i < AItem.ItemCount(); ++i) {
        const TXmlItem& child = *AItem.Item(i);
        const QString& name = child.Name();
        if (name == u"LOW") {
            low = child.Text();
            lowItem = &child;
        } else if (name == u"HIGH") {
            high = child.Text();
            highItem = &child;
        } else if (name == u"ENTERED") {
            entered = child.Text();
            enteredItem = &child;
        } else if (name == u"CONSIST") {
            funct->SetUseConsist(ItemBool(child));
        } else if (name == u"ROUNDING") {
            funct->SetRounding(ItemInt(child));
        } else if (name == u"WEIGHTS") {
            // Only WEIGHTS turns weights on. LOCWEIGHTS or NORMLOCWEIGHTS alone fill their lists
            // but leave UseWeights unchanged.
            funct->SetUseWeights(true);
            funct->RequiredWeights = ItemFloats(child);
            weights.push_back({&child, &funct->RequiredWeights});
        } else if (name == u"LOCWEIGHTS") {
            funct->ActualWeights = ItemFloats(child);
            weights.push_back({&child, &funct->ActualWeights});
        } else if (name == u"NORMLOCWEIGHTS") {
            funct->NormActualWeights = ItemFloats(child);
            weights.push_back({&child, &funct->NormActualWeights});
        } else if (name == u"DESCRIPTION") {
            funct->SetDescription(LoadDescription(child));
        }
    }
    // A missing HIGH takes LOW and also LOW's item, so its errors point at the LOW element.
    if (high.isEmpty()) {
        high = low;
        highItem = lowItem;
    }

    // The weight computations work per input: a list of another length cannot be used.
    for (const TWeights& w : weights) {
        // With no rules, each weight list is reset to one zero per input and its length is not
        // checked.
        if (funct->Count() == 0) {
            w.Target->assign(static_cast<size_t>(funct->ArgCount()), 0.0);
            continue;
        }
        // With three inputs, a WEIGHTS of two numbers stops loading with "... has 2 numbers
        // instead of 3".
        if (static_cast<int>(w.Target->size()) != funct->ArgCount())
            ContentError(*w.Item, QStringLiteral("\"%1\" of the function of attribute %2 has %3 "
                                                 "numbers instead of %4")
                                      .arg(w.Item->Name(), AttributeName(AAtt))
                                      .arg(w.Target->size())
                                      .arg(funct->ArgCount()));
    }

    const int scaleCount = funct->ScaleCount();
    // Turns the code of rule ARule into a value index, which must be below the function's scale
    // count. AWhere gives the line and element for the error.
    auto code = [&](const QString& AText, const TXmlItem* AWhere, int ARule) {
        const int v = TLumoAttribute::CharValue(AText[ARule]);
        if (v < 0 || v >= scaleCount)
            ContentError(*AWhere, QStringLiteral("Value code \"%1\" of rule %2 in \"%3\" of "
                                                 "attribute %4 is outside its scale")
                                      .arg(QString(AText[ARule]))
                                      .arg(ARule + 1)
                                      .arg(AWhere->Name(), AttributeName(AAtt)));
        return v;
    };
    // A table of another length is taken as far as it goes (rules beyond it stay undefined,
    // codes beyond the table are ignored), but the model then is not all the file meant.
    auto otherLength = [&](const QString& AText) { return AText.size() != funct->Count(); };
    // ENTERED is compared only when present, since a missing one means every rule is entered.
    if (otherLength(low) || otherLength(high) || (enteredItem != nullptr && otherLength(entered)))
        FFormatWarning = true;
    // With Count = 9, a LOW of 12 codes reads 9 rules and ignores 3, while a LOW of 6 codes leaves
    // rules 6 to 8 unset.
    const int rules = std::min(static_cast<int>(low.size()), funct->Count());
    for (int r = 0; r < rules; ++r) {
        TRuleValue value;
        value.Low = code(low, lowItem, r);
        // A shorter HIGH falls back to the low value, and a shorter ENTERED counts as entered.
        value.High = r < high.size() ? code(high, highItem, r) : value.Low;
        value.Entered = r < entered.size() ? entered[r] == u'+' : true;
        // The error points at the HIGH element, or at LOW when HIGH was missing.
        if (value.Low > value.High)
            ContentError(*highItem, QStringLiteral("Rule %1 of attribute %2 has a low value above "
                                                   "its high value")
                                        .arg(r + 1)
                                        .arg(AttributeName(AAtt)));
        funct->SetRuleValue(r, value);
    }
}

// The children are already in memory, so unknown names are simply passed over. Each known name
// overwrites whatever an earlier one of the same name set.
void TLumoModelFile::LoadSettings(const TXmlItem& AItem) {
    TLumoSettings& s = FModel.Settings();
    for (int i = 0; i < AItem.ItemCount(); ++i) {
        const TXmlItem& c = *AItem.Item(i);
        const QString& n = c.Name();
        if (n == u"LINKING")
            s.SetLinking(ItemBool(c));
        else if (n == u"UNDOING")
            s.SetUndoing(ItemBool(c));
        else if (n == u"HTML")
            s.SetRptHtml(ItemBool(c));
        else if (n == u"DEFBROWSER")
            s.SetDefBrowser(ItemBool(c));
        else if (n == u"REPORTS")
            s.SetSelectedReports(ItemByteSet(c));
        else if (n == u"WEIGHTS")
            s.SetSelectedWeights(ItemByteSet(c));
        else if (n == u"PAGEBREAK")
            s.SetPageBreak(ItemBool(c));
        else if (n == u"BADCOLOR")
            s.SetBadColor(ItemColor(c));
        else if (n == u"GOODCOLOR")
            s.SetGoodColor(ItemColor(c));
        else if (n == u"BADFONTSTYLE")
            s.SetBadFontStyle(TextToFontStyle(c.Text()));
        else if (n == u"GOODFONTSTYLE")
            s.SetGoodFontStyle(TextToFontStyle(c.Text()));
        else if (n == u"WEIGHTDEC")
            s.SetWeightDec(ItemInt(c));
        else if (n == u"EVALCOL")
            s.SetEvalColumns(ItemInt(c));
        else if (n == u"EVALTRIM")
            s.SetEvalTrim(ItemInt(c));
        else if (n == u"SHOWWEIGHTS")
            s.SetFncShowWeights(ItemBool(c));
        else if (n == u"SHOWNUM")
            s.SetFncShowNum(ItemBool(c));
        else if (n == u"COMPLEX")
            s.SetFncComplex(ItemBool(c));
        else if (n == u"ENTERED")
            s.SetFncEntered(ItemBool(c));
        else if (n == u"FONTSIZE")
            s.SetFontSize(ItemInt(c));
        else if (n == u"FONTNAME")
            s.SetFontName(c.Text());
        else if (n == u"OPTDATATYPE")
            s.SetOptDataType(TextDataType(c.Text()));
        else if (n == u"OPTDATAALL")
            s.SetOptDataAll(ItemBool(c));
        else if (n == u"OPTTRANSPOSE")
            s.SetOptTranspose(ItemBool(c));
        else if (n == u"OPTLEVELS")
            s.SetOptLevels(ItemBool(c));
        else if (n == u"FNCDATATYPE")
            s.SetFncDataType(TextDataType(c.Text()));
        else if (n == u"FNCDATAALL")
            s.SetFncDataAll(ItemBool(c));
        else if (n == u"FNCFORMATTYPE")
            s.SetFncFormatType(c.Text() == u"Tab" ? fftTab : c.Text() == u"Col" ? fftCol : fftSgn);
        else if (n == u"FNCSTATUS")
            s.SetFncStatus(ItemBool(c));
        else if (n == u"PROTECTMODEL")
            s.SetModelProtect(ItemBool(c));
    }
}

QString TLumoModelFile::LoadDescription(const TXmlItem& AItem) const {
    // A description without children is plain text. Otherwise only LINE children count, joined
    // with CRLF: LINE "a" and LINE "b" give "a\r\nb".
    if (AItem.ItemCount() == 0)
        return AItem.Text();
    QString text;
    for (int i = 0; i < AItem.ItemCount(); ++i) {
        const TXmlItem& child = *AItem.Item(i);
        if (child.Name() != u"LINE")
            continue;
        if (!text.isEmpty())
            text += CrLf;
        text += child.Text();
    }
    return text;
}

} // namespace lumo
