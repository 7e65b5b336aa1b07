#pragma once
// The tree of the function chart window: the function's attribute (the value axis), then each
// argument, a fixed argument with its values below it. Every node shows a picture of what it is;
// the value axis and the arguments also show a check picture, which a click on swaps axes and
// fixed arguments. The view tells which part of a node was clicked.

#include <QTreeWidget>

namespace lumo::ui {

/// The pictures of the tree's nodes.
enum TChartTreePicture {
    ctpNone = -1,
    ctpValueAxis,      ///< the value axis, upwards
    ctpValueAxisRev,   ///< the value axis, reversed
    ctpFirstAxis,      ///< the first axis argument
    ctpFirstAxisRev,   ///< the first axis argument, reversed
    ctpSecondAxis,     ///< the second axis argument
    ctpSecondAxisRev,  ///< the second axis argument, reversed
    ctpFixed,          ///< a fixed argument
    ctpValue,          ///< a value of a fixed argument
    ctpChosenValue,    ///< the value a fixed argument is fixed at
    ctpCheckValueAxis, ///< check picture of the value axis
    ctpCheckAxis,      ///< check picture of an axis argument
    ctpCheckFixed,     ///< check picture of a fixed argument
};

/// Where a node was clicked.
enum TChartTreeHit { cthOther, cthCheck, cthPicture, cthLabel };

/// The tree view: never collapses; nodes carry their pictures in data roles.
class TFunctionChartTree : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int PictureRole = Qt::UserRole + 10;
    static constexpr int CheckPictureRole = Qt::UserRole + 11;

    explicit TFunctionChartTree(QWidget* AParent = nullptr);

    /// The part of ANode at APos (viewport coordinates).
    TChartTreeHit HitTest(const QTreeWidgetItem* ANode, const QPoint& APos) const;
    /// A picture at ASize device-independent pixels.
    static QPixmap Picture(int APicture, int ASize = 16);

Q_SIGNALS:
    /// A left click on a node (the node is current already).
    void NodeClicked(QTreeWidgetItem* ANode, lumo::ui::TChartTreeHit AHit);

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
};

} // namespace lumo::ui
