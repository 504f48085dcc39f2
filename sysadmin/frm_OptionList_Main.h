#pragma once
#include "VnForm.h"
#include "VnQuery.h"
#include "VnSoftSystemExport.h"

class QComboBox;
class QPushButton;
class QTableWidget;

// "选项设置": option lists by group and their entries; "保存" copies them into
// Config/OptionList.ini. Every change needs the right "系统设置".
class VNSOFTSYSTEM_EXPORT TfrmOptionList_Main : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmOptionList_Main(QWidget* parent = nullptr);

    void LoadGroups();
    void LoadLists();
    void LoadEntries();
    void ListAdd();
    void ListEdit();
    // Asks, then deletes the selected list with its entries in one transaction.
    void ListDelete();
    void EntryAdd();
    void EntryEdit();
    void EntryDelete();
    // "∧" (-1) and "∨" (+1): swap with the neighbour, the entry stays selected.
    void MoveEntry(int step);
    void btnSaveClick();

    QComboBox* cbGroup;
    QTableWidget* dgLists;
    QTableWidget* dgEntries;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    TVnQuery qLists;
    TVnQuery qEntries;

private:
    qint64 selectedListId() const;
    bool positionLists();
    bool positionEntries();
};

// Creates the dialog, shows it modally and frees it.
VNSOFTSYSTEM_EXPORT void RunOptionListManager();
