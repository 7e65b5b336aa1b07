#pragma once
// Keeps a dialog open on Esc: dialogs whose cancel button has no cancel role close only through
// that button or the window's close box.

#include <QObject>

namespace lumo::ui {

/// Installed on a dialog (and parented to it), swallows the cancel key (Esc) when it reaches the
/// dialog, so that QDialog does not reject on it. Esc still closes an open drop-down list or popup
/// menu.
class TEscapeFilter : public QObject {
    Q_OBJECT
public:
    explicit TEscapeFilter(QObject* AParent);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};

} // namespace lumo::ui
