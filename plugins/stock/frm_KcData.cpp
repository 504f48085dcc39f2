/*
 * Edits one stock ledger row. The constructor lays out read-only labels for the goods number and
 * name, an editable batch combo and a quantity field. Load reads the row joined to its goods and
 * remembers the quantity it showed. Save checks the typed quantity, then passes the row id, the
 * remembered quantity, the new quantity and the batch to StockRowEdit::Edit. Load has to run
 * before the dialog is shown so that m_seen holds what the user saw. Save accepts the dialog and
 * sets m_saved only when the edit succeeds; otherwise it warns and leaves the dialog open.
 */
#include "frm_KcData.h"
#include "MessageService.h"
#include "SqlValue.h"
#include "StockRowEdit.h"
#include "VnDbAction.h"
#include "VnVclUnit.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Invx_KcGL {

namespace {
// Caption used by every warning box in this file.
const QString kTip = QStringLiteral("提示");
}

// Only builds and parents the widgets; the fields stay empty until Load is called.
TfrmKcData::TfrmKcData(TDBAction* db, qint64 rowId, QWidget* parent)
    : TVnForm(parent), m_db(db), m_rowId(rowId) {
    setWindowTitle(QStringLiteral("库存管理"));
    lbGoodsNo = new QLabel(this);
    lbGoodsNo->setObjectName("lbGoodsNo");
    lbGoodsName = new QLabel(this);
    lbGoodsName->setObjectName("lbGoodsName");
    PcW = new QComboBox(this);
    PcW->setObjectName("PcW");
    PcW->setEditable(true);
    PcW->setProperty("hint", QStringLiteral("批次"));
    KcNumW = new QLineEdit(this);
    KcNumW->setObjectName("KcNumW");
    btnSave = new QPushButton(QStringLiteral("保存"), this);
    btnSave->setObjectName("btnSave");
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName("btnCancel");
    // Save's bool result is ignored by the click connection. Cancel rejects the dialog, so Saved()
    // stays false.
    connect(btnSave, &QPushButton::clicked, this, &TfrmKcData::Save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("商品编号："), lbGoodsNo);
    fields->addRow(QStringLiteral("商品名称："), lbGoodsName);
    fields->addRow(QStringLiteral("批    次："), PcW);
    fields->addRow(QStringLiteral("库存数量："), KcNumW);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* box = new QVBoxLayout(this);
    box->addLayout(fields);
    box->addLayout(buttons);
}

bool TfrmKcData::Load() {
    const QString p = TDBAction::Prefix();
    TVnQuery q;
    // The left join keeps a row whose goods record is missing; its number and name labels then
    // stay empty. The row id is bound as a parameter.
    m_db->Query("select k.Pc,k.KcNum,g.GoodsNo,g.GoodsName from " + p + "Yw_KcData k left join " + p +
                    "Jb_Goods g on g.Goods_Id=k.GoodsId_Kc where k.KcData_Id=?",
                {m_rowId}, q);
    // No row means it was deleted after the list was read. The false result lets the caller skip
    // showing the form.
    if (q.IsEmpty()) {
        Msg::warn(QStringLiteral("对不起，该库存记录已被其他用户删除，请刷新！"), kTip);
        return false;
    }
    q.First();
    VnFunction::SetComboboxItems(this);
    lbGoodsNo->setText(q.FieldByName("GoodsNo").AsString());
    lbGoodsName->setText(q.FieldByName("GoodsName").AsString());
    PcW->setEditText(q.FieldByName("Pc").AsString());
    // m_seen keeps the quantity exactly as read, so Save can hand it to StockRowEdit for
    // comparison. The 'g', 15 format drops trailing zeros, so 10 shows as "10" and 2.5 as "2.5".
    m_seen = q.FieldByName("KcNum").AsFloat();
    KcNumW->setText(QString::number(m_seen, 'g', 15));
    return true;
}

bool TfrmKcData::Save() {
    // The text is trimmed, so "  " counts as empty. Each of the two failures gets its own message,
    // focus returns to the field, and nothing is written.
    const QString text = KcNumW->text().trimmed();
    if (text.isEmpty() || !SqlValue::IsNumber(text)) {
        Msg::warn(text.isEmpty() ? QStringLiteral("对不起，【数量】不能为空！")
                                 : QStringLiteral("对不起，【数量】为数值！"),
                  kTip);
        KcNumW->setFocus();
        return false;
    }
    // currentText of the editable combo includes a batch code the user typed in. Refusals such as
    // a changed row or a batch code already in the warehouse come back as done.message.
    const StockRowEdit::Outcome done =
        StockRowEdit::Edit(m_db, m_rowId, m_seen, text.toDouble(), PcW->currentText());
    if (!done.ok) {
        Msg::warn(done.message, kTip);
        return false;
    }
    // m_saved is set before accept(), so a caller reading Saved() after the dialog closes sees
    // true.
    m_saved = true;
    accept();
    return true;
}

} // namespace Invx_KcGL
