/*
 * A dialog for the stock-batch allocation rows of one sales document. LoadDocument reads the head,
 * sets the form editable or read-only from its approval flag, and fills the grid through reload,
 * which keeps each row's database keys in item roles on the goods-number column. Saving runs
 * checkBatches, which resolves each row's batch to a ledger id, then checkQuantities, and then
 * writes every row in one SaveInTransaction call. Copy-add, delete and automatic allocation each
 * write right away and then call reload, which replaces any unsaved edits in the grid.
 */
#include "frm_SaMain_Pc.h"
#include "DocumentApproval.h"
#include "MessageService.h"
#include "VnDataSetCheckValue.h"
#include "VnDbAction.h"
#include "VnQuery.h"
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace Invx_YwGL {

namespace {

// Item data roles used only on the goods-number column. KeyRole holds the allocation row's
// KcChangeId, LineRole its sales line (ObjId), GoodsRole the goods id, and LedgerRole the stock
// ledger row (KcId_Change) read at load.
enum Role { KeyRole = Qt::UserRole, LineRole, GoodsRole, LedgerRole };

// Quantities are doubles: differences below this are rounding residues.
constexpr double kQuantityTolerance = 1e-9;

// Every table name goes through this, so each query uses the database's table prefix.
QString table(const QString& name) {
    return TDBAction::Prefix() + name;
}

// Goods number and names are display-only. Batch and quantity are created as plain QStandardItems,
// so they are the only cells that can be edited.
QStandardItem* readOnlyItem(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

} // namespace

TfrmSaMain_Pc::TfrmSaMain_Pc(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("销售单批次信息管理"));
    resize(720, 420);
    lbHead = new QLabel(this);
    lbHead->setObjectName("lbHead");
    Rows = new QStandardItemModel(0, ColumnCount, this);
    Rows->setHorizontalHeaderLabels({QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                     QStringLiteral("商品英文名"), QStringLiteral("批次(*)"),
                                     QStringLiteral("数量")});
    DbgDetail = new QTableView(this);
    DbgDetail->setObjectName("DbgDetail");
    DbgDetail->setModel(Rows);
    DbgDetail->horizontalHeader()->setStretchLastSection(true);
    DbgDetail->setContextMenuPolicy(Qt::CustomContextMenu);
    // An approved document gets no context menu, so rows can be copied or deleted only while it is
    // editable.
    connect(DbgDetail, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (FApproved)
            return;
        QMenu menu(this);
        menu.addAction(QStringLiteral("复制添加"), this, [this] { CopyAddExecute(); });
        menu.addAction(QStringLiteral("删除"), this, [this] { DeleteRowExecute(); });
        menu.exec(DbgDetail->viewport()->mapToGlobal(pos));
    });
    // Any cell edit, including a batch change, recomputes the footer total from the grid text.
    connect(Rows, &QStandardItemModel::itemChanged, this, [this] { updateTotal(); });
    lbTotal = new QLabel(this);
    lbTotal->setObjectName("lbTotal");
    btAuto = new QPushButton(QStringLiteral("自动获取批次信息"), this);
    btSave = new QPushButton(QStringLiteral("保存"), this);
    btClose = new QPushButton(QStringLiteral("关闭"), this);
    connect(btAuto, &QPushButton::clicked, this, [this] { AutoGetExecute(); });
    connect(btSave, &QPushButton::clicked, this, [this] { Ac_SaveExecute(); });
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* caption = new QLabel(QStringLiteral("列表【温馨提示：批次信息不能为空】"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lbTotal);
    buttons->addStretch();
    buttons->addWidget(btAuto);
    buttons->addWidget(btSave);
    buttons->addWidget(btClose);
    auto* box = new QVBoxLayout(this);
    box->addWidget(lbHead);
    box->addWidget(caption);
    box->addWidget(DbgDetail, 1);
    box->addLayout(buttons);
}

// Any previous document id is replaced. A mainId that is not a number becomes 0 through
// toLongLong.
bool TfrmSaMain_Pc::LoadDocument(const QString& mainId) {
    PrepareControls();
    FMainId = mainId;
    TVnQuery head;
    try {
        CurDBAction->Query("select * from " + table("V_Yw_SaHead") + " where SaHead_Id=?",
                           {mainId.toLongLong()}, head);
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，资料读取失败！\n") + e.message());
        return false;
    }
    if (head.IsEmpty()) {
        Msg::warn(QStringLiteral("对不起，该资料不存在或已被其他用户删除！"));
        return false;
    }
    lbHead->setText(QStringLiteral("销售单号：%1    客户名称：%2    总销售量：%3    销售仓库：%4")
                        .arg(head.FieldByName("Sa_AutoNum").AsString(),
                             head.FieldByName("ClientName").AsString(), head.FieldByName("TNum").AsString(),
                             head.FieldByName("PosiName").AsString()));
    FPosiId = head.FieldByName("PosiId_Sa").AsString().toLongLong();
    // Only SaFlag 1 counts as approved. In that state Save is hidden, Close is shown, editing is
    // switched off and whole rows are selected.
    FApproved = head.FieldByName("SaFlag").AsInteger() == 1;
    btSave->setVisible(!FApproved);
    btClose->setVisible(FApproved);
    DbgDetail->setEditTriggers(FApproved
                                   ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed);
    DbgDetail->setSelectionBehavior(FApproved ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
    // Left through "保存" only while it can be changed: no close button.
    setWindowFlag(Qt::WindowCloseButtonHint, FApproved);
    reload();
    return true;
}

void TfrmSaMain_Pc::reload() {
    // Clears the grid before re-reading, so rows are never duplicated. Edits that were not saved
    // are lost.
    Rows->removeRows(0, Rows->rowCount());
    TVnQuery rows;
    CurDBAction->Query("select a.KcChangeId, a.ObjId, a.KcId_Change, a.KcPc_Change, a.UseNum, d.GoodsId_Sa, "
                       "g.GoodsNo, g.GoodsName, g.GoodsName_E from " +
                           table("Yw_KcData_Change") + " a join " + table("Yw_SaDetail") +
                           " d on d.SaDetail_Id=a.ObjId left join " + table("Jb_Goods") +
                           " g on g.Goods_Id=d.GoodsId_Sa where a.ObjType='SA' and d.SaMain_Id=? "
                           "order by a.KcChangeId",
                       {FMainId.toLongLong()}, rows);
    // Rows come in KcChangeId order. Ac_SaveExecute relies on the grid order matching the order of
    // the ledger ids that checkBatches collects.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto* no = readOnlyItem(rows.FieldByName("GoodsNo").AsString());
        no->setData(rows.FieldByName("KcChangeId").AsString().toLongLong(), KeyRole);
        no->setData(rows.FieldByName("ObjId").AsString().toLongLong(), LineRole);
        no->setData(rows.FieldByName("GoodsId_Sa").AsString().toLongLong(), GoodsRole);
        no->setData(rows.FieldByName("KcId_Change").AsString().toLongLong(), LedgerRole);
        Rows->appendRow({no, readOnlyItem(rows.FieldByName("GoodsName").AsString()),
                         readOnlyItem(rows.FieldByName("GoodsName_E").AsString()),
                         new QStandardItem(rows.FieldByName("KcPc_Change").AsString()),
                         new QStandardItem(rows.FieldByName("UseNum").AsString())});
    }
    updateTotal();
}

// Sums the quantity text of every row, and text that is not a number adds 0. Formatting with 15
// significant digits hides double residue: 0.1 + 0.2 sums to 0.30000000000000004 but shows as
// "0.3".
QString TfrmSaMain_Pc::TotalText() const {
    double total = 0;
    for (int r = 0; r < Rows->rowCount(); ++r)
        total += Rows->item(r, ColNum)->text().toDouble();
    return QString::number(total, 'g', 15);
}

void TfrmSaMain_Pc::updateTotal() {
    lbTotal->setText(QStringLiteral("合计：") + TotalText());
}

qint64 TfrmSaMain_Pc::rowKey(int row) const {
    return Rows->item(row, ColGoodsNo)->data(KeyRole).toLongLong();
}

// Each row's batch must exist for its goods in the document's warehouse;
// gives the ledger row of each.
bool TfrmSaMain_Pc::checkBatches(QList<qint64>* ledgerIds) {
    // Stops at the first row that fails. Rows are checked in grid order, so the ledger ids come
    // out with one entry per row, in the same order as the rows.
    for (int r = 0; r < Rows->rowCount(); ++r) {
        const QString goodsName = Rows->item(r, ColGoodsName)->text();
        const QString batch = Rows->item(r, ColPc)->text().trimmed();
        if (const QString problem =
                VnValueCheck::Problem(Rows->item(r, ColNum)->text(), dtNumber, false, QStringLiteral("数量"));
            !problem.isEmpty()) {
            Msg::warn(problem);
            return false;
        }
        // An empty batch only needs confirmation. The lookup below still runs with the empty text,
        // so it passes only if a ledger row has an empty Pc for that goods and warehouse.
        if (batch.isEmpty() && !Msg::ask(QStringLiteral("商品【%1】批次为空！您是否继续？").arg(goodsName)))
            return false;
        const TVnField ledger = CurDBAction->ScalarQuery(
            "select KcData_Id from " + table("Yw_KcData") + " where GoodsId_Kc=? and PosiId_Kc=? and Pc=?",
            {Rows->item(r, ColGoodsNo)->data(GoodsRole), FPosiId, batch});
        // No ledger row for this goods, warehouse (FPosiId from the head) and batch stops the
        // save.
        if (ledger.IsNull()) {
            Msg::warn(QStringLiteral("当前仓库不存在商品【%1】批次【%2】的资料！").arg(goodsName, batch));
            return false;
        }
        ledgerIds->append(ledger.AsString().toLongLong());
    }
    return true;
}

// Each line's quantity against what its rows take (as edited here).
bool TfrmSaMain_Pc::checkQuantities() {
    // Adds the grid quantities per sales line (LineRole). For example, two rows of 2 and 3 for one
    // line give 5.
    QHash<qint64, double> taken;
    for (int r = 0; r < Rows->rowCount(); ++r)
        taken[Rows->item(r, ColGoodsNo)->data(LineRole).toLongLong()] +=
            Rows->item(r, ColNum)->text().toDouble();
    TVnQuery lines;
    CurDBAction->Query("select d.SaDetail_Id, d.SaNum, g.GoodsName from " + table("Yw_SaDetail") +
                           " d left join " + table("Jb_Goods") +
                           " g on g.Goods_Id=d.GoodsId_Sa where d.SaMain_Id=? "
                           "order by d.SaDetail_Id",
                       {FMainId.toLongLong()}, lines);
    // A sales line with no rows in the grid counts as 0 taken. The first line whose quantity
    // differs ends the loop, and the user's answer to that one question decides the result for all
    // lines.
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const double wanted = lines.FieldByName("SaNum").AsFloat();
        const double got = taken.value(lines.FieldByName("SaDetail_Id").AsString().toLongLong());
        // Compares within a tolerance: a line of 5 taken as 2 + 3 passes even if the double sum is
        // off in the last bit.
        if (std::fabs(wanted - got) < kQuantityTolerance)
            continue;
        return Msg::ask(
            QStringLiteral("商品【%1】批次数据与销售单该商品数量【%2】不相等,继续操作可能会导致数据混乱。"
                           "您是否继续？")
                .arg(lines.FieldByName("GoodsName").AsString(), lines.FieldByName("SaNum").AsString()));
    }
    return true;
}

bool TfrmSaMain_Pc::Ac_SaveExecute() {
    if (FApproved)
        return false;
    QList<qint64> ledgerIds;
    try {
        // Database errors from either check are caught here. The transaction below catches nothing
        // of its own.
        if (!checkBatches(&ledgerIds) || !checkQuantities())
            return false;
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，资料读取失败！\n") + e.message());
        return false;
    }
    // Row r uses ledgerIds[r], which checkBatches appended in the same row order. Quantities are
    // stored through VnValueCheck::Bound, and rows keep their KcChangeId.
    const bool saved = SaveInTransaction([this, &ledgerIds](TDBAction* db) {
        for (int r = 0; r < Rows->rowCount(); ++r)
            db->Exec("update " + table("Yw_KcData_Change") +
                         " set KcId_Change=?,KcPc_Change=?,UseNum=? where KcChangeId=? and ObjType='SA'",
                     {ledgerIds.at(r), Rows->item(r, ColPc)->text().trimmed(),
                      VnValueCheck::Bound(Rows->item(r, ColNum)->text(), dtNumber), rowKey(r)});
    });
    if (!saved)
        return false;
    // The dialog closes only after a successful save. A failed save leaves it open with the edits
    // still in place.
    accept();
    return true;
}

bool TfrmSaMain_Pc::AutoGetExecute() {
    // Automatic allocation runs only on an empty grid, so it never adds to rows that already
    // exist.
    if (Rows->rowCount() > 0) {
        Msg::warn(QStringLiteral("列表中已存在资料，不能获取！"));
        return false;
    }
    if (!AllocateSalesDocument(FMainId.toLongLong()))
        return false;
    reload();
    return true;
}

bool TfrmSaMain_Pc::CopyAddExecute() {
    const int row = DbgDetail->currentIndex().row();
    // Acts on the current cell's row. Nothing happens when there is no current index (row -1),
    // when the document is approved, or when the user declines.
    if (FApproved || row < 0 || !Msg::ask(QStringLiteral("您是否确定复制添加？")))
        return false;
    const QString quantity = Rows->item(row, ColNum)->text();
    if (const QString problem = VnValueCheck::Problem(quantity, dtNumber, false, QStringLiteral("数量"));
        !problem.isEmpty()) {
        Msg::warn(problem);
        return false;
    }
    // Order matches the insert columns after KcChangeId: sales line, ledger id, batch, quantity.
    // The ledger id is the one read at load, while batch and quantity are the grid's current text.
    const QVariantList values{
        Rows->item(row, ColGoodsNo)->data(LineRole), Rows->item(row, ColGoodsNo)->data(LedgerRole),
        Rows->item(row, ColPc)->text().trimmed(), VnValueCheck::Bound(quantity, dtNumber)};
    const bool saved = SaveInTransaction([&values](TDBAction* db) {
        // The new row's key comes from GetTbId inside the same transaction as the insert.
        const QString id = db->GetTbId(table("Yw_KcData_Change"), QStringLiteral("KcChangeId"));
        db->Exec("insert into " + table("Yw_KcData_Change") +
                     "(KcChangeId,ObjType,ObjId,KcId_Change,KcPc_Change,UseNum) values(?,'SA',?,?,?,?)",
                 QVariantList{id.toLongLong()} + values);
    });
    if (saved)
        reload();
    return saved;
}

bool TfrmSaMain_Pc::DeleteRowExecute() {
    const int row = DbgDetail->currentIndex().row();
    if (FApproved || row < 0 || !Msg::ask(QStringLiteral("您是否确定删除？")))
        return false;
    // The key is captured by value before the transaction, because reload rebuilds the grid
    // afterwards.
    const qint64 key = rowKey(row);
    const bool saved = SaveInTransaction([key](TDBAction* db) {
        db->Exec("delete from " + table("Yw_KcData_Change") + " where KcChangeId=? and ObjType='SA'", {key});
    });
    if (saved)
        reload();
    return saved;
}

// The dialog opens only when LoadDocument succeeded. If it failed, the user has already seen a
// warning.
void ShowSaPcData(const QString& sMainId) {
    TfrmSaMain_Pc form;
    if (form.LoadDocument(sMainId))
        form.exec();
}

} // namespace Invx_YwGL
