#pragma once
// The table view of the option and evaluation grids: option names in the horizontal header,
// attribute names in the vertical one, both bold in the grid's font; rows as high as the text
// "Hj" plus 4 pixels; a double click on a column header fits that column, on the corner every
// column; a right click first makes the cell under the pointer current.

#include <QTableView>

namespace lumo::ui {

/// Up to this many option columns are fitted to their texts when a page first shows them.
inline constexpr int MaxFittedColumns = 200;

/// A grid of option values.
class TValueGrid : public QTableView {
    Q_OBJECT
public:
    explicit TValueGrid(QWidget* AParent = nullptr);

    /// Widest text of the column (header and cells) in bold, plus twice the grid line and 8.
    void FitGridColumn(int ACol);
    /// Every column, and the header column of the attribute names.
    void FitAllColumns();
    /// The width FitGridColumn gives column ACol.
    int FittedWidth(int ACol) const;

protected:
    void changeEvent(QEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void ApplyFont();
};

} // namespace lumo::ui
