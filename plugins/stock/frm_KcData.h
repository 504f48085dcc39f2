#pragma once
#include "VnForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBAction;

namespace Invx_KcGL {

// The stock row form (库存管理): batch code and quantity of one ledger row.
// Saving applies only while the row still holds the quantity shown, since
// approvals may have moved stock since the form opened.
class TfrmKcData : public TVnForm {
    Q_OBJECT
public:
    TfrmKcData(TDBAction* db, qint64 rowId, QWidget* parent = nullptr);

    // Reads the row and its goods; false (with a message) when it is gone.
    bool Load();
    bool Saved() const { return m_saved; }
    double SeenQuantity() const { return m_seen; }

    QLabel* lbGoodsNo;
    QLabel* lbGoodsName;
    QComboBox* PcW;
    QLineEdit* KcNumW;
    QPushButton* btnSave;
    QPushButton* btnCancel;

public slots:
    bool Save();

private:
    TDBAction* m_db;
    qint64 m_rowId;
    double m_seen = 0;
    bool m_saved = false;
};

} // namespace Invx_KcGL
