/*
 * Maintains quantity-band sale prices. FormShow fills the goods list and the band table; add and
 * delete call the goods service and then reload the bands. The bands of all goods are shown
 * together, joined with the goods name, in GoodsSaPirce_Id order. ShowGoodsPriceGl opens the
 * dialog only when the first load succeeds.
 */
#include "frm_GoodsPrice.h"
#include "DbError.h"
#include "GoodsService.h"
#include "GoodsTable.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include <QComboBox>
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

TfrmGoodsPrice::TfrmGoodsPrice(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("商品折扣管理"));
    resize(600, 420);
    cbGoods = named<QComboBox>(this, "cbGoods");
    SaNum_MinW = named<QLineEdit>(this, "SaNum_MinW");
    SaNum_MaxW = named<QLineEdit>(this, "SaNum_MaxW");
    SaPriceW = named<QLineEdit>(this, "SaPriceW");
    tbBands = MakeListTable(this, "tbBands");
    btnAdd = named<QPushButton>(this, "btnAdd");
    btnAdd->setText(QStringLiteral("添加"));
    btnDel = named<QPushButton>(this, "btnDel");
    btnDel->setText(QStringLiteral("删除"));
    btnClose = named<QPushButton>(this, "btnClose");
    btnClose->setText(QStringLiteral("关闭"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("商品名称："), this), 0, 0);
    grid->addWidget(cbGoods, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("最少销售量："), this), 1, 0);
    grid->addWidget(SaNum_MinW, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("最大销售量："), this), 1, 2);
    grid->addWidget(SaNum_MaxW, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("销售价格："), this), 2, 0);
    grid->addWidget(SaPriceW, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnAdd, btnDel, btnClose})
        buttons->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addWidget(tbBands, 1);
    main->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmGoodsPrice::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmGoodsPrice::btnDelClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmGoodsPrice::FormShow() {
    try {
        TVnQuery goods;
        // Only goods with TypeId_Goods>0 are offered, grouped by type and then sorted by name and
        // key.
        CurDBAction->Query("select Goods_Id,GoodsNo,GoodsName from " + TDBAction::Prefix() +
                               "Jb_Goods where TypeId_Goods>0 order by TypeId_Goods,GoodsName,Goods_Id",
                           {}, goods);
        cbGoods->clear();
        for (goods.First(); !goods.Eof(); goods.Next()) {
            const QString no = goods.FieldByName("GoodsNo").AsString();
            const QString name = goods.FieldByName("GoodsName").AsString();
            // Item text is the name, with the goods number in full-width brackets when there is
            // one: Bolt and B7 give Bolt（B7）. The item data is Goods_Id.
            cbGoods->addItem(no.isEmpty() ? name : name + QStringLiteral("（") + no + QStringLiteral("）"),
                             goods.FieldByName("Goods_Id").AsLargeInt());
        }
        LoadBands();
        return true;
    } catch (const TDbError& e) {
        Msg::warn(e.message());
        return false;
    }
}

void TfrmGoodsPrice::LoadBands() {
    CurDBAction->Query("select a.*,b.GoodsName from " + TDBAction::Prefix() + "Jb_Goods_SaPrice a," +
                           TDBAction::Prefix() +
                           "Jb_Goods b where a.GoodsId_SaPrice=b.Goods_Id order by a.GoodsSaPirce_Id",
                       {}, FBands);
    FillTable(tbBands, FBands,
              {{"GoodsName", QStringLiteral("商品名称")},
               {"SaNum_Min", QStringLiteral("最少销售量")},
               {"SaNum_Max", QStringLiteral("最大销售量")},
               {"SaPrice", QStringLiteral("销售价格")}});
}

// With nothing chosen the index is -1 and the key is 0, which AddBandPrice receives as it is.
qint64 TfrmGoodsPrice::ChosenGoodsId() const {
    return cbGoods->currentIndex() < 0 ? 0 : cbGoods->currentData().toLongLong();
}

bool TfrmGoodsPrice::btnAddClick() {
    // The quantities and price go as typed text; AddBandPrice decides validity, and the table
    // reloads only when it reports ok.
    if (!AddBandPrice(ChosenGoodsId(), SaNum_MinW->text(), SaNum_MaxW->text(), SaPriceW->text()).ok)
        return false;
    LoadBands();
    return true;
}

bool TfrmGoodsPrice::btnDelClick() {
    // The selected table row must map to a record of FBands; a row outside them, or a declined
    // question, returns false with nothing deleted.
    const int row = tbBands->currentRow();
    if (row < 0 || row >= FBands.RecordCount())
        return false;
    if (!Msg::ask(QStringLiteral("您是否确定删除该资料？")))
        return false;
    // Moves FBands to that row's record so the key read next belongs to the selected band.
    FBands.SetRecNo(row);
    if (!DeleteBandPrice(FBands.FieldByName("GoodsSaPirce_Id").AsLargeInt()).ok)
        return false;
    // Reloads so the table drops the deleted band.
    LoadBands();
    return true;
}

void ShowGoodsPriceGl() {
    TfrmGoodsPrice form;
    if (form.FormShow())
        form.exec();
}

} // namespace Invx_GoodsGL
