#pragma once
#include "VnForm.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace Invx_YwGL {

// 销售单批次信息管理: which stock batches the lines of a sales document take
// (its allocation rows). Editable while the document awaits approval.
class TfrmSaMain_Pc : public TVnForm {
    Q_OBJECT
public:
    // Columns of Rows.
    enum Column { ColGoodsNo, ColGoodsName, ColGoodsNameE, ColPc, ColNum, ColumnCount };

    explicit TfrmSaMain_Pc(QWidget* parent = nullptr);

    // Reads head and allocation rows; false with a message when the
    // document cannot be read.
    bool LoadDocument(const QString& mainId);
    // Batch check, then quantity check; writes the rows in one transaction
    // and closes only when both pass.
    bool Ac_SaveExecute();
    // Allocates an empty document from stock.
    bool AutoGetExecute();
    // Splits the current row: a copy with a new key (then edit both).
    bool CopyAddExecute();
    bool DeleteRowExecute();
    bool Approved() const { return FApproved; }
    QString TotalText() const;

    QLabel* lbHead;
    QTableView* DbgDetail;
    QStandardItemModel* Rows;
    QLabel* lbTotal;
    QPushButton* btAuto;
    QPushButton* btSave;
    QPushButton* btClose;

private:
    void reload();
    void updateTotal();
    qint64 rowKey(int row) const;
    bool checkBatches(QList<qint64>* ledgerIds);
    bool checkQuantities();

    QString FMainId;
    qint64 FPosiId = 0;
    bool FApproved = false;
};

// Shows the batch information of the sales document modally.
void ShowSaPcData(const QString& sMainId);

} // namespace Invx_YwGL
