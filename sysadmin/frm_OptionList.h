#pragma once
#include "VnEntityManager.h"
#include "VnSoftSystemExport.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "添加选项": one option list (entity "选项列表"); the manager's parameter is
// the group shown in the main dialog.
class VNSOFTSYSTEM_EXPORT TfrmOptionList : public TEntityManagerForm {
    Q_OBJECT
public:
    explicit TfrmOptionList(QWidget* parent = nullptr);
    void btnSaveClick();

    QLineEdit* OptionList_NameW;
    QLineEdit* OptionList_DescW;
    QComboBox* OptionList_GroupW;
    QComboBox* OptionList_LevelW;
    QLineEdit* OptionList_IDW;
    QCheckBox* cbLx;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    // Runs after each stored list when "连续添加" keeps the form open.
    std::function<void()> OnSaved;

protected:
    void FormShown() override;
};
