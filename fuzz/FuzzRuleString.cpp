// Fuzz target: the compact rule string of a function. The input is read as a rule string; the
// rule string of the result must read back with no unusable token and give itself again.
#include "FuzzModels.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lumo;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto y = fuzz::FunctionTree();
    TLumoFunction& f = *y->Funct();
    const int unusable = f.SetAsRuleString(text);
    if (unusable < 0 || unusable > text.size())
        std::abort();
    for (int r = 0; r < f.Count(); ++r) {
        const TRuleValue v = f.RuleValue(r);
        if (v.Low < 0 || v.Low > v.High || v.High >= f.ScaleCount()) {
            std::fprintf(stderr, "a rule left its scale\n");
            std::abort();
        }
    }
    const QString written = f.GetAsRuleString();
    auto again = fuzz::FunctionTree();
    TLumoFunction& g = *again->Funct();
    if (g.SetAsRuleString(written) != 0 || g.GetAsRuleString() != written) {
        std::fprintf(stderr, "rule string does not read back: %s\n", qPrintable(written));
        std::abort();
    }
    return 0;
}
