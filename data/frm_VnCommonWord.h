#pragma once
#include "VnDbExport.h"
#include "VnForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSpinBox;

// "常用语": the stock phrases of one word type (APP_CommonWord); the checked
// phrases come back joined by "\".
class VNDB_EXPORT TfrmVnCommonWord : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmVnCommonWord(const QString& wordType, QWidget* parent = nullptr);

    void LoadWords();
    void btnAddClick();
    void btnDelClick();
    void btnOkClick();
    QString Result() const { return FResult; }

    QListWidget* cbCommonWord;
    QCheckBox* cbSet;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QGroupBox* gbEdit;
    QSpinBox* CommonWord_OrderW;
    QComboBox* CommonWordW;
    QPushButton* btnAdd;
    QPushButton* btnDel;

private:
    QString FType;
    QString FResult;
};

// Shows the dialog for the word type; the checked phrases joined by "\", or
// an empty text when the dialog was closed without "确定".
VNDB_EXPORT QString ShowCommonWord(const QString& wordType);
