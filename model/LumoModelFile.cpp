#include "model/LumoModelFile.h"

#include "base/Errors.h"
#include "base/Utils.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "xml/XmlItem.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <vector>

namespace lumo {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString UnknownFileFormat() {
    return QStringLiteral("Nepoznan format datoteke \"%1\"");
}

QString UnknownListFormat() {
    return QStringLiteral("Nepoznan format seznama nizov");
}

// Content errors name the place the way the XML reader does, so that every message about a
// file starts alike.
QString Where(const TXmlItem& AItem) {
    return QStringLiteral("Error reading XML around line %1: ").arg(AItem.Line());
}

[[noreturn]] void ContentError(const TXmlItem& AItem, const QString& AMessage) {
    throw ELumoError(Where(AItem) + AMessage);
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
        const uint v = s.trimmed().toUInt(&ok, 16);
        if (!ok)
            throw EConvertError(QStringLiteral("\"%1\" is not a valid hexadecimal value").arg(s));
        return static_cast<int>(v);
    });
}

QString ColorText(int AColor) {
    return QStringLiteral("%1").arg(static_cast<uint>(AColor), 6, 16, QChar(u'0')).toUpper();
}

QString DataTypeText(TOptDataType AType) {
    return AType == odtZero ? QStringLiteral("Zero") : QStringLiteral("Text");
}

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
    if (AForm == xfNoHeader)
        throw ELumoError(QStringLiteral("A model file needs an XML header"));
    const std::unique_ptr<TXmlItem> doc =
        TLumoModelFile(AModel).ModelDocument(TLumoModelFile::smFile);
    doc->SaveToFile(AFileName, AForm);
    AModel.SetModified(false);
}

TXmlForm LoadFromFile(TLumoModel& AModel, const QString& AFileName) {
    TXmlItem doc;
    const TXmlForm form = doc.LoadFromFile(AFileName);
    if (doc.Name() != u"LUMO")
        throw ELumoError(UnknownFileFormat().arg(AFileName));
    TLumoModelFile(AModel).LoadRoot(doc);
    return form;
}

void SaveAllToStringList(TLumoModel& AModel, QStringList& AList, TXmlForm AForm) {
    const std::unique_ptr<TXmlItem> doc =
        TLumoModelFile(AModel).ModelDocument(TLumoModelFile::smSnapshot);
    doc->SaveToStringList(AList, AForm);
    AModel.SetModified(false);
}

void SaveAllToStringList(TLumoModel& AModel, QStringList& AList) {
    SaveAllToStringList(AModel, AList, xf8Bit);
}

TXmlForm LoadAllFromStringList(TLumoModel& AModel, const QStringList& AList) {
    TXmlItem doc;
    const TXmlForm form = doc.LoadFromStringList(AList);
    if (doc.Name() != u"LUMO")
        throw ELumoError(UnknownFileFormat().arg(QStringLiteral("SavedList")));
    TLumoModelFile(AModel).LoadRoot(doc);
    return form;
}

void SaveToStringList(const TLumoModel& AModel, const TLumoAttribute* AAtt, QStringList& AList,
                      TXmlForm AForm) {
    // Writing does not change the model; the reader-writer only needs it for the settings.
    TLumoModelFile file(const_cast<TLumoModel&>(AModel));
    file.SubtreeDocument(AAtt)->SaveToStringList(AList, AForm);
}

std::unique_ptr<TLumoAttribute> LoadFromStringList(const TLumoModel& AModel,
                                                   const QStringList& AList) {
    TXmlItem doc;
    doc.LoadFromStringList(AList);
    if (doc.Name() != u"SUBTREE")
        throw ELumoError(UnknownListFormat());
    const TXmlItem* att = doc.ItemByName(QStringLiteral("ATTRIBUTE"));
    if (att == nullptr)
        return nullptr;
    // Reading an attribute touches nothing of the model but its warning flag, which a subtree
    // leaves alone.
    TLumoModelFile file(const_cast<TLumoModel&>(AModel));
    return file.LoadItem(*att);
}

std::unique_ptr<TLumoAttribute> CloneSubtree(const TLumoModel& AModel, const TLumoAttribute* AAtt) {
    // The copy never leaves memory: the header only has to be one the reader takes.
    QStringList list;
    SaveToStringList(AModel, AAtt, list, xfUtf8);
    return LoadFromStringList(AModel, list);
}

// ---------------------------------------------------------------------------------------------
// Writing

TLumoModelFile::TLumoModelFile(TLumoModel& AModel) : FModel(AModel) {}

std::unique_ptr<TXmlItem> TLumoModelFile::ModelDocument(TSaveMode AMode) const {
    FMode = AMode;
    auto root = std::make_unique<TXmlItem>(QStringLiteral("LUMO"));
    if (AMode == smFile) {
        root->AddTextItem(QStringLiteral("VERSION"), TLumoModel::VersionString());
        root->AddTextItem(QStringLiteral("CREATED"), QDateTime::currentDateTime().toString(
                                                         QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
    }
    if (!FModel.Name().isEmpty())
        root->AddTextItem(QStringLiteral("NAME"), FModel.Name());
    SaveDescription(root.get(), FModel.Description());
    for (int i = 0; i < FModel.OptCount(); ++i)
        root->AddTextItem(QStringLiteral("OPTION"), FModel.Options().Strings(i));
    SaveSettings(root.get());
    const TLumoAttribute* top = FModel.Root();
    for (int i = 0; i < top->InpCount(); ++i)
        SaveAttribute(top->Inputs(i), root.get());
    return root;
}

std::unique_ptr<TXmlItem> TLumoModelFile::SubtreeDocument(const TLumoAttribute* AAtt) const {
    FMode = smSnapshot;
    auto root = std::make_unique<TXmlItem>(QStringLiteral("SUBTREE"));
    SaveAttribute(AAtt != nullptr ? AAtt : FModel.Root(), root.get());
    return root;
}

void TLumoModelFile::SaveAttribute(const TLumoAttribute* AAtt, TXmlItem* AItem) const {
    // Depth-first with an explicit stack: a frame is an attribute whose element is open and
    // whose inputs are being written after its own content.
    struct TFrame {
        const TLumoAttribute* Att;
        TXmlItem* Item;
        int Next;
    };
    auto open = [this](const TLumoAttribute* att, TXmlItem* parent) {
        TXmlItem* item = parent->NewItem(QStringLiteral("ATTRIBUTE"));
        if (!att->Name().isEmpty())
            item->AddTextItem(QStringLiteral("NAME"), att->Name());
        if (!att->Description().isEmpty())
            item->AddTextItem(QStringLiteral("DESCRIPTION"), att->Description());
        SaveScale(att, item);
        SaveFunct(att, item);
        for (int k = 0; k < att->OptionCount(); ++k)
            item->AddTextItem(QStringLiteral("OPTION"), att->OptVal(k));
        return item;
    };
    std::vector<TFrame> stack{{AAtt, open(AAtt, AItem), 0}};
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        if (frame.Next >= frame.Att->InpCount()) {
            stack.pop_back();
            continue;
        }
        const TLumoAttribute* input = frame.Att->Inputs(frame.Next++);
        TXmlItem* item = open(input, frame.Item);
        stack.push_back({input, item, 0});
    }
}

void TLumoModelFile::SaveScale(const TLumoAttribute* AAtt, TXmlItem* AItem) const {
    const TLumoScale* scale = AAtt->Scale();
    if (scale == nullptr)
        return;
    TXmlItem* item = AItem->NewItem(QStringLiteral("SCALE"));
    if (scale->Order() == ordNone)
        item->AddTextItem(QStringLiteral("ORDER"), QStringLiteral("NONE"));
    else if (scale->Order() == ordDescending)
        item->AddTextItem(QStringLiteral("ORDER"), QStringLiteral("DESC"));
    if (!scale->IsInterval())
        item->AddTextItem(QStringLiteral("INTERVAL"), BoolToText(false));
    const auto* discrete = dynamic_cast<const TLumoDiscreteScale*>(scale);
    if (discrete == nullptr)
        return;
    for (int i = 0; i < discrete->Count(); ++i) {
        TXmlItem* value = item->NewItem(QStringLiteral("SCALEVALUE"));
        if (!discrete->Names(i).isEmpty())
            value->AddTextItem(QStringLiteral("NAME"), discrete->Names(i));
        if (!discrete->Descriptions(i).isEmpty())
            value->AddTextItem(QStringLiteral("DESCRIPTION"), discrete->Descriptions(i));
        if (discrete->IsBad(i))
            value->AddTextItem(QStringLiteral("GROUP"), QStringLiteral("BAD"));
        else if (discrete->IsGood(i))
            value->AddTextItem(QStringLiteral("GROUP"), QStringLiteral("GOOD"));
    }
}

void TLumoModelFile::SaveFunct(const TLumoAttribute* AAtt, TXmlItem* AItem) const {
    const TLumoFunction* funct = AAtt->Funct();
    if (funct == nullptr)
        return;
    TXmlItem* item = AItem->NewItem(QStringLiteral("FUNCTION"));
    SaveDescription(item, funct->Description());
    const QString low = RuleCodes(*funct, false);
    const QString high = RuleCodes(*funct, true);
    item->AddTextItem(QStringLiteral("LOW"), low);
    if (high != low)
        item->AddTextItem(QStringLiteral("HIGH"), high);
    if (funct->EntCount() < funct->Count()) {
        QString entered(funct->Count(), Qt::Uninitialized);
        for (int r = 0; r < funct->Count(); ++r)
            entered[r] = funct->RuleEntered(r) ? u'+' : u'-';
        item->AddTextItem(QStringLiteral("ENTERED"), entered);
    }
    if (funct->UseWeights()) {
        item->AddTextItem(QStringLiteral("WEIGHTS"), FloatArrayToText(funct->RequiredWeights));
        item->AddTextItem(QStringLiteral("LOCWEIGHTS"),
                          FloatArrayToTextDec(funct->ActualWeights, 2));
        item->AddTextItem(QStringLiteral("NORMLOCWEIGHTS"),
                          FloatArrayToTextDec(funct->NormActualWeights, 2));
    }
    if (!funct->UseConsist())
        item->AddTextItem(QStringLiteral("CONSIST"), BoolToText(false));
    if (funct->Rounding() != 0)
        item->AddTextItem(QStringLiteral("ROUNDING"), QString::number(funct->Rounding()));
}

void TLumoModelFile::SaveSettings(TXmlItem* AItem) const {
    const TLumoSettings& s = FModel.Settings();
    const TLumoSettings d;
    TXmlItem* item = AItem->NewItem(QStringLiteral("SETTINGS"));
    auto flag = [item](const char* AName, bool AValue, bool ADefault) {
        if (AValue != ADefault)
            item->AddTextItem(QString::fromLatin1(AName), BoolToText(AValue));
    };
    auto number = [item](const char* AName, int AValue, int ADefault) {
        if (AValue != ADefault)
            item->AddTextItem(QString::fromLatin1(AName), QString::number(AValue));
    };
    flag("LINKING", s.Linking(), d.Linking());
    flag("UNDOING", s.Undoing(), d.Undoing());
    flag("HTML", s.RptHtml(), d.RptHtml());
    flag("DEFBROWSER", s.DefBrowser(), d.DefBrowser());
    if (!(s.SelectedReports() == d.SelectedReports()))
        item->AddTextItem(QStringLiteral("REPORTS"), ByteSetToText(s.SelectedReports()));
    if (!(s.SelectedWeights() == d.SelectedWeights()))
        item->AddTextItem(QStringLiteral("WEIGHTS"), ByteSetToText(s.SelectedWeights()));
    flag("PAGEBREAK", s.PageBreak(), d.PageBreak());
    if (s.BadColor() != d.BadColor())
        item->AddTextItem(QStringLiteral("BADCOLOR"), ColorText(s.BadColor()));
    if (s.GoodColor() != d.GoodColor())
        item->AddTextItem(QStringLiteral("GOODCOLOR"), ColorText(s.GoodColor()));
    if (s.BadFontStyle() != d.BadFontStyle())
        item->AddTextItem(QStringLiteral("BADFONTSTYLE"), FontStyleToText(s.BadFontStyle()));
    if (s.GoodFontStyle() != d.GoodFontStyle())
        item->AddTextItem(QStringLiteral("GOODFONTSTYLE"), FontStyleToText(s.GoodFontStyle()));
    number("WEIGHTDEC", s.WeightDec(), d.WeightDec());
    number("EVALCOL", s.EvalColumns(), 5);
    number("EVALTRIM", s.EvalTrim(), d.EvalTrim());
    flag("SHOWWEIGHTS", s.FncShowWeights(), d.FncShowWeights());
    flag("SHOWNUM", s.FncShowNum(), d.FncShowNum());
    flag("COMPLEX", s.FncComplex(), d.FncComplex());
    flag("ENTERED", s.FncEntered(), d.FncEntered());
    number("FONTSIZE", s.FontSize(), d.FontSize());
    if (s.FontName() != d.FontName())
        item->AddTextItem(QStringLiteral("FONTNAME"), s.FontName());
    if (s.OptDataType() != d.OptDataType())
        item->AddTextItem(QStringLiteral("OPTDATATYPE"), DataTypeText(s.OptDataType()));
    flag("OPTDATAALL", s.OptDataAll(), d.OptDataAll());
    flag("OPTTRANSPOSE", s.OptTranspose(), d.OptTranspose());
    flag("OPTLEVELS", s.OptLevels(), d.OptLevels());
    if (s.FncDataType() != d.FncDataType())
        item->AddTextItem(QStringLiteral("FNCDATATYPE"), DataTypeText(s.FncDataType()));
    flag("FNCDATAALL", s.FncDataAll(), d.FncDataAll());
    if (s.FncFormatType() != d.FncFormatType())
        item->AddTextItem(QStringLiteral("FNCFORMATTYPE"), s.FncFormatType() == fftTab
                                                               ? QStringLiteral("Tab")
                                                               : QStringLiteral("Sgn"));
    flag("FNCSTATUS", s.FncStatus(), d.FncStatus());
    flag("PROTECTMODEL", s.ModelProtect(), d.ModelProtect());
}

void TLumoModelFile::SaveDescription(TXmlItem* AItem, const QString& ADesc) const {
    if (ADesc.isEmpty())
        return;
    if (FMode != smFile || !ADesc.contains(CrLf)) {
        AItem->AddTextItem(QStringLiteral("DESCRIPTION"), ADesc);
        return;
    }
    TXmlItem* item = AItem->NewItem(QStringLiteral("DESCRIPTION"));
    QStringList lines = ADesc.split(CrLf);
    if (lines.last().isEmpty())
        lines.removeLast();
    for (const QString& line : lines)
        item->AddTextItem(QStringLiteral("LINE"), line);
}

// ---------------------------------------------------------------------------------------------
// Reading

void TLumoModelFile::LoadRoot(const TXmlItem& AItem) {
    FModel.Clear();
    FModel.SetLoadedFormatWarning(false);
    FFormatWarning = false;
    for (int i = 0; i < AItem.ItemCount(); ++i) {
        const TXmlItem& child = *AItem.Item(i);
        const QString& name = child.Name();
        if (name == u"ATTRIBUTE")
            LoadItem(child, *FModel.Root());
        else if (name == u"SETTINGS")
            LoadSettings(child);
        else if (name == u"OPTION")
            FModel.AddOption(child.Text());
        else if (name == u"ALTERNATIVE")
            FModel.AddOption(child.ItemAsString(QStringLiteral("NAME")));
        else if (name == u"NAME")
            FModel.SetName(child.Text());
        else if (name == u"DESCRIPTION")
            FModel.SetDescription(LoadDescription(child));
        else if (name == u"LINKING")
            FModel.Settings().SetLinking(ItemBool(child));
        else if (name == u"EVALCOL")
            FModel.Settings().SetEvalColumns(ItemInt(child));
        else if (name == u"FORMAT" && child.Text() == u"LumoLibrary")
            FFormatWarning = true;
    }
    FModel.SetLoadedFormatWarning(FFormatWarning);
    FModel.Modify();
    FModel.SetModified(false);
}

TLumoAttribute* TLumoModelFile::LoadItem(const TXmlItem& AItem, TLumoAttribute& AParent) {
    // Levels below the top-level attributes: the model's root is level 0.
    std::unique_ptr<TLumoAttribute> att = ReadAttribute(AItem, AParent.Level());
    TLumoAttribute* result = att.get();
    AParent.AddAttribute(std::move(att));
    return result;
}

std::unique_ptr<TLumoAttribute> TLumoModelFile::LoadItem(const TXmlItem& AItem) {
    return ReadAttribute(AItem, 0);
}

std::unique_ptr<TLumoAttribute> TLumoModelFile::ReadAttribute(const TXmlItem& AItem, int ADepth) {
    if (ADepth > MaxAttributeDepth)
        ContentError(
            AItem,
            QStringLiteral("Attributes are nested deeper than %1 levels").arg(MaxAttributeDepth));
    auto att = std::make_unique<TLumoAttribute>(AItem.ItemAsString(QStringLiteral("NAME")),
                                                AItem.ItemAsString(QStringLiteral("DESCRIPTION")));
    std::vector<const TXmlItem*> options;
    for (int i = 0; i < AItem.ItemCount(); ++i) {
        const TXmlItem& child = *AItem.Item(i);
        const QString& name = child.Name();
        if (name == u"ATTRIBUTE") {
            att->AddAttribute(ReadAttribute(child, ADepth + 1));
        } else if (name == u"SCALE") {
            LoadScale(child, att.get());
        } else if (name == u"OPTION") {
            options.push_back(&child);
        } else if (name == u"ALTERNATIVE") {
            options.push_back(nullptr);
            FFormatWarning = true;
        }
    }

    // Option values, checked against the scale once it is known whatever the element order.
    const TLumoScale* scale = att->Scale();
    TOptionValues& values = att->Options();
    for (const TXmlItem* option : options) {
        const int k = values.Count();
        QString text = option != nullptr ? option->Text() : QString();
        if (scale != nullptr && !text.isEmpty() && text != u"*") {
            for (QChar ch : text) {
                const int v = TLumoAttribute::CharValue(ch);
                if (v < 0 || v >= scale->Count())
                    ContentError(*option,
                                 QStringLiteral("Value code \"%1\" of option %2 of attribute %3 "
                                                "is outside its scale")
                                     .arg(QString(ch))
                                     .arg(k + 1)
                                     .arg(AttributeName(att.get())));
            }
            // Codes out of order or repeated stand for the same set: keep them as the model
            // holds sets, ascending and once each.
            std::sort(text.begin(), text.end());
            text.erase(std::unique(text.begin(), text.end()), text.end());
        }
        values.Set(k, text);
    }

    // Functions last: their tables need every input and its scale.
    for (int i = 0; i < AItem.ItemCount(); ++i) {
        const TXmlItem& child = *AItem.Item(i);
        if (child.Name() == u"FUNCTION")
            LoadFunct(child, att.get());
    }
    return att;
}

void TLumoModelFile::LoadScale(const TXmlItem& AItem, TLumoAttribute* AAtt) {
    if (AItem.ItemByName(QStringLiteral("CONTINUOUS")) != nullptr) {
        FFormatWarning = true;
        return;
    }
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

void TLumoModelFile::LoadFunct(const TXmlItem& AItem, TLumoAttribute* AAtt) {
    auto owned = std::make_unique<TLumoFunction>();
    TLumoFunction* funct = owned.get();
    funct->SetAttribute(AAtt);
    AAtt->SetFunct(std::move(owned));

    const TXmlItem* lowItem = nullptr;
    const TXmlItem* highItem = nullptr;
    QString low;
    QString high;
    QString entered;
    struct TWeights {
        const TXmlItem* Item;
        floatarray* Target;
    };
    std::vector<TWeights> weights;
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
        } else if (name == u"CONSIST") {
            funct->SetUseConsist(ItemBool(child));
        } else if (name == u"ROUNDING") {
            funct->SetRounding(ItemInt(child));
        } else if (name == u"WEIGHTS") {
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
    if (high.isEmpty()) {
        high = low;
        highItem = lowItem;
    }

    // The weight computations work per input: a list of another length cannot be used.
    for (const TWeights& w : weights) {
        if (funct->Count() == 0) {
            w.Target->assign(static_cast<size_t>(funct->ArgCount()), 0.0);
            continue;
        }
        if (static_cast<int>(w.Target->size()) != funct->ArgCount())
            ContentError(*w.Item, QStringLiteral("\"%1\" of the function of attribute %2 has %3 "
                                                 "numbers instead of %4")
                                      .arg(w.Item->Name(), AttributeName(AAtt))
                                      .arg(w.Target->size())
                                      .arg(funct->ArgCount()));
    }

    const int scaleCount = funct->ScaleCount();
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
    const int rules = std::min(static_cast<int>(low.size()), funct->Count());
    for (int r = 0; r < rules; ++r) {
        TRuleValue value;
        value.Low = code(low, lowItem, r);
        value.High = r < high.size() ? code(high, highItem, r) : value.Low;
        value.Entered = r < entered.size() ? entered[r] == u'+' : true;
        if (value.Low > value.High)
            ContentError(*highItem, QStringLiteral("Rule %1 of attribute %2 has a low value above "
                                                   "its high value")
                                        .arg(r + 1)
                                        .arg(AttributeName(AAtt)));
        funct->SetRuleValue(r, value);
    }
}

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
