#pragma once
#include "VnEntityManager.h"
#include "VnSoftSystemExport.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "添加选项": one entry of an option list (entity "选项内容管理"); the
// manager's parameter is the list's OptionList_ID.
class VNSOFTSYSTEM_EXPORT TfrmOptionItem : public TEntityManagerForm {
    Q_OBJECT
public:
    explicit TfrmOptionItem(QWidget* parent = nullptr);
    void btnSaveClick();

    QLineEdit* OptionItem_NameW;
    QLineEdit* OptionItem_ValueW;
    QSpinBox* OptionItem_OrderW;
    QLineEdit* OptionItem_IDW;
    QLineEdit* OptionList_IDW;
    QCheckBox* cbLx;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    std::function<void()> OnSaved;

protected:
    void FormShown() override;
};
