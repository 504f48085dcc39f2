#pragma once
#include "VnForm.h"
#include "VnSoftAppExport.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// Edits the option list named like a combo box's hint (APP_OptionList /
// APP_OptionItem); on close the list is written to its section of
// Config/OptionList.ini and the combo box is refilled from it.
class VNSOFTAPP_EXPORT TfrmSetComboxItems : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmSetComboxItems(QComboBox* combo, QWidget* parent = nullptr);

    // Finds (or creates) the list and loads its items; false when the
    // database refused (shown).
    bool FormShow();
    void btnOkClick();
    void btnDelClick();
    void btUpClick() { moveCurrent(-1); }
    void btDownClick() { moveCurrent(+1); }
    void Button1Click(); // mark the current item as default
    void Button2Click(); // clear the default
    // Tidies the table, rewrites the settings section, refills the combo.
    void FormClose();

    qint64 ListId() const { return FListId; }

    QSpinBox* OptionItem_OrderW;
    QLineEdit* OptionItem_NameW;
    QPushButton* btnOk;
    QTableWidget* DbgMain;
    QPushButton* btUp;
    QPushButton* btDown;
    QPushButton* btnDel;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* btnCancel;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadItems();
    qint64 currentItemId() const;
    void moveCurrent(int step);
    QString listName() const;

    QComboBox* FCombo;
    qint64 FListId = 0;
    bool FClosed = false;
};

VNSOFTAPP_EXPORT void RunSetComboboxItems(QComboBox* ComboBox);
