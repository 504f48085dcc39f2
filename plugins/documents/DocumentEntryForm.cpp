/*
 * Base entry form for a document made of a head and lines, all driven by a TLineSpec. The
 * constructor lays out a head grid that subclasses fill with addHeadRow, a lines grid over a
 * cached line set, line buttons and save and cancel buttons. When the form is shown, it opens the
 * lines of the document key, runs the subclass's DocumentShown and locks the form if the document
 * is approved or read-only. Line changes trigger recalcLines, which fills display columns from
 * cached goods rows. Save checks the head, lines and approval right, then hands
 * CompleteDocumentSave to Submit through AfterHead.
 */
#include "DocumentEntryForm.h"
#include "ADOCachedControl.h"
#include "ApprovalStamp.h"
#include "DocumentForms.h"
#include "DocumentSave.h"
#include "InvxAppUi.h"
#include "LinesGrid.h"
#include "MessageService.h"
#include "Operation.h"
#include "SqlValue.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace Invx_YwGL {

TDocumentEntryForm::TDocumentEntryForm(const TLineSpec& spec, QWidget* parent)
    : TEntityManagerForm(parent), FSpec(spec) {
    resize(900, 600);
    // Lines and AcDetail name the same cached line set.
    AcDetail = new TADOCachedControl(this);
    Lines = AcDetail;
    // The grid is built over the line set and moved into the detail group box below.
    DbgDetail = new TLinesGrid(AcDetail);
    DbgDetail->setObjectName(QStringLiteral("DbgDetail"));
    imgSh = new TApprovalStamp(this);
    btnFind = new QPushButton(QStringLiteral("查找资料库"), this);
    btnDelLine = new QPushButton(QStringLiteral("删除"), this);
    btnFormat = new QPushButton(QStringLiteral("格式设置"), this);
    btnShortage = new QPushButton(QStringLiteral("获取缺货资料"), this);
    // Hidden until a subclass shows it.
    btnShortage->hide();
    cbSh = new QCheckBox(QStringLiteral("保存同时审核"), this);
    // FormShown shows it only when adding a document whose spec has a state field.
    cbSh->hide();
    btnSave = new QPushButton(QStringLiteral("保存"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);

    auto* head = new QWidget(this);
    HeadGrid = new QGridLayout(head);
    HeadGrid->addWidget(imgSh, 0, 4, 3, 1, Qt::AlignRight | Qt::AlignTop);
    gbDetail = new QGroupBox(QStringLiteral("明细列表"), this);
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(btnFind);
    lineButtons->addWidget(btnDelLine);
    lineButtons->addWidget(btnShortage);
    lineButtons->addWidget(btnFormat);
    lineButtons->addStretch();
    auto* detail = new QVBoxLayout(gbDetail);
    DbgDetail->setParent(gbDetail);
    detail->addLayout(lineButtons);
    detail->addWidget(DbgDetail, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbSh);
    bottom->addStretch();
    bottom->addWidget(btnSave);
    bottom->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(head);
    main->addWidget(gbDetail, 1);
    main->addLayout(bottom);

    connect(btnFind, &QPushButton::clicked, this, &TDocumentEntryForm::findGoods);
    connect(btnDelLine, &QPushButton::clicked, this, &TDocumentEntryForm::deleteLine);
    connect(btnShortage, &QPushButton::clicked, this, &TDocumentEntryForm::FetchShortage);
    connect(btnFormat, &QPushButton::clicked, DbgDetail, &TLinesGrid::ShowColumnEditor);
    // The dialog closes only when Save succeeds; a refused save leaves it open with the entries
    // kept.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &TDocumentEntryForm::cancel);
    // Any change of the lines recomputes their display columns.
    connect(AcDetail, &TADOCachedControl::LinesChanged, this, &TDocumentEntryForm::recalcLines);
}

// A trimmed, non-empty manager Parameter wins; a missing manager or a Parameter of only blanks
// falls back to the window title.
QString TDocumentEntryForm::ModuleCaption() const {
    const QString parameter = FEntityManager ? FEntityManager->Parameter.trimmed() : QString();
    return parameter.isEmpty() ? windowTitle() : parameter;
}

// Head column c puts the right-aligned label in grid column 2c and the control in 2c+1, so column
// 1 uses grid columns 2 and 3.
void TDocumentEntryForm::addHeadRow(int row, int column, const QString& caption, QWidget* control) {
    HeadGrid->addWidget(new QLabel(caption, this), row, column * 2, Qt::AlignRight);
    HeadGrid->addWidget(control, row, column * 2 + 1);
}

// The lines are opened before DocumentShown runs, and the approval state is read after it. When
// the document is approved or read-only, no line column is editable.
void TDocumentEntryForm::FormShown() {
    DbgDetail->LoadLayout(FSpec.layoutHint);
    openLines();
    DocumentShown();
    if (FAction != faEdit && !FSpec.stateField.isEmpty())
        cbSh->show();
    showApprovedState();
    DbgDetail->LinesModel()->SetEditableFields(FApproved || OpensReadOnly(this) ? QStringList()
                                                                                : FSpec.editable);
}

// The line query carries the calculated fields as empty columns; they are
// kept in memory beside the lines and never written.
void TDocumentEntryForm::openLines() {
    // With shown {"GoodsName"} and a price field, this builds "select d.*,'' as GoodsName,0 as
    // TPrice from <prefix><table> d where d.<link>=?". The key is bound as a 64-bit integer.
    QStringList extra;
    for (const QString& field : FSpec.shown)
        extra << QStringLiteral("'' as ") + field;
    if (!FSpec.priceField.isEmpty())
        extra << QStringLiteral("0 as TPrice");
    const QString sql = "select d.*" + (extra.isEmpty() ? QString() : "," + extra.join(',')) + " from " +
                        TDBAction::Prefix() + FSpec.table + " d where d." + FSpec.linkField + "=?";
    const QString key = FEntityManager->KeyValue;
    AcDetail->InitData(key, FSpec.table, sql, FSpec.idField, {key.toLongLong()});
}

// Goods rows are cached per id with lower-cased field names. An id with no goods row is cached as
// an empty map, so it is queried only once.
QVariantMap TDocumentEntryForm::goodsRow(qint64 goodsId) {
    auto it = FGoods.find(goodsId);
    if (it != FGoods.end())
        return *it;
    TVnQuery q;
    CurDBAction->Query("select * from " + TDBAction::Prefix() + "Jb_Goods where Goods_Id=?", {goodsId}, q);
    QVariantMap row;
    if (!q.IsEmpty())
        for (const QString& field : q.FieldNames())
            row.insert(field.toLower(), q.FieldByName(field).Value());
    FGoods.insert(goodsId, row);
    return row;
}

// Names beside each line, the amount and the quantity in the second unit
// ("48瓶": quantity × Unit2_Num, then the unit's name).
void TDocumentEntryForm::recalcLines() {
    // If SetValue raises LinesChanged again, the flag makes the nested call return instead of
    // recursing.
    if (FRecalculating)
        return;
    FRecalculating = true;
    const int goodsColumn = AcDetail->FieldIndex(FSpec.goodsField);
    const int qtyColumn = AcDetail->FieldIndex(FSpec.qtyField);
    const int priceColumn = AcDetail->FieldIndex(FSpec.priceField);
    const int amountColumn = AcDetail->FieldIndex(QStringLiteral("TPrice"));
    // Writes only when the text differs, and skips columns missing from the query (index −1).
    auto setIfChanged = [this](int row, int column, const QVariant& value) {
        if (column >= 0 && AcDetail->Value(row, column).toString() != value.toString())
            AcDetail->SetValue(row, column, value);
    };
    for (int row = 0; row < AcDetail->RecordCount(); ++row) {
        const QVariant goodsId = AcDetail->Value(row, goodsColumn);
        // A line without goods gets an empty map, so its shown fields are cleared.
        const QVariantMap goods = goodsId.isNull() ? QVariantMap() : goodsRow(goodsId.toLongLong());
        const double qty = AcDetail->Value(row, qtyColumn).toDouble();
        for (const QString& field : FSpec.shown) {
            const int column = AcDetail->FieldIndex(field);
            if (field == QLatin1String("Unit2Num")) {
                // unit2_num 12 and quantity 4 give 48, shown followed by the second unit's name,
                // e.g. "48瓶"; a line without goods shows nothing.
                const double secondUnits = goods.value("unit2_num").toDouble() * qty;
                setIfChanged(row, column,
                             goods.isEmpty()
                                 ? QString()
                                 : SqlValue::Number(secondUnits) + goods.value("unit2").toString());
            } else {
                setIfChanged(row, column, goods.value(field.toLower()).toString());
            }
        }
        // The amount is price × quantity, e.g. 2.5 × 4 gives 10, passed through SqlValue::Number
        // and back to a number. It is only written when both the price column and TPrice exist.
        if (priceColumn >= 0 && amountColumn >= 0)
            setIfChanged(row, amountColumn,
                         SqlValue::Number(AcDetail->Value(row, priceColumn).toDouble() * qty).toDouble());
    }
    FRecalculating = false;
}

void TDocumentEntryForm::findGoods() {
    // The goods search adds to this document's lines under the module caption.
    ShowJxcSerGen_Mui(AcDetail, FEntityManager->KeyValue, ModuleCaption());
}

void TDocumentEntryForm::deleteLine() {
    // Nothing happens without a valid current row or if the user declines the question.
    const int row = DbgDetail->currentIndex().row();
    if (row < 0 || row >= AcDetail->RecordCount())
        return;
    if (!Msg::ask(QStringLiteral("您是否确定删除？")))
        return;
    // Delete acts on the current record, so the chosen row is made current first.
    AcDetail->SetRecNo(row);
    AcDetail->Delete();
}

void TDocumentEntryForm::appendLine(const QVariantMap& values) {
    // The link field is set first, so an entry for it in values would overwrite the document key.
    AcDetail->Append();
    AcDetail->SetFieldValue(FSpec.linkField, FEntityManager->KeyValue);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        AcDetail->SetFieldValue(it.key(), it.value());
}

void TDocumentEntryForm::cancel() {
    // Unsaved line changes are dropped before the form closes.
    AcDetail->CancelUpdates();
    CloseForm();
}

void TDocumentEntryForm::showApprovedState() {
    FApproved = false;
    // Only an existing document can be approved: its stored state field, read with an upper-cased
    // name and trimmed, must equal "1".
    if (!FSpec.stateField.isEmpty() && FAction == faEdit)
        FApproved = FOriginal.value(FSpec.stateField.toUpper()).toString().trimmed() == QLatin1String("1");
    imgSh->setVisible(FApproved);
    // Approved, or opened for a user without the module's edit right.
    const bool locked = FApproved || OpensReadOnly(this);
    for (QWidget* w : {static_cast<QWidget*>(btnSave), static_cast<QWidget*>(btnFind),
                       static_cast<QWidget*>(btnDelLine), static_cast<QWidget*>(btnShortage)})
        w->setEnabled(!locked);
    // Locking disables every bound head control, but unlocking does not enable them again.
    for (const TSQLColumnItem& c : FSQLGenerator->Columns)
        if (c.Control && locked)
            c.Control->setEnabled(false);
}

bool TDocumentEntryForm::Save() {
    // A locked form refuses silently; the buttons were already disabled.
    if (FApproved || OpensReadOnly(this))
        return false;
    if (!FSQLGenerator->CheckValue() || !CheckHead())
        return false;
    const QString caption = ModuleCaption();
    const QString problem = DocumentLinesProblem(caption, *AcDetail);
    if (!problem.isEmpty()) {
        Msg::warn(problem);
        return false;
    }
    const bool isNew = FAction != faEdit;
    // Approve only when adding, with the checkbox shown and checked; approving needs the right
    // "<caption>_审核".
    const bool approve = isNew && !cbSh->isHidden() && cbSh->isChecked();
    if (approve && !hasRight(caption + QStringLiteral("_审核")))
        return false;
    // Runs inside Submit with the database and the document key, so the lines and approval are
    // completed under that key.
    AfterHead = [caption, isNew, approve](TDBAction* db, const QString& key) {
        CompleteDocumentSave(db, caption, key, isNew, approve);
    };
    return Submit();
}

void TDocumentEntryForm::fillWarehouses(QComboBox* combo) {
    combo->clear();
    TVnQuery q;
    // Items show the warehouse name and carry its Posi_Id as text, in key order.
    CurDBAction->Query("select Posi_Id, PosiName from " + TDBAction::Prefix() + "Jb_Posi order by Posi_Id",
                       {}, q);
    for (q.First(); !q.Eof(); q.Next())
        combo->addItem(q.FieldByName("PosiName").AsString(), q.FieldByName("Posi_Id").AsString());
}

void TDocumentEntryForm::fillSuppliers(QComboBox* combo) {
    combo->clear();
    TVnQuery q;
    // Only ClientType 1 rows are listed, each carrying its Client_Id as text.
    CurDBAction->Query("select Client_Id, ClientName from " + TDBAction::Prefix() +
                           "Jb_Client where ClientType=1 order by Client_Id",
                       {}, q);
    for (q.First(); !q.Eof(); q.Next())
        combo->addItem(q.FieldByName("ClientName").AsString(), q.FieldByName("Client_Id").AsString());
}

void TDocumentEntryForm::selectByKey(QComboBox* combo, const QString& key) {
    // A blank key selects nothing, and so does a key no item carries, since findData then gives
    // −1.
    combo->setCurrentIndex(key.trimmed().isEmpty() ? -1 : combo->findData(key.trimmed()));
}

// Only a user's choice writes the key: a stored key that no item carries
// (a deleted warehouse) stays as it is.
void TDocumentEntryForm::bindKeyEdit(QComboBox* combo, QLineEdit* keyEdit) {
    // QComboBox::activated fires only on a user's choice, never on setCurrentIndex from code.
    connect(combo, &QComboBox::activated, keyEdit,
            [combo, keyEdit](int index) { chooseKey(combo, keyEdit, index); });
}

void TDocumentEntryForm::chooseKey(QComboBox* combo, QLineEdit* keyEdit, int index) {
    combo->setCurrentIndex(index);
    // Index −1 clears the key; any other index writes that item's key.
    keyEdit->setText(index < 0 ? QString() : combo->itemData(index).toString());
}

QString TDocumentEntryForm::currentUserName() {
    // Empty when no program object is logged in.
    return CurSoft ? CurSoft->FInfo.CurUserName : QString();
}

bool TDocumentEntryForm::hasRight(const QString& right) {
    // Without a program object or its Operation, the right is refused and a warning names it.
    if (CurSoft && CurSoft->Operation())
        return CurSoft->Operation()->CheckHaveRight(right, true);
    Msg::warn(QStringLiteral("对不起，您没有【") + right + QStringLiteral("】的权限！"));
    return false;
}

} // namespace Invx_YwGL
