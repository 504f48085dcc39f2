/*
 * The goods form that TEntityManager runs for adding and editing. The constructor builds the
 * widgets, with two hidden line edits holding the type key and the category code. FormShown sets
 * the SQL generator's column rules, fills the supplier list and the category's type tree, and
 * shows the type name. btnOkClick checks the values, submits them, and then either closes the form
 * or prepares it for the next goods when continuous adding is on.
 */
#include "frm_Goods.h"
#include "DbError.h"
#include "GoodsService.h"
#include "MessageService.h"
#include "ObjTypeTree.h"
#include "TvDbgCombobox.h"
#include "VnDbAction.h"
#include "VnQuery.h"
#include "VnSoft.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Invx_GoodsGL {

namespace {

// Creates a widget under `parent` and gives it the object name written in Latin-1.
template <class W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Number columns and the names their messages use.
const QList<QPair<const char*, const char*>> kNumberColumns{
    {"LastIn_Price", "成本"},     {"LastSa_Price", "售价"},  {"Unit2_Num", "单位换算"},
    {"Unit2_Price", "单位2单价"}, {"Bot_Num", "最低库存量"}, {"Top_Num", "最高库存量"},
    {"G_Length", "长"},           {"G_Width", "宽"},         {"G_Height", "高"},
};

} // namespace

TfrmGoods::TfrmGoods(QWidget* parent) : TEntityManagerForm(parent) {
    resize(560, 430);
    cbTypeName = named<TTvDbgCombobox>(this, "cbTypeName");
    cbTypeName->HqResultType = TreeView;
    // The type name cannot be typed in. The type is picked in tvType, and its click handler below
    // writes the chosen key.
    cbTypeName->setReadOnly(true);
    tvType = named<QTreeWidget>(this, "tvType");
    tvType->setHeaderHidden(true);
    cbTypeName->SetHqTreeView(tvType);
    // The hidden key and category fields are still added to the layout, below the grid.
    TypeId_GoodsW = named<QLineEdit>(this, "TypeId_GoodsW");
    TypeId_GoodsW->hide();
    GoodsTypeW = named<QLineEdit>(this, "GoodsTypeW");
    GoodsTypeW->hide();
    GoodsNoW = named<QLineEdit>(this, "GoodsNoW");
    UseFlagW = named<QCheckBox>(this, "UseFlagW");
    UseFlagW->setText(QStringLiteral("有效"));
    // New goods start out marked as valid.
    UseFlagW->setChecked(true);
    GoodsNameW = named<QLineEdit>(this, "GoodsNameW");
    GoodsName_EW = named<QLineEdit>(this, "GoodsName_EW");
    DepartW = named<QLineEdit>(this, "DepartW");
    UnitW = named<QLineEdit>(this, "UnitW");
    Unit2_NumW = named<QLineEdit>(this, "Unit2_NumW");
    Unit2W = named<QLineEdit>(this, "Unit2W");
    LastIn_PriceW = named<QLineEdit>(this, "LastIn_PriceW");
    LastSa_PriceW = named<QLineEdit>(this, "LastSa_PriceW");
    Unit2_PriceW = named<QLineEdit>(this, "Unit2_PriceW");
    Bot_NumW = named<QLineEdit>(this, "Bot_NumW");
    Top_NumW = named<QLineEdit>(this, "Top_NumW");
    Remark_GoodsW = named<QPlainTextEdit>(this, "Remark_GoodsW");
    Remark_GoodsW->setFixedHeight(54);
    G_LengthW = named<QLineEdit>(this, "G_LengthW");
    G_WidthW = named<QLineEdit>(this, "G_WidthW");
    G_HeightW = named<QLineEdit>(this, "G_HeightW");
    lbDefaultClient = new QLabel(QStringLiteral("默认供应商："), this);
    DefaultClientW = named<QComboBox>(this, "DefaultClientW");
    DefaultClientW->setEditable(true);
    cbContinue = named<QCheckBox>(this, "cbContinue");
    cbContinue->setText(QStringLiteral("连续添加"));
    btnOk = named<QPushButton>(this, "btnOk");
    btnOk->setText(QStringLiteral("保存"));
    btnCancel = named<QPushButton>(this, "btnCancel");
    btnCancel->setText(QStringLiteral("取消"));

    auto* grid = new QGridLayout;
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    grid->addWidget(label("分   类："), 0, 0);
    grid->addWidget(cbTypeName, 0, 1, 1, 3);
    grid->addWidget(label("编   号："), 1, 0);
    grid->addWidget(GoodsNoW, 1, 1);
    grid->addWidget(UseFlagW, 1, 2);
    grid->addWidget(label("名   称："), 2, 0);
    grid->addWidget(GoodsNameW, 2, 1);
    grid->addWidget(label("英文名称："), 2, 2);
    grid->addWidget(GoodsName_EW, 2, 3);
    grid->addWidget(label("规格型号："), 3, 0);
    grid->addWidget(DepartW, 3, 1, 1, 3);
    auto* units = new QHBoxLayout;
    units->addWidget(UnitW);
    units->addWidget(label("="));
    units->addWidget(Unit2_NumW);
    units->addWidget(Unit2W);
    grid->addWidget(label("计量单位："), 4, 0);
    grid->addLayout(units, 4, 1, 1, 3);
    grid->addWidget(label("参考成本："), 5, 0);
    grid->addWidget(LastIn_PriceW, 5, 1);
    grid->addWidget(label("参考售价："), 5, 2);
    grid->addWidget(LastSa_PriceW, 5, 3);
    grid->addWidget(label("单位2单价："), 6, 0);
    grid->addWidget(Unit2_PriceW, 6, 1);
    grid->addWidget(label("最低库存量："), 7, 0);
    grid->addWidget(Bot_NumW, 7, 1);
    grid->addWidget(label("最高库存量："), 7, 2);
    grid->addWidget(Top_NumW, 7, 3);
    auto* sizes = new QHBoxLayout;
    sizes->addWidget(label("长："));
    sizes->addWidget(G_LengthW);
    sizes->addWidget(label("宽："));
    sizes->addWidget(G_WidthW);
    sizes->addWidget(label("高："));
    sizes->addWidget(G_HeightW);
    grid->addLayout(sizes, 8, 1, 1, 3);
    grid->addWidget(lbDefaultClient, 9, 0);
    grid->addWidget(DefaultClientW, 9, 1, 1, 3);
    grid->addWidget(label("附加说明："), 10, 0);
    grid->addWidget(Remark_GoodsW, 10, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbContinue);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addWidget(TypeId_GoodsW);
    main->addWidget(GoodsTypeW);
    main->addLayout(buttons);

    // The node's UserRole data is taken as the type key. Nodes that have no such data give an
    // empty key.
    connect(tvType, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        if (node)
            TypeId_GoodsW->setText(node->data(0, Qt::UserRole).toString());
    });
    connect(btnOk, &QPushButton::clicked, this, &TfrmGoods::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmGoods::CloseForm);
}

// GoodsName becomes required, and each number column is typed as a number with the caption its
// messages use. Columns the generator does not have are skipped, and the rules are applied again
// on every show.
void TfrmGoods::setColumnRules() {
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName("GoodsName")) {
        c->AllowNull = false;
        c->Msg = QStringLiteral("名称");
    }
    for (const auto& [column, caption] : kNumberColumns) {
        if (TSQLColumnItem* c = FSQLGenerator->ColumnByName(QString::fromLatin1(column))) {
            c->DataType = dtNumber;
            c->Msg = QString::fromUtf8(caption);
        }
    }
}

void TfrmGoods::FormShown() {
    setWindowTitle(QStringLiteral("商品信息"));
    setColumnRules();
    // Continuous adding is offered only when adding.
    cbContinue->setVisible(FAction == faAdd);
    if (FAction == faAdd) {
        // When adding, the category code comes from the entity parameter. The default type is used
        // only when no type key is set yet.
        GoodsTypeW->setText(FEntityManager->Parameter);
        if (TypeId_GoodsW->text().isEmpty() && !DefaultTypeId.isEmpty())
            TypeId_GoodsW->setText(DefaultTypeId);
    }
    // An empty or non-numeric category gives 0. For example, "2" takes the type tree of
    // GoodsFlagOf(2) and hides the default supplier, which is shown only for category 0.
    const int category = GoodsTypeW->text().toInt();
    const QString flag = GoodsFlagOf(category);
    lbDefaultClient->setVisible(category == 0);
    DefaultClientW->setVisible(category == 0);
    try {
        // The supplier list is filled only once per form: the clients with ClientType 1, ordered
        // by name. The typed text is saved before addItem and restored after it.
        if (DefaultClientW->count() == 0) {
            const QString current = DefaultClientW->currentText();
            TVnQuery suppliers;
            CurDBAction->Query("select ClientName from " + TDBAction::Prefix() +
                                   "Jb_Client where ClientType=1 order by ClientName",
                               {}, suppliers);
            for (suppliers.First(); !suppliers.Eof(); suppliers.Next())
                DefaultClientW->addItem(suppliers.FieldByName("ClientName").AsString());
            DefaultClientW->setCurrentText(current);
        }
        // The type tree is also filled only once, and it shows only the category's own tree.
        if (tvType->topLevelItemCount() == 0 && CurSoft && CurSoft->ObjTypeTree())
            CurSoft->ObjTypeTree()->GetTreeData(tvType, flag, QString());
        showTypeName();
    } catch (const TDbError& e) {
        Msg::warn(e.message());
    }
}

void TfrmGoods::showTypeName() {
    const QString typeId = TypeId_GoodsW->text().trimmed();
    // An empty key or a key of "0" means no type, so the name box is cleared.
    if (typeId.isEmpty() || typeId == QLatin1String("0")) {
        cbTypeName->clear();
        return;
    }
    cbTypeName->setText(
        CurDBAction
            ->ScalarQuery("select TypeName from " + TDBAction::Prefix() + "Jb_GoodsType where MeId=?",
                          {typeId.toLongLong()})
            .AsString());
}

bool TfrmGoods::btnOkClick() {
    // The trimmed goods number is handed to the manager before the generator's checks run.
    FEntityManager->SameParamValue = GoodsNoW->text().trimmed();
    if (!FSQLGenerator->CheckValue())
        return false;
    // Agency goods, category "2", must also pass the price test. For example, a cost of "10" with
    // a sale price of "8" is refused, and focus goes to the sale price.
    if (GoodsTypeW->text().trimmed() == QLatin1String("2")) {
        if (const QString problem = AgencyPriceProblem(LastIn_PriceW->text(), LastSa_PriceW->text());
            !problem.isEmpty()) {
            Msg::warn(problem);
            LastSa_PriceW->setFocus();
            return false;
        }
    }
    // When Submit fails the form stays open with its values.
    if (!Submit())
        return false;
    if (FAction == faAdd && cbContinue->isChecked()) {
        Msg::warn(QStringLiteral("保存成功！请继续"));
        // A fresh key for the next goods; everything but number and name stays.
        if (!DoShow()) {
            close();
            return true;
        }
        FbSubmit = true; // the goods before is saved: the list is reloaded
        // Only the number and the name are cleared. The type, units, prices and other fields are
        // carried over to the next goods.
        GoodsNoW->clear();
        GoodsNameW->clear();
        GoodsNoW->setFocus();
        return true;
    }
    // A save without continuous adding closes the form.
    close();
    return true;
}

} // namespace Invx_GoodsGL
