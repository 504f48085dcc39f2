#pragma once
#include "SearchStatement.h"
#include "VnDbExport.h"
#include "VnForm.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;

// "多重查询": up to five conditions on a module's search fields, joined with
// "同时" (and) or "或者" (or), giving one complete SELECT.
class VNDB_EXPORT TfrmVnMSearch : public TVnForm {
    Q_OBJECT
public:
    // One condition row; andor is null for the first row.
    struct TRow {
        QComboBox* andor = nullptr;
        QComboBox* cdition = nullptr;
        QComboBox* EXp = nullptr;
        QComboBox* input = nullptr;
        QWidget* pnD = nullptr;
        QDateTimeEdit* dtpB = nullptr;
        QDateTimeEdit* dtpE = nullptr;
        QCheckBox* cb = nullptr;
    };
    static constexpr int RowCount = 5;

    explicit TfrmVnMSearch(const QString& tableKey, QWidget* parent = nullptr,
                           const QString& iniFile = QString());

    QLabel* lbTips;
    QComboBox* JSK; // hidden: the field-list section
    QCheckBox* cbMh;
    QPushButton* SpeedButton1; // "确定"
    QPushButton* BitBtn2;      // "取消"

    // Row n = 1 … 5.
    const TRow& Row(int n) const { return m_rows[n - 1]; }
    // The statement; empty until "确定" succeeded.
    QString Result() const { return m_result; }

    // One condition ("模糊" as cbMh says); empty when there is none or the
    // value is refused.
    QString GetCdt_Sql(const QString& type, const QString& op, const QString& column,
                       const QString& value) const;

public slots:
    void OkClick();
    void CancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildRow(int n, QWidget* parent, class QGridLayout* grid);
    void load();
    void prepareRow(int n);
    TSearchDefinition definition() const;

    QString m_iniFile;
    TRow m_rows[RowCount];
    QString m_result;
    bool m_loaded = false;
};

// Shows the multi-condition search for a table key; the statement, or empty
// when the user cancels or closes the dialog.
VNDB_EXPORT QString MSearch(const QString& tableKey, const QString& iniFile = QString());
