// Fuzz target: the decision-rule text of a function. The first byte chooses the value form, all
// or entered rules and the interval form; the rest is read as the text. Whatever was read is
// written, read into a cleared function and written again: both the rules and the texts must
// agree.
#include "FuzzModels.h"

#include "base/Encoding.h"
#include "base/Errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lumo;
    if (size == 0)
        return 0;
    TLumoSettings settings;
    settings.SetFncDataType(static_cast<TOptDataType>(data[0] % 3));
    settings.SetFncFormatType(static_cast<TFncFormatType>((data[0] / 3) % 3));
    settings.SetFncDataAll((data[0] & 0x80) == 0);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    const QStringList lines = SplitLines(DecodeText(bytes, TTextEncoding::Auto));

    auto y = fuzz::FunctionTree();
    TLumoFunction& f = *y->Funct();
    int loaded = 0, changed = 0;
    intarray skipped;
    f.LoadFromStringList(lines, settings, loaded, changed, &skipped);
    if (changed > loaded || loaded + static_cast<int>(skipped.size()) > lines.size())
        Fail("counts out of range");
    for (int r = 0; r < f.Count(); ++r) {
        const TRuleValue v = f.RuleValue(r);
        if (v.Low < 0 || v.Low > v.High || v.High >= f.ScaleCount())
            Fail("a rule left its scale");
    }

    QStringList written;
    f.SaveToStringList(written, settings);
    auto again = fuzz::FunctionTree();
    TLumoFunction& g = *again->Funct();
    for (int r = 0; r < g.Count(); ++r)
        g.SetRuleValue(r, f.RuleValue(r));
    if (!settings.FncDataAll())
        for (int r = 0; r < g.Count(); ++r)
            if (g.RuleEntered(r))
                g.ClearValue(r);
    g.LoadFromStringList(written, settings, loaded, changed);
    for (int r = 0; r < f.Count(); ++r)
        if (!(f.RuleValue(r) == g.RuleValue(r)))
            Fail("rules changed on reading the written text");
    QStringList rewritten;
    g.SaveToStringList(rewritten, settings);
    if (rewritten != written)
        Fail("text changed on the second round trip");
    return 0;
}
