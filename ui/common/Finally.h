#pragma once
// A scope guard for the windows' clean-up steps.

#include <exception>
#include <utility>

namespace lumo::ui {

/// Runs its action when the scope ends, also when an error leaves it; an error of the action
/// itself is then dropped so that the first one reaches the user.
template <class F> class TFinally {
public:
    explicit TFinally(F AAction) : FAction(std::move(AAction)) {}
    ~TFinally() {
        if (std::uncaught_exceptions() > FExceptions) {
            try {
                FAction();
            } catch (...) {
            }
        } else {
            FAction();
        }
    }
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    F FAction;
    int FExceptions = std::uncaught_exceptions();
};

} // namespace lumo::ui
