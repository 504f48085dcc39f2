/*
 * Builds the stock-in entry form used for supplier purchases and, through the protected
 * constructor, for production receipts. The constructor fetches the head widgets by object name
 * and lays them out. The supplier widgets exist only in the purchase variant, so later code tests
 * ClientNameW before using them. DocumentShown runs once the document is loaded: it makes the
 * warehouse column required, fills the choice lists and, for a new document only, sets the date,
 * the operator, the default warehouse and the purchase kind. FetchShortage and the supplier lookup
 * fill lines or the supplier from the database.
 */
#include "frm_InMain_Yl.h"
#include "ADOCachedControl.h"
#include "DocumentForms.h"
#include "Operation.h"
#include "SqlValue.h"
#include "VnDateEdit.h"
#include "VnDbAction.h"
#include "VnGridQuery.h"
#include "VnSoft.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace Invx_YwGL {

namespace {

// Describes the Yw_InDetail lines to the base form. The production variant shows no unit columns,
// and InFlag is named as the line state field.
TDocumentEntryForm::TLineSpec stockInLines(bool production) {
    TDocumentEntryForm::TLineSpec spec;
    spec.table = QStringLiteral("Yw_InDetail");
    spec.idField = QStringLiteral("InDetail_Id");
    spec.linkField = QStringLiteral("InMain_Id");
    spec.goodsField = QStringLiteral("GoodsId_In");
    spec.qtyField = QStringLiteral("InNum");
    spec.priceField = QStringLiteral("In_Price");
    spec.shown = production ? QStringList{"GoodsName", "GoodsName_E", "GoodsNo"}
                            : QStringList{"GoodsName", "GoodsName_E", "GoodsNo", "Unit", "Unit2Num"};
    spec.editable = QStringList{"InPc", "Yx_date", "InNum", "In_Price", "Posi", "ReMark"};
    spec.layoutHint = QStringLiteral("进货单明细资料");
    spec.stateField = QStringLiteral("InFlag");
    return spec;
}

// The results are combined with &&, so the agency-goods registration runs only when the first call
// returns true. Both modules share one class, and DocumentShown tells them apart by ModuleCaption.
const bool registered =
    RegisterDocumentForm(QStringLiteral("原料进货管理"), [] { return new TfrmInMain_Yl; }) &&
    RegisterDocumentForm(QStringLiteral("代理产品进货管理"), [] { return new TfrmInMain_Yl; });

} // namespace

TfrmInMain_Yl::TfrmInMain_Yl(bool production, QWidget* parent)
    : TDocumentEntryForm(stockInLines(production), parent), FProduction(production) {
    setWindowTitle(production ? QStringLiteral("生产入库管理") : QStringLiteral("进货管理"));
    gbDetail->setTitle(QStringLiteral("明细列表【数量及单价不能为空】"));
    InHead_IDW = named<QLineEdit>("InHead_IDW");
    InHead_IDW->hide();
    In_AutoNumW = named<QLineEdit>("In_AutoNumW");
    In_AutoNumW->setReadOnly(true);
    In_DateW = named<TVnDateEdit>("In_DateW");
    OperationW = named<QLineEdit>("OperationW");
    OperationW->setReadOnly(true);
    Bz_InHeadW = named<QLineEdit>("Bz_InHeadW");
    cmbPosinameW = named<QComboBox>("cmbPosinameW");
    PosiId_InW = named<QLineEdit>("PosiId_InW");
    InFlagW = named<QLineEdit>("InFlagW");
    // New documents start with the state flag at 0.
    InFlagW->setText(QStringLiteral("0"));
    Yw_TypeW = named<QLineEdit>("Yw_TypeW");
    // Production receipts are Yw_Type 1. Purchases start at 0, and DocumentShown switches
    // agency-goods purchases to 2.
    Yw_TypeW->setText(production ? QStringLiteral("1") : QStringLiteral("0"));
    ClientIdW = named<QLineEdit>("ClientIdW");
    for (QWidget* hidden : {PosiId_InW, InFlagW, Yw_TypeW, ClientIdW})
        hidden->hide();

    addHeadRow(0, 0, QStringLiteral("业务单号："), In_AutoNumW);
    addHeadRow(0, 1, QStringLiteral("经办日期："), In_DateW);
    addHeadRow(1, 0, QStringLiteral("入库仓库："), cmbPosinameW);
    addHeadRow(1, 1, QStringLiteral("经办人："), OperationW);
    if (production) {
        // Production receipts have no supplier, so the client key is fixed at -1 and the head ends
        // after row 2 with only the remark.
        ClientIdW->setText(QStringLiteral("-1"));
        addHeadRow(2, 0, QStringLiteral("附加说明："), Bz_InHeadW);
    } else {
        ClientNameW = named<QComboBox>("ClientNameW");
        btnSerClient = named<QPushButton>("btnSerClient");
        btnSerClient->setText(QStringLiteral("查"));
        edTelNo = named<QLineEdit>("edTelNo");
        edTelNo->setReadOnly(true);
        PayTypeW = named<QComboBox>("PayTypeW");
        PayTypeW->setEditable(true);
        PayTypeW->setProperty("hint", QStringLiteral("支付方式"));
        FpNoW = named<QLineEdit>("FpNoW");
        auto* supplier = new QWidget(this);
        auto* row = new QHBoxLayout(supplier);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(ClientNameW, 1);
        row->addWidget(btnSerClient);
        addHeadRow(2, 0, QStringLiteral("供应商名称："), supplier);
        addHeadRow(2, 1, QStringLiteral("联系电话："), edTelNo);
        addHeadRow(3, 0, QStringLiteral("支付方式："), PayTypeW);
        addHeadRow(3, 1, QStringLiteral("发票编号："), FpNoW);
        addHeadRow(4, 0, QStringLiteral("附加说明："), Bz_InHeadW);
        // activated fires only on a user choice. The item's data is passed to ChooseSupplier as
        // the supplier id.
        connect(ClientNameW, &QComboBox::activated, this,
                [this](int index) { ChooseSupplier(ClientNameW->itemData(index).toString()); });
        connect(btnSerClient, &QPushButton::clicked, this, &TfrmInMain_Yl::findSupplier);
    }
    bindKeyEdit(cmbPosinameW, PosiId_InW);
}

void TfrmInMain_Yl::DocumentShown() {
    // Makes the warehouse column required and numeric, with the caption used in its messages.
    // Nothing changes if the generator has no such column.
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName("PosiId_In")) {
        c->AllowNull = false;
        c->DataType = dtNumber;
        c->Msg = QStringLiteral("入库仓库");
    }
    fillWarehouses(cmbPosinameW);
    selectByKey(cmbPosinameW, PosiId_InW->text());
    // Only the purchase variant has a supplier list. When editing, the stored client id selects
    // the supplier again and refills the phone.
    if (ClientNameW) {
        fillSuppliers(ClientNameW);
        if (FAction == faEdit)
            ChooseSupplier(ClientIdW->text());
    }
    // Edited documents keep their stored date, operator, warehouse and type; the rest runs for new
    // documents only.
    if (FAction == faEdit)
        return;
    In_DateW->SetDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    OperationW->setText(currentUserName());
    // Chooses the first warehouse by default, or none (-1) when the list is empty.
    chooseKey(cmbPosinameW, PosiId_InW, cmbPosinameW->count() > 0 ? 0 : -1);
    if (!FProduction) {
        // The agency-goods module gets Yw_Type 2 and the raw-material module gets 0. The shortage
        // button is offered to purchases only.
        Yw_TypeW->setText(ModuleCaption() == QStringLiteral("代理产品进货管理") ? QStringLiteral("2")
                                                                                : QStringLiteral("0"));
        btnShortage->show();
    }
}

// Looks up the trimmed id, converted to a number, among suppliers (ClientType 1). When no row
// matches, the head is left unchanged. Otherwise the key, phone and list selection all follow the
// stored row.
void TfrmInMain_Yl::ChooseSupplier(const QString& clientId) {
    if (!ClientNameW)
        return;
    TVnQuery q;
    CurDBAction->Query("select Client_Id, TelNo from " + TDBAction::Prefix() +
                           "Jb_Client where ClientType=1 and Client_Id=?",
                       {clientId.trimmed().toLongLong()}, q);
    if (q.IsEmpty())
        return;
    ClientIdW->setText(q.FieldByName("Client_Id").AsString());
    edTelNo->setText(q.FieldByName("TelNo").AsString());
    selectByKey(ClientNameW, ClientIdW->text());
}

void TfrmInMain_Yl::findSupplier() {
    // Without the software object or its operation service, no lookup dialog can be shown, so the
    // button does nothing.
    if (!CurSoft || !CurSoft->Operation())
        return;
    TVnGridQuery chosen;
    // Only when ExectSerGen returns true is the Client_Id of the chosen row applied.
    if (CurSoft->Operation()->ExectSerGen(&chosen, QStringLiteral("供应商信息"), QStringLiteral("Client_Id"),
                                          "select * from " + TDBAction::Prefix() +
                                              "Jb_Client where ClientType=1 order by Client_Id"))
        ChooseSupplier(chosen.FieldByName("Client_Id").AsString());
}

// Compares each GoodsType 2 item's minimum (Bot_Num) with its stock summed over all Yw_KcData
// rows. Example: minimum 50 with stock 30 and 5 in two warehouses gives one line of 15 at
// LastIn_Price. Goods with no stock row at all are dropped by the inner join.
void TfrmInMain_Yl::FetchShortage() {
    TVnQuery q;
    const QString p = TDBAction::Prefix();
    CurDBAction->Query("select a.Goods_Id, a.LastIn_Price, a.Bot_Num-b.KcNum_Now as QhNum from " + p +
                           "Jb_Goods a, (select GoodsId_Kc, sum(KcNum) as KcNum_Now from " + p +
                           "Yw_KcData group by GoodsId_Kc) b where a.Goods_Id=b.GoodsId_Kc and "
                           "a.Bot_Num>b.KcNum_Now and a.GoodsType=2 order by a.Goods_Id",
                       {}, q);
    for (q.First(); !q.Eof(); q.Next())
        appendLine({{"GoodsId_In", q.FieldByName("Goods_Id").Value()},
                    {"InNum", SqlValue::Number(q.FieldByName("QhNum").AsFloat())},
                    {"In_Price", SqlValue::Number(q.FieldByName("LastIn_Price").AsFloat())}});
}

} // namespace Invx_YwGL
