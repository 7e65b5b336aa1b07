#pragma once
// The scale editor: the values of one attribute's scale with their names and descriptions, their
// order and categories, on working copies that the model window takes over on OK.

#include "ui/common/CommandTable.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QTableView;

namespace lumo {
class TLumoAttribute;
class TLumoDiscreteScale;
class TLumoFunction;
class TLumoModel;
class TLumoScaleEdit;
} // namespace lumo

namespace lumo::ui {

class TFrameServices;

/// The values of a scale being edited as rows: the name (editable in place, with the value's
/// category as its picture) and the description.
class TScaleValueModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { colName = 0, colDescription = 1 };

    explicit TScaleValueModel(QObject* AParent = nullptr);

    /// Shows AEdit's working scale (none: nothing); not owned.
    void SetEdit(TLumoScaleEdit* AEdit);
    TLumoScaleEdit* Edit() const { return FEdit; }

    /// Inserts a value named AName at ARow of the scale and its row.
    void InsertValue(int ARow, const QString& AName);
    /// Deletes value ARow and its row; false when the scale refuses.
    bool DeleteValue(int ARow);
    /// Moves value ARow one place up (ADown false) or down; false when it cannot move.
    bool MoveValue(int ARow, bool ADown);
    /// Rows AFirst..ALast changed.
    void RowsChanged(int AFirst, int ALast);
    /// The categories may have changed: every picture is drawn again.
    void CategoriesChanged();

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& AIndex, const QVariant& AValue,
                 int ARole = Qt::EditRole) override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation,
                        int ARole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

Q_SIGNALS:
    /// A name was edited in place.
    void NameEdited(int ARow);

private:
    TLumoDiscreteScale* Scale() const;

    TLumoScaleEdit* FEdit = nullptr; // not owned
};

/// "Zaloga vrednosti": edits the scale of one attribute on a working copy of the scale and of
/// the two functions that depend on it; the attribute's option values follow every insertion,
/// deletion and move at once. On OK the caller hands the copies to the model (Apply); on cancel
/// or when the editor goes away without Apply, the option values are put back.
class TScaleForm : public QDialog {
    Q_OBJECT
public:
    /// AServices, when given, sizes the value list's font with the model windows'.
    explicit TScaleForm(QWidget* AParent = nullptr, TFrameServices* AServices = nullptr);
    ~TScaleForm() override;

    /// The model's default scale for new attributes; set before SetAttribute, read after OK.
    TLumoDiscreteScale* DefaultScale() const { return FDefaultScale; }
    void SetDefaultScale(TLumoDiscreteScale* AScale) { FDefaultScale = AScale; }
    /// Prepares the editor for AAttribute's scale on fresh working copies.
    void SetAttribute(TLumoAttribute* AAttribute);
    TLumoAttribute* Attribute() const { return FAttribute; }

    /// The working copies (none when no edit is open).
    TLumoDiscreteScale* Scale() const;
    TLumoFunction* Funct() const;
    TLumoFunction* ParentFunct() const;
    TLumoScaleEdit* Edit() const { return FEdit.get(); }

    /// After OK: the attribute takes the working scale, both functions their copies, the model
    /// the default scale; the editor lets go of its copies.
    void Apply(TLumoModel& AModel);
    /// Drops the working copies; the attribute's option values go back to what they were.
    void CancelEdit();

    /// The selected value, -1 when none.
    int SelIndex() const;
    void SetSelIndex(int AIndex);

    // --- Commands ---
    void SclAddBtnClick();
    void SclDelBtnClick();
    void SclEditBtnClick();
    void SclPopEdItemClick();
    void SclBadBtnClick();
    void SclNeutrBtnClick();
    void SclGoodBtnClick();
    void SclUpBtnClick();
    void SclDnBtnClick();
    void SclIntervalItemClick();
    void OKBtnClick();
    /// Applies the enabling rules and shows the interval flag in both its controls.
    void UpdateButtons();

    /// A command by its popup entry's name ("SclPopAddItem", ..., "SclIntervalItem").
    QAction* Action(const QString& AName) const { return FCommands.Action(AName); }
    /// A value's name is being edited in place.
    bool NameEditing() const;
    /// The in-place editor of a value's name, or none.
    QWidget* NameEditor() const;
    /// OK was pressed while a name was being edited in place (the edit ended instead).
    bool Editing() const { return FEditing; }

    QComboBox* OrderEdit() const { return FOrderEdit; }
    QCheckBox* IntervalCheck() const { return FIntervalCheck; }
    QTableView* ValueList() const { return FValueList; }
    TScaleValueModel* ValueModel() const { return FValueModel; }
    QCheckBox* StdScale() const { return FStdScale; }
    QPushButton* OKBtn() const { return FOKBtn; }
    QPushButton* CancelBtn() const { return FCancelBtn; }
    QMenu* SclPopupMenu() const { return FSclPopupMenu; }

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void CreateCommands();
    void CreateControls();
    void OrderEditChange(int AIndex);
    void SetInterval(bool AInterval);
    /// Starts in-place editing of value ARow's name.
    void EditName(int ARow);
    /// Ends in-place editing, keeping what was typed.
    void EndNameEditing();

    TFrameServices* FServices;                   // not owned; may be none
    TLumoAttribute* FAttribute = nullptr;        // not owned; its option values change in place
    TLumoDiscreteScale* FDefaultScale = nullptr; // not owned
    std::unique_ptr<TLumoScaleEdit> FEdit;       // the working copies
    bool FUpdating = false;
    bool FEditing = false;
    TCommandTable FCommands;

    // Widgets, all owned through their Qt parents.
    QComboBox* FOrderEdit = nullptr;
    QCheckBox* FIntervalCheck = nullptr;
    QTableView* FValueList = nullptr;
    TScaleValueModel* FValueModel = nullptr;
    QCheckBox* FStdScale = nullptr;
    QPushButton* FOKBtn = nullptr;
    QPushButton* FCancelBtn = nullptr;
    QMenu* FSclPopupMenu = nullptr;
};

} // namespace lumo::ui
