/*
 * Builds the warehouse transfer form. The constructor takes the head widgets by name, hides the
 * key and flag edits, lays out the issuing and receiving warehouse lists and ties each list to its
 * hidden key edit. DocumentShown then marks the document id and both warehouse columns as required
 * numbers. It also fills both lists and, for new documents only, stamps today's date and the
 * current user.
 */
#include "frm_MoveMain.h"
#include "DocumentForms.h"
#include "VnDateEdit.h"
#include <QComboBox>
#include <QLineEdit>

namespace Invx_YwGL {

namespace {

// Transfer lines carry no price field; only the batch, quantity and remark can be edited.
TDocumentEntryForm::TLineSpec transferLines() {
    TDocumentEntryForm::TLineSpec spec;
    spec.table = QStringLiteral("Yw_DbDetail");
    spec.idField = QStringLiteral("DbDetail_Id");
    spec.linkField = QStringLiteral("DbMainId_Detail");
    spec.goodsField = QStringLiteral("GoodsId_Db");
    spec.qtyField = QStringLiteral("DbNum");
    spec.shown = QStringList{"GoodsName", "GoodsNo", "Unit", "Depart"};
    spec.editable = QStringList{"GoodsPc_Db", "DbNum", "ReMark_DbDetail"};
    spec.layoutHint = QStringLiteral("调拨单明细资料");
    spec.stateField = QStringLiteral("DbState");
    return spec;
}

const bool registered = RegisterDocumentForm(QStringLiteral("调拨管理"), [] { return new TfrmMoveMain; });

} // namespace

TfrmMoveMain::TfrmMoveMain(QWidget* parent) : TDocumentEntryForm(transferLines(), parent) {
    setWindowTitle(QStringLiteral("调拨管理"));
    DbMain_IDW = named<QLineEdit>("DbMain_IDW");
    Db_AutoNoW = named<QLineEdit>("Db_AutoNoW");
    Db_AutoNoW->setReadOnly(true);
    Db_DateW = named<TVnDateEdit>("Db_DateW");
    OperationW = named<QLineEdit>("OperationW");
    OperationW->setReadOnly(true);
    Remark_DbW = named<QLineEdit>("Remark_DbW");
    cmbPosinameOutW = named<QComboBox>("cmbPosinameOutW");
    cmbPosinameInW = named<QComboBox>("cmbPosinameInW");
    PosiId_OutW = named<QLineEdit>("PosiId_OutW");
    PosiId_InW = named<QLineEdit>("PosiId_InW");
    DbStateW = named<QLineEdit>("DbStateW");
    // New transfers start in state 0 with Yw_Type 0.
    DbStateW->setText(QStringLiteral("0"));
    Yw_TypeW = named<QLineEdit>("Yw_TypeW");
    Yw_TypeW->setText(QStringLiteral("0"));
    for (QWidget* hidden : {DbMain_IDW, PosiId_OutW, PosiId_InW, DbStateW, Yw_TypeW})
        hidden->hide();
    addHeadRow(0, 0, QStringLiteral("业务单号："), Db_AutoNoW);
    addHeadRow(0, 1, QStringLiteral("经办日期："), Db_DateW);
    addHeadRow(1, 0, QStringLiteral("调出仓库："), cmbPosinameOutW);
    addHeadRow(1, 1, QStringLiteral("调入仓库："), cmbPosinameInW);
    addHeadRow(2, 0, QStringLiteral("经办人："), OperationW);
    addHeadRow(2, 1, QStringLiteral("附加说明："), Remark_DbW);
    bindKeyEdit(cmbPosinameOutW, PosiId_OutW);
    bindKeyEdit(cmbPosinameInW, PosiId_InW);
}

void TfrmMoveMain::DocumentShown() {
    // Captions are UTF-8 literals, so they are read with fromUtf8, while the column names are
    // plain ASCII. A column the generator lacks is skipped.
    const struct {
        const char* column;
        const char* caption;
    } required[] = {{"DbMain_ID", "ID"}, {"PosiId_In", "调入仓库"}, {"PosiId_Out", "调出仓库"}};
    for (const auto& r : required)
        if (TSQLColumnItem* c = FSQLGenerator->ColumnByName(QString::fromLatin1(r.column))) {
            c->AllowNull = false;
            c->DataType = dtNumber;
            c->Msg = QString::fromUtf8(r.caption);
        }
    fillWarehouses(cmbPosinameOutW);
    fillWarehouses(cmbPosinameInW);
    // Shows the warehouses whose keys the hidden edits already hold.
    selectByKey(cmbPosinameOutW, PosiId_OutW->text());
    selectByKey(cmbPosinameInW, PosiId_InW->text());
    // Unlike the stock-in form, a new transfer gets no default warehouse, so the user picks both.
    if (FAction == faEdit)
        return;
    Db_DateW->SetDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    OperationW->setText(currentUserName());
}

} // namespace Invx_YwGL
