#pragma once
// The message of an expected error, for comparing with the text the system must give.

#include <QString>
#include <exception>

namespace lumo::test {

/// The message of the E raised by AAction, or a marker text when nothing (or another error) is
/// raised, so that a failing comparison shows what happened.
template <class E, class F> QString MessageOf(F&& AAction) {
    try {
        AAction();
    } catch (const E& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QStringLiteral("<other exception: %1>").arg(QString::fromUtf8(e.what()));
    }
    return QStringLiteral("<no exception>");
}

} // namespace lumo::test
