/*
 * Records price changes of one goods. FormShow shows the goods' name, second unit and current
 * prices and loads its change history. Add sends the edited prices with date, handler and remark
 * to AddPriceChange, and delete removes the selected change; both reload the history after
 * success. The price edits start from the goods row, so an unedited add records the current prices
 * again. ShowGoodsPriceChange opens the dialog only when the goods exists and loads.
 */
#include "frm_GoodsPriceChange.h"
#include "DbError.h"
#include "GoodsService.h"
#include "GoodsTable.h"
#include "MessageService.h"
#include "Operation.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Invx_GoodsGL {

namespace {
template <class W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

// FGoodsId is the goods key as text, converted with toLongLong for every query; a non-numeric text
// becomes 0.
TfrmGoodsPriceChange::TfrmGoodsPriceChange(const QString& goodsId, QWidget* parent)
    : TVnForm(parent), FGoodsId(goodsId) {
    setWindowTitle(QStringLiteral("商品价格管理"));
    resize(680, 440);
    lbGoodsName = named<QLabel>(this, "lbGoodsName");
    lbUnit2 = named<QLabel>(this, "lbUnit2");
    LastIn_PriceW = named<QLineEdit>(this, "LastIn_PriceW");
    LastSa_PriceW = named<QLineEdit>(this, "LastSa_PriceW");
    Unit2_PriceW = named<QLineEdit>(this, "Unit2_PriceW");
    ChangeDateW = named<QDateEdit>(this, "ChangeDateW");
    ChangeDateW->setCalendarPopup(true);
    ChangeDateW->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Defaults to today; the date is sent as yyyy-MM-dd text.
    ChangeDateW->setDate(QDate::currentDate());
    ChangeJbrW = named<QLineEdit>(this, "ChangeJbrW");
    // The edits enforce the length limits on handler and remark, so longer text cannot be typed.
    ChangeJbrW->setMaxLength(20);
    PcRemarkW = named<QLineEdit>(this, "PcRemarkW");
    PcRemarkW->setMaxLength(200);
    tbChanges = MakeListTable(this, "tbChanges");
    btnAdd = named<QPushButton>(this, "btnAdd");
    btnAdd->setText(QStringLiteral("添加"));
    btnDel = named<QPushButton>(this, "btnDel");
    btnDel->setText(QStringLiteral("删除"));
    btnClose = named<QPushButton>(this, "btnClose");
    btnClose->setText(QStringLiteral("关闭"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("商品名称："), this), 0, 0);
    grid->addWidget(lbGoodsName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("单位2："), this), 0, 2);
    grid->addWidget(lbUnit2, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("最新成本价："), this), 1, 0);
    grid->addWidget(LastIn_PriceW, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("最新售价："), this), 1, 2);
    grid->addWidget(LastSa_PriceW, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("最新单价："), this), 2, 0);
    grid->addWidget(Unit2_PriceW, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("变动日期："), this), 2, 2);
    grid->addWidget(ChangeDateW, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("经办人："), this), 3, 0);
    grid->addWidget(ChangeJbrW, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("备注："), this), 3, 2);
    grid->addWidget(PcRemarkW, 3, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnAdd, btnDel, btnClose})
        buttons->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addWidget(tbChanges, 1);
    main->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmGoodsPriceChange::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmGoodsPriceChange::btnDelClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmGoodsPriceChange::FormShow() {
    // The handler defaults to the current operation's UserName; without an operation it stays
    // empty.
    if (CurSoft && CurSoft->Operation())
        ChangeJbrW->setText(CurSoft->Operation()->UserName());
    try {
        TVnQuery goods;
        CurDBAction->Query("select * from " + TDBAction::Prefix() + "Jb_Goods where Goods_Id=?",
                           {FGoodsId.toLongLong()}, goods);
        // A goods deleted meanwhile, or a bad key, gives a warning and false, so the dialog is not
        // opened.
        if (goods.IsEmpty()) {
            Msg::warn(QStringLiteral("对不起，该商品不存在或已被其他用户删除！"));
            return false;
        }
        goods.First();
        lbGoodsName->setText(goods.FieldByName("GoodsName").AsString());
        lbUnit2->setText(goods.FieldByName("Unit2").AsString());
        LastIn_PriceW->setText(goods.FieldByName("LastIn_Price").AsString());
        LastSa_PriceW->setText(goods.FieldByName("LastSa_Price").AsString());
        Unit2_PriceW->setText(goods.FieldByName("Unit2_Price").AsString());
        LoadChanges();
        return true;
    } catch (const TDbError& e) {
        Msg::warn(e.message());
        return false;
    }
}

void TfrmGoodsPriceChange::LoadChanges() {
    // History of this goods only, highest PriceChange_Id first; the join adds the name for the
    // table.
    CurDBAction->Query("select a.*,b.GoodsName from " + TDBAction::Prefix() + "Jb_Goods_PriceChange a," +
                           TDBAction::Prefix() +
                           "Jb_Goods b where b.Goods_Id=? and a.GoodsId_PriceChange=b.Goods_Id "
                           "order by a.PriceChange_Id desc",
                       {FGoodsId.toLongLong()}, FChanges);
    FillTable(tbChanges, FChanges,
              {{"GoodsName", QStringLiteral("商品名称")},
               {"SaPrice", QStringLiteral("最新售价")},
               {"InPrice", QStringLiteral("最新成本价")},
               {"Unit2Price", QStringLiteral("最新单价")},
               {"ChangeDate", QStringLiteral("变动日期")},
               {"ChangeJbr", QStringLiteral("经办人")},
               {"PcRemark", QStringLiteral("备注")}});
}

bool TfrmGoodsPriceChange::btnAddClick() {
    // Asks before saving. The prices are sent as typed text and the date comes from the date edit;
    // the history reloads only when AddPriceChange reports ok.
    if (!Msg::ask(QStringLiteral("您是否确定保存该资料？")))
        return false;
    TPriceChange change;
    change.goodsId = FGoodsId.toLongLong();
    change.inPrice = LastIn_PriceW->text();
    change.saPrice = LastSa_PriceW->text();
    change.unit2Price = Unit2_PriceW->text();
    change.changeDate = ChangeDateW->date().toString(QStringLiteral("yyyy-MM-dd"));
    change.handledBy = ChangeJbrW->text();
    change.remark = PcRemarkW->text();
    if (!AddPriceChange(change).ok)
        return false;
    LoadChanges();
    return true;
}

bool TfrmGoodsPriceChange::btnDelClick() {
    const int row = tbChanges->currentRow();
    // Needs a selected row that maps to a record of FChanges; otherwise, or when the question is
    // declined, nothing is deleted.
    if (row < 0 || row >= FChanges.RecordCount())
        return false;
    if (!Msg::ask(QStringLiteral("您是否确定删除该资料？")))
        return false;
    // Positions FChanges on the selected record before reading its PriceChange_Id.
    FChanges.SetRecNo(row);
    if (!DeletePriceChange(FChanges.FieldByName("PriceChange_Id").AsLargeInt()).ok)
        return false;
    LoadChanges();
    return true;
}

void ShowGoodsPriceChange(const QString& id) {
    TfrmGoodsPriceChange form(id);
    if (form.FormShow())
        form.exec();
}

} // namespace Invx_GoodsGL
