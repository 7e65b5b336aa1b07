#pragma once
// The "&Variante" page of the model window: the options with their basic values, one row per
// option.

#include "ui/modelwindow/ModelPage.h"

namespace lumo::ui {

/// "&Variante".
class TOptionsPage : public TModelPage {
    Q_OBJECT
public:
    explicit TOptionsPage(TModelForm& AForm);
};

} // namespace lumo::ui
