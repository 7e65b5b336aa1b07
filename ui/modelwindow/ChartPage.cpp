#include "ui/modelwindow/ChartPage.h"

namespace lumo::ui {

TChartPage::TChartPage(TModelForm& AForm) : TModelPage(AForm) {}

} // namespace lumo::ui
