#pragma once
#include "VnEntityManager.h"
#include "VnSoftSystemExport.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// "编号方式设置": one numbering rule (entity "编号管理") with a preview of the
// number. The counter (最后值) is written only when the user changed it, and
// only while it still holds the value shown: other workstations draw numbers
// from the rule while the dialog is open.
class VNSOFTSYSTEM_EXPORT TfrmNumbering_Set : public TEntityManagerForm {
    Q_OBJECT
public:
    explicit TfrmNumbering_Set(QWidget* parent = nullptr);

    // The preview as one text (throws nothing: the spin boxes hold numbers).
    QString PreviewText() const;
    void btnPreviewClick();
    // Asks, sets the cycle, saves; closes when saved.
    bool btnSaveClick();
    void cbUseDateClick();

    QLineEdit* Numbering_NameW;
    QLineEdit* Numbering_DescW;
    QLineEdit* Numbering_FlagW;
    QLineEdit* Numbering_PrefixW;
    QLineEdit* Numbering_PostfixW;
    QComboBox* DateFormatStringW;
    QSpinBox* LastNumberW;
    QSpinBox* NumberLengthW;
    QCheckBox* PatcheryW;
    QLineEdit* Numbering_CycleW;
    QLineEdit* Numbering_IDW;
    QCheckBox* cbUseDate;
    QGroupBox* rgCycle;
    QButtonGroup* cycleButtons;
    QCheckBox* cbCycle;
    QTableWidget* sgPreview;
    QLabel* lbPreview;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QPushButton* btnPreview;

protected:
    void FormShown() override;
    void DoBeforGetSQL() override;

private:
    QStringList previewParts() const;
    qint64 shownCounter() const;
};
