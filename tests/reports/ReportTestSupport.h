#pragma once
// Small reports for the report engine's tests.

#include "reports/Report.h"

#include <memory>

namespace lumo::test {

/// A report with a plain black 10-point font and a one-pixel pen.
inline std::unique_ptr<TReport> MakeReport(const QString& ATitle = QStringLiteral("Test")) {
    const TFont font;
    const TPen pen;
    return TReport::CreateReport(ATitle, &font, &pen);
}

} // namespace lumo::test
