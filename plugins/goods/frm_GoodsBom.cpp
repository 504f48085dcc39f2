/*
 * Edits a product's bill of materials. TfrmGoodsBom lists the product's raw-material lines and its
 * box-to-kilogram conversion. Its add, edit and delete hand the entity manager a one-row copy of
 * the selected line plus a callback that reloads the list. TfrmGoodsBom_Add edits one line and
 * checks it with BomLineProblem twice: before Submit, to warn, and in AfterHead, where a refusal
 * is thrown. ShowGoodsBomForm opens the list only when its first load succeeds.
 */
#include "frm_GoodsBom.h"
#include "DbError.h"
#include "GoodsService.h"
#include "GoodsTable.h"
#include "MessageService.h"
#include "Operation.h"
#include "VnDbAction.h"
#include "VnGridQuery.h"
#include "VnSoft.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Invx_GoodsGL {

namespace {

const QString kBomEntity = QStringLiteral("商品BOM信息");

template <class W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Goods table name with the database prefix, used by every goods lookup in this file.
QString goodsTable() {
    return TDBAction::Prefix() + QStringLiteral("Jb_Goods");
}

} // namespace

TfrmGoodsBom_Add::TfrmGoodsBom_Add(QWidget* parent) : TEntityManagerForm(parent) {
    resize(380, 200);
    gBom_IdW = named<QLineEdit>(this, "gBom_IdW");
    GoodsId_Cp_BomW = named<QLineEdit>(this, "GoodsId_Cp_BomW");
    GoodsId_Yl_BomW = named<QLineEdit>(this, "GoodsId_Yl_BomW");
    // The line, product and material keys travel in hidden edits that stay in the layout but take
    // no space.
    for (QLineEdit* hidden : {gBom_IdW, GoodsId_Cp_BomW, GoodsId_Yl_BomW})
        hidden->hide();
    edMaterial = named<QLineEdit>(this, "edMaterial");
    // Read-only, so the material changes only through SetMaterial, which keeps the shown name and
    // the hidden key together.
    edMaterial->setReadOnly(true);
    btnSearch = named<QPushButton>(this, "btnSearch");
    btnSearch->setText(QStringLiteral("查询"));
    lbUnit = named<QLabel>(this, "lbUnit");
    UseNumW = named<QLineEdit>(this, "UseNumW");
    BomRemarkW = named<QLineEdit>(this, "BomRemarkW");
    cbContinue = named<QCheckBox>(this, "cbContinue");
    cbContinue->setText(QStringLiteral("连续添加"));
    btnOk = named<QPushButton>(this, "btnOk");
    btnOk->setText(QStringLiteral("保存"));
    btnCancel = named<QPushButton>(this, "btnCancel");
    btnCancel->setText(QStringLiteral("取消"));

    auto* material = new QHBoxLayout;
    material->addWidget(edMaterial, 1);
    material->addWidget(btnSearch);
    auto* amount = new QHBoxLayout;
    amount->addWidget(UseNumW, 1);
    amount->addWidget(lbUnit);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("物料名称："), material);
    form->addRow(QStringLiteral("使用数量："), amount);
    form->addRow(QStringLiteral("附加说明："), BomRemarkW);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbContinue);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(gBom_IdW);
    main->addWidget(GoodsId_Cp_BomW);
    main->addWidget(GoodsId_Yl_BomW);
    main->addLayout(buttons);

    connect(btnSearch, &QPushButton::clicked, this, &TfrmGoodsBom_Add::btnSearchClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmGoodsBom_Add::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmGoodsBom_Add::CloseForm);
    // The same material twice in one bill is refused where no other
    // workstation can add it between the test and the write.
    AfterHead = [this](TDBAction* db, const QString& key) {
        // Uses the db and key handed in by the manager rather than CurDBAction and gBom_IdW; a
        // non-empty text aborts the save by throwing TEntityRefusal.
        const QString problem = BomLineProblem(db, GoodsId_Cp_BomW->text().toLongLong(),
                                               GoodsId_Yl_BomW->text().toLongLong(), key.toLongLong());
        if (!problem.isEmpty())
            throw TEntityRefusal{problem};
    };
}

void TfrmGoodsBom_Add::FormShown() {
    setWindowTitle(QStringLiteral("BOM信息"));
    // Makes UseNum required and numeric for CheckValue, with 数量 naming it in messages; this is
    // skipped if the generator has no such column.
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName("UseNum")) {
        c->AllowNull = false;
        c->DataType = dtNumber;
        c->Msg = QStringLiteral("数量");
    }
    // On add the product key is the manager's Parameter; on edit the name and unit are reloaded
    // from the material key already in the hidden field.
    gBom_IdW->setText(FEntityManager->KeyValue);
    if (FAction == faAdd)
        GoodsId_Cp_BomW->setText(FEntityManager->Parameter);
    else
        SetMaterial(GoodsId_Yl_BomW->text());
}

// On a database error it warns, and on no row it just returns false. Either way the fields are
// written only after a row is found, so the previous material stays.
bool TfrmGoodsBom_Add::SetMaterial(const QString& goodsId) {
    TVnQuery goods;
    try {
        CurDBAction->Query("select GoodsName,Unit2 from " + goodsTable() + " where Goods_Id=?",
                           {goodsId.toLongLong()}, goods);
    } catch (const TDbError& e) {
        Msg::warn(e.message());
        return false;
    }
    if (goods.IsEmpty())
        return false;
    goods.First();
    GoodsId_Yl_BomW->setText(goodsId);
    edMaterial->setText(goods.FieldByName("GoodsName").AsString());
    lbUnit->setText(goods.FieldByName("Unit2").AsString());
    return true;
}

// The selection offers only goods with GoodsType=0, keyed by Goods_Id; without an operation, or
// when ExectSerGen returns false, the material is unchanged.
bool TfrmGoodsBom_Add::btnSearchClick() {
    if (!CurSoft || !CurSoft->Operation())
        return false;
    TVnGridQuery choice;
    choice.SetDatabase(CurDBAction);
    if (!CurSoft->Operation()->ExectSerGen(&choice, QStringLiteral("原材料信息"), QStringLiteral("Goods_Id"),
                                           "select * from " + goodsTable() + " where GoodsType=0"))
        return false;
    return SetMaterial(choice.FieldByName("Goods_Id").AsString());
}

bool TfrmGoodsBom_Add::btnOkClick() {
    // CheckValue applies the column rules set in FormShown.
    if (!FSQLGenerator->CheckValue())
        return false;
    // The same test AfterHead runs, done first so that a problem is shown as a warning before
    // Submit writes anything.
    const QString problem =
        BomLineProblem(CurDBAction, GoodsId_Cp_BomW->text().toLongLong(),
                       GoodsId_Yl_BomW->text().toLongLong(), gBom_IdW->text().toLongLong());
    if (!problem.isEmpty()) {
        Msg::warn(problem);
        return false;
    }
    if (!Submit())
        return false;
    if (FAction == faAdd && cbContinue->isChecked()) {
        Msg::warn(QStringLiteral("保存成功！请继续"));
        // Continuous add applies only to new lines. If DoShow fails the form closes, still
        // returning true since the line was saved.
        if (!DoShow()) {
            close();
            return true;
        }
        FbSubmit = true;
        // Clears only the material; the product key, quantity and remark stay for the next line.
        GoodsId_Yl_BomW->clear();
        edMaterial->clear();
        lbUnit->clear();
        btnSearch->setFocus();
        return true;
    }
    close();
    return true;
}

TfrmGoodsBom::TfrmGoodsBom(const QString& productName, const QString& productId, QWidget* parent)
    : TVnForm(parent), FProductId(productId) {
    setWindowTitle(QStringLiteral("BOM设置"));
    resize(560, 400);
    lbProduct = new QLabel(productName, this);
    edConversion = named<QLineEdit>(this, "edConversion");
    btnSaveConversion = named<QPushButton>(this, "btnSaveConversion");
    btnSaveConversion->setText(QStringLiteral("保存"));
    tbLines = MakeListTable(this, "tbLines");
    btnAdd = named<QPushButton>(this, "btnAdd");
    btnAdd->setText(QStringLiteral("添加"));
    btnEdit = named<QPushButton>(this, "btnEdit");
    btnEdit->setText(QStringLiteral("修改"));
    btnDel = named<QPushButton>(this, "btnDel");
    btnDel->setText(QStringLiteral("删除"));
    btnClose = named<QPushButton>(this, "btnClose");
    btnClose->setText(QStringLiteral("关闭"));

    auto* conversion = new QHBoxLayout;
    // The entered number is the kilograms in one box, read from the product's Unit2_Num.
    conversion->addWidget(new QLabel(QStringLiteral("单位转换：1 箱="), this));
    conversion->addWidget(edConversion);
    conversion->addWidget(new QLabel(QStringLiteral("公斤"), this));
    conversion->addWidget(btnSaveConversion);
    conversion->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnAdd, btnEdit, btnDel, btnClose})
        buttons->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lbProduct);
    main->addLayout(conversion);
    main->addWidget(new QLabel(QStringLiteral("原料列表"), this));
    main->addWidget(tbLines, 1);
    main->addLayout(buttons);

    connect(btnSaveConversion, &QPushButton::clicked, this, &TfrmGoodsBom::btnSaveConversionClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmGoodsBom::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmGoodsBom::btnEditClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmGoodsBom::btnDelClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// A TDbError from loading the conversion or the lines is shown and returns false, so
// ShowGoodsBomForm does not open the dialog.
bool TfrmGoodsBom::FormShow() {
    try {
        edConversion->setText(CurDBAction
                                  ->ScalarQuery("select Unit2_Num from " + goodsTable() + " where Goods_Id=?",
                                                {FProductId.toLongLong()})
                                  .AsString());
        LoadLines();
        return true;
    } catch (const TDbError& e) {
        Msg::warn(e.message());
        return false;
    }
}

// Joins each line with its material row for name, number and units, in gBom_Id order; errors are
// not caught here.
void TfrmGoodsBom::LoadLines() {
    CurDBAction->Query("select a.*,b.GoodsName,b.GoodsNo,b.Unit,b.Unit2 from " + TDBAction::Prefix() +
                           "Jb_GoodsBom a," + goodsTable() +
                           " b where a.GoodsId_Cp_Bom=? and a.GoodsId_Yl_Bom=b.Goods_Id order by a.gBom_Id",
                       {FProductId.toLongLong()}, FLines);
    FillTable(tbLines, FLines,
              {{"GoodsName", QStringLiteral("名称")},
               {"UseNum", QStringLiteral("使用数量")},
               {"Unit2", QStringLiteral("单位")},
               {"BomRemark", QStringLiteral("备注")}});
}

// Copies the record at the table's current row, treating table row i as record i of FLines; no
// selection, or a row past the records, gives an empty query.
TVnQuery TfrmGoodsBom::CurrentLine() const {
    TVnQuery line;
    const int row = tbLines->currentRow();
    if (row < 0 || row >= FLines.RecordCount())
        return line;
    QList<QVariantList> values;
    QVariantList one;
    for (int f = 0; f < FLines.FieldCount(); ++f)
        one << FLines.Value(row, f);
    values << one;
    line.SetData(FLines.FieldNames(), values);
    line.First();
    return line;
}

bool TfrmGoodsBom::btnSaveConversionClick() {
    if (!SaveUnitConversion(FProductId.toLongLong(), edConversion->text()).ok)
        return false;
    Msg::warn(QStringLiteral("已成功保存设置！"));
    return true;
}

bool TfrmGoodsBom::btnAddClick() {
    TVnQuery line = CurrentLine();
    // Add passes the current row even when none is selected. The product key goes as Parameter, a
    // positive result counts as success, and the callback reloads the list.
    return TEntityManager::CreateEntityManager(
               faAdd, kBomEntity, &line, [] { return new TfrmGoodsBom_Add; }, FProductId,
               [this] { LoadLines(); }) > 0;
}

bool TfrmGoodsBom::btnEditClick() {
    TVnQuery line = CurrentLine();
    // Edit needs a selected line and returns false without one.
    if (line.IsEmpty())
        return false;
    return TEntityManager::CreateEntityManager(
               faEdit, kBomEntity, &line, [] { return new TfrmGoodsBom_Add; }, FProductId,
               [this] { LoadLines(); }) > 0;
}

bool TfrmGoodsBom::btnDelClick() {
    TVnQuery line = CurrentLine();
    if (line.IsEmpty())
        return false;
    // Delete builds its manager by hand: the one-row copy as data set, the BOM caption, settings
    // from GetIniParams and the reload as Refresh.
    TEntityManager manager;
    manager.DataSet = &line;
    manager.Caption = kBomEntity;
    manager.GetIniParams();
    manager.Refresh = [this] { LoadLines(); };
    return manager.Delete();
}

void ShowGoodsBomForm(const QString& name, const QString& id) {
    TfrmGoodsBom form(name, id);
    if (form.FormShow())
        form.exec();
}

} // namespace Invx_GoodsGL
