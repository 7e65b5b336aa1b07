#pragma once
// The rule grid of the function editor: a table view over TFncGridModel in which only the value
// column can be current, keys enter values, and the headers answer right clicks and double
// clicks.

#include <QTableView>

namespace lumo::ui {

class TFncGridModel;

/// The view of a function's rules. It changes nothing itself: it reports what the user asks
/// for through its signals, and the editor acts.
class TFncGrid : public QTableView {
    Q_OBJECT
public:
    explicit TFncGrid(QWidget* AParent = nullptr);

    /// Sets the model (owned elsewhere) and fits the row heights and the rule number column.
    void SetGridModel(TFncGridModel* AModel);
    TFncGridModel* GridModel() const { return FModel; }
    /// The number of values the keys "1".."9", ":", ... can enter.
    void SetValueCount(int ACount) { FValueCount = ACount; }

    /// The current rule (0-based), -1 when none.
    int CurrentRule() const;
    /// Makes ARule current (its value cell) and shows it.
    void GoToRule(int ARule);
    /// Fits column AColumn to its widest text; -1 fits every column.
    void FitColumn(int AColumn);
    /// The row height and the width of the rule numbers follow the font.
    void FitToFont();

Q_SIGNALS:
    /// A rule became current.
    void RuleSelected(int ARule);
    /// A key chose value entry AEntry (0-based) for the current rule.
    void ValueKey(int AEntry);
    /// The Delete key on the current rule.
    void DeleteKey();
    /// The popup menu is asked for at AGlobalPos, on the current rule.
    void PopupRequested(const QPoint& AGlobalPos);
    /// A right click on the head of column AColumn (the last column is the attribute's).
    void HeaderRightClicked(int AColumn);

protected:
    void currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) override;
    QModelIndex moveCursor(CursorAction ACursorAction, Qt::KeyboardModifiers AModifiers) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyboardSearch(const QString& ASearch) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    int ValueColumn() const;

    TFncGridModel* FModel = nullptr; // not owned
    int FValueCount = 0;
};

} // namespace lumo::ui
