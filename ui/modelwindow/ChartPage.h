#pragma once
// The "&Grafikoni" page of the model window: charts of the options' values.

#include "ui/modelwindow/ModelPage.h"

namespace lumo::ui {

/// "&Grafikoni".
class TChartPage : public TModelPage {
    Q_OBJECT
public:
    explicit TChartPage(TModelForm& AForm);
};

} // namespace lumo::ui
