/*
 * Declares the entry form for one staff record: a TEntityManagerForm subclass whose input widgets
 * and save and close buttons are public members. It also declares a save handler and overrides the
 * hook the base form runs when the form is shown.
 */
#pragma once
#include "VnEntityManager.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Invx_JbzlGL {

// "员工管理": one staff member.
class TfrmStaff : public TEntityManagerForm {
    Q_OBJECT
public:
    explicit TfrmStaff(QWidget* parent = nullptr);

    void SaveClick();

    QLineEdit* Staff_IdW;
    QLineEdit* ZgNoW;
    QLineEdit* DepartmentW;
    QLineEdit* ZgNameW;
    QCheckBox* UseSateW;
    QLineEdit* ZgName_EW;
    QComboBox* XbW;
    QLineEdit* SfzhmW;
    QLineEdit* Cs_DateW;
    QLineEdit* LxdzW;
    QLineEdit* PostCodeW;
    QLineEdit* LxdhW;
    QLineEdit* ZwW;
    QLineEdit* Work_DateW;
    QLineEdit* JbgzW;
    QLineEdit* AccountNoW;
    QLineEdit* ResidencePermitW;
    QLineEdit* ValidUntilW;
    QLineEdit* NiNumberW;
    QPlainTextEdit* ZgRemarkW;
    QPushButton* btnSave;
    QPushButton* btnClose;

protected:
    void FormShown() override;
};

} // namespace Invx_JbzlGL
