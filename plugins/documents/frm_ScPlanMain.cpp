/*
 * The production-plan entry form, built on TDocumentEntryForm and registered under "生产计划管理" when
 * this file's statics are initialised. planLines tells the base form which detail table, key,
 * link, goods and quantity fields to use, and which columns are shown or editable. The constructor
 * wraps named head widgets into head rows. DocumentShown sets defaults for new documents, and
 * FetchShortage appends one line per goods that is short of stock.
 */
#include "frm_ScPlanMain.h"
#include "DocumentForms.h"
#include "SqlValue.h"
#include "VnDateEdit.h"
#include "VnDbAction.h"
#include <QLineEdit>
#include <QPushButton>

namespace Invx_YwGL {

namespace {

TDocumentEntryForm::TLineSpec planLines() {
    TDocumentEntryForm::TLineSpec spec;
    spec.table = QStringLiteral("Yw_ScPlanDetail");
    spec.idField = QStringLiteral("ScDetail_Id");
    spec.linkField = QStringLiteral("ScMain_Id");
    spec.goodsField = QStringLiteral("GoodsId_Sc");
    spec.qtyField = QStringLiteral("ScNum");
    spec.shown = QStringList{"GoodsNo", "GoodsName", "GoodsName_E"};
    spec.editable = QStringList{"ScPc", "ScNum", "ReMark"};
    spec.layoutHint = QStringLiteral("生产计划单明细资料");
    return spec;
}

// Registers the factory as a side effect of initialising this constant. The form is created only
// when the registry calls the lambda.
const bool registered =
    RegisterDocumentForm(QStringLiteral("生产计划管理"), [] { return new TfrmScPlanMain; });

} // namespace

TfrmScPlanMain::TfrmScPlanMain(QWidget* parent) : TDocumentEntryForm(planLines(), parent) {
    setWindowTitle(QStringLiteral("生产计划管理"));
    ScHead_IDW = named<QLineEdit>("ScHead_IDW");
    // The id and flag editors stay hidden but are still bound by name. The flag starts at "0".
    ScHead_IDW->hide();
    Sc_AutoNumW = named<QLineEdit>("Sc_AutoNumW");
    Sc_AutoNumW->setReadOnly(true);
    Sc_DateW = named<TVnDateEdit>("Sc_DateW");
    OperationW = named<QLineEdit>("OperationW");
    OperationW->setReadOnly(true);
    Bz_ScHeadW = named<QLineEdit>("Bz_ScHeadW");
    ScFlagW = named<QLineEdit>("ScFlagW");
    ScFlagW->setText(QStringLiteral("0"));
    ScFlagW->hide();
    addHeadRow(0, 0, QStringLiteral("业务单号："), Sc_AutoNumW);
    addHeadRow(0, 1, QStringLiteral("经办日期："), Sc_DateW);
    addHeadRow(1, 0, QStringLiteral("经办人："), OperationW);
    addHeadRow(1, 1, QStringLiteral("附加说明："), Bz_ScHeadW);
    btnShortage->show();
}

void TfrmScPlanMain::DocumentShown() {
    // Editing keeps the loaded date and operator. Any other action stamps today at midnight and
    // the current user.
    if (FAction == faEdit)
        return;
    Sc_DateW->SetDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    OperationW->setText(currentUserName());
}

void TfrmScPlanMain::FetchShortage() {
    TVnQuery q;
    const QString p = TDBAction::Prefix();
    // Goods of GoodsType 1 whose Bot_Num exceeds their total stock. The inner join skips goods
    // with no Yw_KcData rows. For example, Bot_Num 10, stock 4 and Unit2_Num 12 give a QhNum of
    // (10 − 4) × 12 = 72.
    CurDBAction->Query("select a.Goods_Id, (a.Bot_Num-b.KcNum_Now)*a.Unit2_Num as QhNum from " + p +
                           "Jb_Goods a, (select GoodsId_Kc, sum(KcNum) as KcNum_Now from " + p +
                           "Yw_KcData group by GoodsId_Kc) b where a.Goods_Id=b.GoodsId_Kc and "
                           "a.Bot_Num>b.KcNum_Now and a.GoodsType=1 order by a.Goods_Id",
                       {}, q);
    for (q.First(); !q.Eof(); q.Next())
        appendLine({{"GoodsId_Sc", q.FieldByName("Goods_Id").Value()},
                    {"ScNum", SqlValue::Number(q.FieldByName("QhNum").AsFloat())}});
}

} // namespace Invx_YwGL
