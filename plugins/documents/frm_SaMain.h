#pragma once
#include "ADOCachedControl.h"
#include "GridLayout.h"
#include "VnEntityManager.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TVnDateEdit;

namespace Invx_YwGL {

class TApprovalStamp;

// The sales lines in the grid: the columns of the layout "销售单明细资料"
// (titles, formats, footer sums); quantity, prices, discount, batch and
// remark are edited in place unless the form is read-only.
class TSaLinesModel : public TCachedLinesModel {
    Q_OBJECT
public:
    TSaLinesModel(TADOCachedControl* lines, const TGridLayout& layout, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    QString Field(int column) const;
    int ColumnOf(const QString& field) const;
    // Sum of a column shown with a footer sum; null when there is none.
    QVariant FooterSum(const QString& field) const;
    // Lines added or removed.
    void Reset();
    // Values of one line changed.
    void RowChanged(int row);

signals:
    // A line value was edited (the form recalculates the line and the totals).
    void LineEdited(int row);

private:
    TADOCachedControl* m_lines;
    QList<TGridColumn> m_columns;
    bool m_readOnly = false;
};

// 销售管理: the sales document (head, lines) with save, save-and-approve,
// and the amounts receivable and to collect.
class TfrmSaMain : public TEntityManagerForm {
    Q_OBJECT
public:
    explicit TfrmSaMain(QWidget* parent = nullptr);

    // Appends a line for a goods as the goods selection does for each goods
    // picked (quantity-band price, else the last sales price).
    void AppendGoodsLine(qint64 goodsId, const QString& batch, double quantity);
    // Recalculates goods texts, line amount and volume of a line, then the totals.
    void CalcLine(int row);
    void CalcTotals();
    // Checks, asks, saves (head, lines, invoice number, allocation, and
    // approval when 保存同时审核 is ticked) in one transaction; true when saved.
    bool Ac_SaveExecute();
    bool IsReadOnly() const { return FReadOnly; }
    // The amount to collect in capitals (元角分).
    QString CapitalText() const;

    QLineEdit* SaHead_IdW;
    QLineEdit* Sa_AutoNumW;
    TVnDateEdit* Sa_DateW;
    QLineEdit* OperationW;
    QComboBox* ClientNameW;
    QLineEdit* ClientIdW;
    QComboBox* PayTypeW;
    QLineEdit* edTelNo;
    QLineEdit* FpNoW;
    QLineEdit* Bz_SaHeadW;
    TVnDateEdit* Send_DateW;
    QComboBox* cmbPosinameW;
    QLineEdit* PosiId_SaW;
    QComboBox* Currency_CodeW;
    QLineEdit* Exchange_RateW;
    QComboBox* PayDate_NumW;
    QLineEdit* DisCountW;
    QLineEdit* SaFlagW;
    QLineEdit* Yw_TypeW;
    QCheckBox* cbSh;
    QLineEdit* edYsJe;
    QLineEdit* edSsJe;
    QLabel* lbCapital;
    // The footer sums of the line grid (columns the layout sums).
    QLabel* lbFooter;
    TApprovalStamp* imgSh;
    QTableView* DbgDetail;
    TADOCachedControl* AcDetail;
    TSaLinesModel* LinesModel = nullptr;
    QPushButton* btSelect;
    QPushButton* btDelLine;
    QPushButton* btSave;
    QPushButton* btCancel;

protected:
    void FormShown() override;

private:
    void fillChoices();
    void chooseClient(int index);
    void chooseWarehouse(int index);
    void selectByKey(QComboBox* combo, const QString& key);
    void selectGoods();
    void deleteLine();
    void setReadOnly(bool readOnly);

    TGridLayout FLinesLayout;
    bool FReadOnly = false;
};

} // namespace Invx_YwGL
