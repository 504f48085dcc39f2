/*
 * Runs a modal dialog that appends goods picked from a searchable list to a document's cached
 * lines. The constructor builds the tree, the goods grid, the entry row (search text, quantity,
 * batch, unit, add) and a lines grid over the same TADOCachedControl. FormShow fills the tree,
 * decides whether the batch field shows, opens the goods statement and loads both layouts. Adding
 * reads the current goods row, checks and converts the quantity, and appends through
 * GoodsPick::AppendLine; a double click on a line deletes it. Enter and the arrow keys move focus
 * along the entry row.
 */
#include "frm_InvxSer_Mui_Tv.h"
#include "ADOCachedControl.h"
#include "GoodsPick.h"
#include "LinesGrid.h"
#include "MessageService.h"
#include "ObjTypeTree.h"
#include "Operation.h"
#include "SqlValue.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnSearchPanel.h"
#include "VnSoft.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Wraps a widget in a titled group box and reparents the widget into the box.
QGroupBox* boxed(const QString& title, QWidget* content, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    content->setParent(box);
    layout->addWidget(content);
    return box;
}

// Prefers the application's layout loader when one is available, otherwise the grid loads the
// layout itself.
void loadLayout(TVnDbGrid* grid, const QString& hint) {
    if (CurSoft && CurSoft->Operation())
        CurSoft->Operation()->DbgridLoadFmt(grid, hint);
    else
        grid->LoadLayout(hint, QString());
}

} // namespace

TfrmInvxSer_Mui_Tv::TfrmInvxSer_Mui_Tv(TADOCachedControl* lines, const QString& mainIdValue,
                                       const QString& moduleCaption, const QString& sqlTmp, QWidget* parent)
    : TVnForm(parent), CurAc(lines), CurMainIdValue(mainIdValue), CurModule(moduleCaption), CurSql(sqlTmp) {
    FKind = GoodsPick::KindOfModule(moduleCaption);
    setWindowTitle(FKind);
    resize(1000, 560);
    TvMain = new QTreeWidget;
    TvMain->setHeaderHidden(true);
    gbFl = boxed(QStringLiteral("分组选择"), TvMain, this);
    VnSearchPanel1 = new TVnSearchPanel(this);
    qrMain = new TVnGridQuery(this);
    // Created without a parent; boxed reparents it into its group box below.
    dbgMain = new TVnDbGrid;
    dbgMain->SetQuery(qrMain);
    dbgMain->SetRowSelect(true);

    pnEntry = new QWidget(this);
    edSer = new QLineEdit(pnEntry);
    edNum = new QLineEdit(QStringLiteral("1"), pnEntry);
    lbPc = new QLabel(QStringLiteral("批次："), pnEntry);
    edPc = new QLineEdit(pnEntry);
    cbUnit = new QComboBox(pnEntry);
    btnAdd = new QPushButton(QStringLiteral("增加"), pnEntry);
    auto* entry = new QHBoxLayout(pnEntry);
    entry->addWidget(new QLabel(QStringLiteral("编号或名称："), pnEntry));
    entry->addWidget(edSer, 2);
    entry->addWidget(new QLabel(QStringLiteral("数量："), pnEntry));
    entry->addWidget(edNum, 1);
    entry->addWidget(lbPc);
    entry->addWidget(edPc, 1);
    entry->addWidget(new QLabel(QStringLiteral("单位："), pnEntry));
    entry->addWidget(cbUnit);
    entry->addWidget(btnAdd);
    // The entry row stays disabled until FormShow has a goods statement to open, so nothing can be
    // added from an unopened list.
    pnEntry->setEnabled(false);

    auto* left = new QWidget;
    auto* leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(0, 0, 0, 0);
    leftBox->addWidget(boxed(QStringLiteral("双击记录可以将资料添加到已选择列表"), dbgMain, left), 1);
    leftBox->addWidget(pnEntry);

    // The lines grid reads the caller's lines directly, so each append or delete shows in it.
    dbgDetail = new TLinesGrid(CurAc);
    dbgDetail->setToolTip(QStringLiteral("双击记录可以将已选择资料删除"));
    BitBtn1 = new QPushButton(QStringLiteral("确定[&S]"), this);

    auto* split = new QSplitter(this);
    split->addWidget(gbFl);
    split->addWidget(left);
    split->addWidget(boxed(QStringLiteral("已选择列表(双击记录删除)"), dbgDetail, this));
    split->setStretchFactor(1, 2);
    split->setStretchFactor(2, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(VnSearchPanel1);
    main->addWidget(split, 1);
    main->addLayout(bottom);

    connect(TvMain, &QTreeWidget::itemClicked, this, [this] { TvMainClick(); });
    connect(edSer, &QLineEdit::textChanged, this, &TfrmInvxSer_Mui_Tv::SearchTextChanged);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmInvxSer_Mui_Tv::addAndRestart);
    connect(dbgMain->View(), &QTableView::doubleClicked, this, &TfrmInvxSer_Mui_Tv::addAndRestart);
    // The unit choices follow the current goods row and are refilled after every reopen of the
    // list.
    connect(dbgMain, &TVnDbGrid::CurrentRowChanged, this, &TfrmInvxSer_Mui_Tv::showUnitsOfCurrentGoods);
    connect(qrMain, &TVnGridQuery::Opened, this, &TfrmInvxSer_Mui_Tv::showUnitsOfCurrentGoods);
    connect(dbgDetail, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { RemoveLine(i.row()); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // Key presses go to handleKey; true means the key was consumed.
    SetOnKeyDown([this](QWidget* sender, QKeyEvent* key) { return handleKey(sender, key->key()); });
}

void TfrmInvxSer_Mui_Tv::FormShow() {
    PrepareControls();
    TObjTypeTreeFun localTree;
    TObjTypeTreeFun* tree = CurSoft && CurSoft->ObjTypeTree() ? CurSoft->ObjTypeTree() : &localTree;
    tree->GetTreeData(TvMain, FKind, GoodsPick::TreeRootsSql(FKind));
    // The batch field is shown only for stock-in kinds, and then it starts with the default batch.
    const bool stockIn = GoodsPick::IsStockInKind(FKind);
    lbPc->setVisible(stockIn);
    edPc->setVisible(stockIn);
    edPc->setText(stockIn ? GoodsPick::DefaultBatch() : QString());

    // If the caller's statement and the kind's goods query are both empty, the list stays closed
    // and the entry row disabled.
    FGoodsSql = CurSql.trimmed().isEmpty() ? GoodsPick::GoodsQuery(FKind) : CurSql;
    if (!FGoodsSql.isEmpty()) {
        pnEntry->setEnabled(true);
        qrMain->Open(FGoodsSql);
    }
    dbgMain->SetHint(FKind + QStringLiteral("_待选"));
    VnSearchPanel1->TableName = FKind;
    VnSearchPanel1->Init();
    TVnGridQuery* query = qrMain;
    VnSearchPanel1->SetOpenStatement([query](const QString& sql) { return query->Open(sql); });
    loadLayout(dbgMain, FKind + QStringLiteral("_待选"));
    // The lines grid has its own layout hint, separate from the goods grid's.
    dbgDetail->LoadLayout(FKind + QStringLiteral("_已选"));
    edSer->setFocus();
}

void TfrmInvxSer_Mui_Tv::TvMainClick() {
    const QList<qint64> ids = TObjTypeTreeFun::SubtreeIds(TvMain->currentItem());
    const QString sql = GoodsPick::TreeFilterSql(CurModule, FKind);
    if (!sql.isEmpty() && !ids.isEmpty())
        qrMain->Open(TObjTypeTreeFun::ReplaceTvIds(sql, ids));
}

void TfrmInvxSer_Mui_Tv::SearchTextChanged() {
    // Without a base statement there is nothing to narrow.
    if (FGoodsSql.isEmpty())
        return;
    const QString text = edSer->text().trimmed();
    // Empty text restores the full list. Other text is passed as parameters to a search statement
    // built from the base one.
    if (text.isEmpty())
        qrMain->Open(FGoodsSql);
    else
        qrMain->Open(GoodsPick::SearchSql(FGoodsSql), GoodsPick::SearchParams(text));
}

QVariantMap TfrmInvxSer_Mui_Tv::currentGoods() const {
    QVariantMap goods;
    if (!qrMain->Active() || qrMain->IsEmpty())
        return goods;
    const QStringList fields = qrMain->FieldNames();
    // The record number is clamped into the list, so RecNo 7 in a 5-row list reads row 4.
    const int row = qBound(0, qrMain->RecNo(), qrMain->RecordCount() - 1);
    // Every field of the row is copied by name into the map handed to AppendLine.
    for (int f = 0; f < fields.size(); ++f)
        goods.insert(fields[f], qrMain->Value(row, f));
    return goods;
}

void TfrmInvxSer_Mui_Tv::showUnitsOfCurrentGoods() {
    cbUnit->clear();
    // The combo stays empty when the list is closed or has no current row.
    const int row = qrMain->RecNo();
    if (!qrMain->Active() || row < 0 || row >= qrMain->RecordCount())
        return;
    // Only non-empty units are offered, each tagged with its field name so AddCurrentGoods can
    // tell when the second unit is chosen.
    for (const char* field : {"Unit", "Unit2"}) {
        const QString unit = qrMain->Value(row, qrMain->FieldIndex(field)).toString();
        if (!unit.isEmpty())
            cbUnit->addItem(unit, QString::fromLatin1(field));
    }
    cbUnit->setCurrentIndex(0);
}

bool TfrmInvxSer_Mui_Tv::AddCurrentGoods() {
    const QVariantMap goods = currentGoods();
    if (goods.isEmpty())
        return false;
    // An empty quantity counts as 1.
    if (edNum->text().trimmed().isEmpty())
        edNum->setText(QStringLiteral("1"));
    double quantity = 0;
    if (!GoodsPick::ParseQuantity(edNum->text(), &quantity)) {
        Msg::warn(QStringLiteral("对不起，数量必须为大于0的数值！"));
        edNum->setFocus();
        edNum->selectAll();
        return false;
    }
    // A quantity in the second unit is converted to the first unit using the goods' Unit2_Num. The
    // result is written back to the field, so the user sees the amount that is stored.
    if (cbUnit->currentData().toString() == QLatin1String("Unit2")) {
        const int unit2Num = qrMain->FieldIndex("Unit2_Num");
        quantity =
            GoodsPick::FirstUnitQuantity(quantity, qrMain->Value(qrMain->RecNo(), unit2Num).toDouble());
        edNum->setText(SqlValue::Number(quantity));
        // A conversion that gives zero or less is refused, not appended.
        if (quantity <= 0) {
            Msg::warn(QStringLiteral("对不起，换算后的数量为0，请输入更大的数量！"));
            edNum->setFocus();
            return false;
        }
    }
    // A batch is passed only while its field is shown, so other kinds get an empty batch even if
    // text remains in it.
    const QString batch = edPc->isVisibleTo(this) ? edPc->text().trimmed() : QString();
    GoodsPick::AppendLine(CurAc, FKind, CurMainIdValue, goods, quantity, batch);
    // The quantity goes back to 1 after each successful add.
    edNum->setText(QStringLiteral("1"));
    return true;
}

void TfrmInvxSer_Mui_Tv::addAndRestart() {
    // Nothing happens while the entry row is disabled. After an add, clearing the search text
    // reopens the full list through SearchTextChanged.
    if (!pnEntry->isEnabled() || !AddCurrentGoods())
        return;
    edSer->clear();
    edSer->setFocus();
}

void TfrmInvxSer_Mui_Tv::RemoveLine(int row) {
    // Rows outside the lines are ignored; otherwise the lines are moved to that row before it is
    // deleted.
    if (row < 0 || row >= CurAc->RecordCount())
        return;
    CurAc->SetRecNo(row);
    CurAc->Delete();
}

// Enter and the arrows walk search text -> goods -> quantity -> batch -> add.
bool TfrmInvxSer_Mui_Tv::handleKey(QWidget* sender, int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (sender == edSer) {
        if (enter || key == Qt::Key_Right) {
            edNum->setFocus();
            edNum->selectAll();
            return true;
        }
        if (key == Qt::Key_Down) {
            dbgMain->View()->setFocus();
            return true;
        }
    } else if (sender == dbgMain->View()) {
        if (enter) {
            edNum->setFocus();
            edNum->selectAll();
            return true;
        }
        // Up leaves the grid only from its first row or with no current row, so Up inside the list
        // still moves between rows.
        if (key == Qt::Key_Up && dbgMain->View()->currentIndex().row() <= 0) {
            edSer->setFocus();
            return true;
        }
    } else if (sender == edNum) {
        if (enter) {
            // Enter in the quantity goes on to the batch when it is shown, and otherwise adds at
            // once.
            if (edPc->isVisibleTo(this))
                edPc->setFocus();
            else
                addAndRestart();
            return true;
        }
        if (key == Qt::Key_Left) {
            edSer->setFocus();
            return true;
        }
    } else if (sender == edPc) {
        if (enter) {
            addAndRestart();
            return true;
        }
        if (key == Qt::Key_Left) {
            edNum->setFocus();
            return true;
        }
    }
    // Keys not handled here return false, so the control handles them itself.
    return false;
}

void RunJxcSerGen_Mui(TADOCachedControl* QrAc, const QString& MainIdValue, const QString& ItemFlag,
                      const QString& strSqlTmp) {
    // Without lines there is nothing to add to, so no dialog opens.
    if (!QrAc)
        return;
    // The lines are changed in place, and nothing is returned, because each pick is appended as it
    // is made.
    TfrmInvxSer_Mui_Tv form(QrAc, MainIdValue, ItemFlag, strSqlTmp);
    form.FormShow();
    form.exec();
}
