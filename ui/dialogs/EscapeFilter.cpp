/*
 * Watches key presses sent to its parent and consumes the cancel key, passing every other event on
 * unchanged.
 */
#include "ui/dialogs/EscapeFilter.h"

#include <QKeyEvent>

namespace lumo::ui {

TEscapeFilter::TEscapeFilter(QObject* AParent) : QObject(AParent) {
    // With a null parent nothing is watched.
    if (AParent != nullptr)
        AParent->installEventFilter(this);
}

bool TEscapeFilter::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == parent() && AEvent->type() == QEvent::KeyPress) {
        // QDialog rejects on the platform's cancel key (Esc).
        if (static_cast<QKeyEvent*>(AEvent)->matches(QKeySequence::Cancel)) {
            AEvent->accept();
            return true;
        }
    }
    return QObject::eventFilter(AWatched, AEvent);
}

} // namespace lumo::ui
