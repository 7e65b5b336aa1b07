#pragma once
// The "V&rednotenje" page of the model window: every option's value on every attribute.

#include "ui/modelwindow/ModelPage.h"

namespace lumo::ui {

/// "V&rednotenje".
class TEvaluationPage : public TModelPage {
    Q_OBJECT
public:
    explicit TEvaluationPage(TModelForm& AForm);
};

} // namespace lumo::ui
