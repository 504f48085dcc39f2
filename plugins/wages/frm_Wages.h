#pragma once
#include "VnEntityManager.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class TVnDateEdit;

namespace Invx_WagesGL {

// "工资管理": one working day of a staff member. The staff member is picked
// by key (the drop-down holds each Staff_Id), never by name.
class TfrmWages : public TEntityManagerForm {
    Q_OBJECT
public:
    explicit TfrmWages(QWidget* parent = nullptr);

    // Checks the fields and the times, computes the hours, saves; closes
    // unless "连续添加" is ticked.
    void SaveClick();
    // The user picked a staff member: key and base wage follow.
    void StaffChosen(int index);

    QGroupBox* GroupBox1;
    QLineEdit* Wages_IdW;
    QLineEdit* SatffId_WagesW;
    QComboBox* cbStaff;
    TVnDateEdit* Work_DateW;
    QTimeEdit* tmBegin;
    QTimeEdit* tmEnd;
    QLineEdit* Xx_HourW;
    QComboBox* Gz_HrW;
    QLineEdit* Jj_NumW;
    QComboBox* Gz_JjW;
    QComboBox* JbgzW;
    QComboBox* TcgzW;
    QLineEdit* OperationW;
    QLineEdit* Remark_WagesW;
    QCheckBox* chkContinue;
    QPushButton* btnSave;
    QPushButton* btnClose;

protected:
    void FormShown() override;

private:
    void fillStaff(qint64 currentStaffId);
    void setColumnRules();
};

} // namespace Invx_WagesGL
