/*
 * The goods module frame: a splitter with the category's type tree on the left and, on the right,
 * a toolbar, a search bar and a grid of goods. MSGModuleFrameCommand ties the frame to its module
 * name by setting the category code of new goods, the grid's layout, the toolbar's rights, the
 * list query and the search panel, and then it loads the tree. Selecting a tree node stores the
 * node's key, its subtree keys and its parent key, and opens the LEFT_TV_SQL list for that
 * subtree. The toolbar and tree menu actions check a right and read the current grid row. They
 * then pass the work to an entity form, a dialog or the goods service, and reload the list or the
 * tree. Statements from the settings and the search panel are checked with IsSingleSelect, and the
 * reads run under a TDbReadOnly guard.
 */
#include "HqModuleFrame.h"
#include "GoodsService.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "ObjTypeTree.h"
#include "Operation.h"
#include "VnDbAction.h"
#include "VnDbGrid.h"
#include "VnEntityManager.h"
#include "VnGridQuery.h"
#include "VnQuery.h"
#include "VnSearchPanel.h"
#include "VnSoft.h"
#include "frm_Goods.h"
#include "frm_GoodsBom.h"
#include "frm_GoodsPic.h"
#include "frm_GoodsPrice.h"
#include "frm_GoodsPriceChange.h"
#include "frm_GoodsType.h"
#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Invx_GoodsGL {

namespace {

// The title of the message boxes, and the entity names passed to TEntityManager for the goods form
// and the type form.
const QString kTip = QStringLiteral("提示");
const QString kGoodsEntity = QStringLiteral("商品基本信息");
const QString kTypeEntity = QStringLiteral("商品类型管理");

// The index is padded to two digits, so 2 gives "NavIcons/32/02.png" and 55 gives
// "NavIcons/32/55.png", under the system path.
QIcon navIcon(int index) {
    return QIcon(IniInfo::SysPath() + QStringLiteral("NavIcons/32/%1.png").arg(index, 2, 10, QChar(u'0')));
}

// The caption is also the tooltip and the "hint" property. The "category" property is set only
// when one is given, and here only the BOM and discount actions receive one.
QAction* makeAction(QObject* owner, const QString& name, const QString& caption, int image,
                    const QString& category = {}) {
    auto* action = new QAction(navIcon(image), caption, owner);
    action->setObjectName(name);
    action->setToolTip(caption);
    action->setProperty("hint", caption);
    if (!category.isEmpty())
        action->setProperty("category", category);
    return action;
}

// Returns null when there is no CurSoft, so each caller must check the result before use.
TOperation* currentOperation() {
    return CurSoft ? CurSoft->Operation() : nullptr;
}

// When there is no operation object, the right counts as not held and this function shows the
// no-right warning itself. Otherwise CheckHaveRight decides.
bool holdsRight(const QString& right) {
    if (TOperation* operation = currentOperation())
        return operation->CheckHaveRight(right, true);
    Msg::warn(QStringLiteral("对不起，您没有该操作权限！"), kTip);
    return false;
}

// A TDbError shows its own message(); any other exception shows what() read as UTF-8.
void showError(const std::exception& e) {
    const auto* db = dynamic_cast<const TDbError*>(&e);
    Msg::error(db ? db->message() : QString::fromUtf8(e.what()));
}

// Images of the type tree: 0 for a node with children, 1 for a leaf.
void setTreeImages(QTreeWidgetItem* item, const QIcon& branch, const QIcon& leaf) {
    // The function recurses through the whole subtree, so a node gets the branch icon exactly when
    // it has children at the time of the call.
    item->setIcon(0, item->childCount() > 0 ? branch : leaf);
    for (int i = 0; i < item->childCount(); ++i)
        setTreeImages(item->child(i), branch, leaf);
}

} // namespace

THqModuleFrame::THqModuleFrame(QWidget* parent) : TModuleFrameBase(parent) {
    resize(937, 541);
    pnMain = new QWidget(this);
    pnMain->setObjectName("pnMain");
    splitter = new QSplitter(Qt::Horizontal, pnMain);
    // buildTree parents gbTree to the splitter, and buildSearchBar parents pnSearch to GroupBox2,
    // so both of these must exist before the calls.
    buildTree();
    GroupBox2 = new QGroupBox(QStringLiteral("商品列表"), splitter);
    GroupBox2->setObjectName("GroupBox2");

    hqTb = new QToolBar(GroupBox2);
    hqTb->setObjectName("hqTb");
    hqTb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    hqTb->setIconSize(QSize(22, 22));
    hqTb->setMovable(false);
    hqTb->setCursor(Qt::PointingHandCursor);
    hqTb->setStyleSheet(QStringLiteral("QToolButton { min-width: 72px; min-height: 38px; }"));
    buildActions();
    buildSearchBar();

    DbgMain = new TVnDbGrid(GroupBox2);
    DbgMain->setObjectName("DbgMain");
    DbgMain->SetRowSelect(true);
    adoQmain = new TVnGridQuery(this);
    adoQmain->setObjectName("adoQmain");

    auto* box = new QVBoxLayout(GroupBox2);
    box->setContentsMargins(2, 2, 2, 2);
    box->setSpacing(2);
    box->addWidget(hqTb);
    box->addWidget(pnSearch);
    box->addWidget(DbgMain, 1);
    // The insertion order puts the tree on the left. Stretch factor 1 on index 1 gives all extra
    // width to the goods list, and the start sizes 188 + 749 add up to the frame's 937 pixels.
    splitter->addWidget(gbTree);
    splitter->addWidget(GroupBox2);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({188, 749});
    auto* main = new QVBoxLayout(pnMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(splitter);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnMain);
}

THqModuleFrame::~THqModuleFrame() = default;

void THqModuleFrame::buildTree() {
    gbTree = new QGroupBox(QStringLiteral("商品类型列表"), splitter);
    gbTree->setObjectName("gbTree");
    TvLeft = new QTreeWidget(gbTree);
    TvLeft->setObjectName("TvLeft");
    TvLeft->setHeaderHidden(true);
    TvLeft->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* box = new QVBoxLayout(gbTree);
    box->setContentsMargins(2, 2, 2, 2);
    box->addWidget(TvLeft);

    // The tree's menu holds four type actions. Each one needs a selected node, and all except "add
    // child" refuse a category root.
    pmTv = new QMenu(this);
    Ac_TypeAdd_S = pmTv->addAction(QStringLiteral("添加同级"));
    Ac_TypeAdd_S->setObjectName("Ac_TypeAdd_S");
    Ac_TypeAdd_C = pmTv->addAction(QStringLiteral("添加子级"));
    Ac_TypeAdd_C->setObjectName("Ac_TypeAdd_C");
    Ac_TypeEdit = pmTv->addAction(QStringLiteral("修改"));
    Ac_TypeEdit->setObjectName("Ac_TypeEdit");
    Ac_TypeDel = pmTv->addAction(QStringLiteral("删除"));
    Ac_TypeDel->setObjectName("Ac_TypeDel");
    connect(Ac_TypeAdd_S, &QAction::triggered, this, &THqModuleFrame::Ac_TypeAdd_SExecute);
    connect(Ac_TypeAdd_C, &QAction::triggered, this, &THqModuleFrame::Ac_TypeAdd_CExecute);
    connect(Ac_TypeEdit, &QAction::triggered, this, &THqModuleFrame::Ac_TypeEditExecute);
    connect(Ac_TypeDel, &QAction::triggered, this, &THqModuleFrame::Ac_TypeDelExecute);
    // The click point is in viewport coordinates, so it is mapped to global coordinates before the
    // menu pops up.
    connect(TvLeft, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmTv->popup(TvLeft->viewport()->mapToGlobal(at)); });
    // Every change of selection reloads the goods list. LoadTree blocks this signal while it
    // refills the tree.
    connect(TvLeft, &QTreeWidget::itemSelectionChanged, this, &THqModuleFrame::TvLeftSelected);
}

void THqModuleFrame::buildActions() {
    const QString products = QStringLiteral("生产成品信息");
    Ac_Add = makeAction(this, "Ac_Add", QStringLiteral("增加"), 2);
    Ac_Edit = makeAction(this, "Ac_Edit", QStringLiteral("修改"), 3);
    Ac_Del = makeAction(this, "Ac_Del", QStringLiteral("删除"), 4);
    AcXXZL = makeAction(this, "AcXXZL", QStringLiteral("详细资料"), 5);
    // AcXXZL is hidden and has no triggered handler. It is still part of hqAcl.
    AcXXZL->setVisible(false);
    AcPriceGl = makeAction(this, "AcPriceGl", QStringLiteral("价格变动管理"), 12);
    AcBom = makeAction(this, "AcBom", QStringLiteral("BOM设置"), 13, products);
    AcPrice = makeAction(this, "AcPrice", QStringLiteral("折扣管理"), 14, products);
    Ac_PIc = makeAction(this, "Ac_PIc", QStringLiteral("货品图档"), 15);
    AcPRN = makeAction(this, "AcPRN", QStringLiteral("打印"), 24);
    AcExp = makeAction(this, "AcExp", QStringLiteral("导出"), 23);
    AcReflash = makeAction(this, "AcReflash", QStringLiteral("刷新"), 55);
    // This list is handed to InitActionToToolButton on the module command. Its order is the order
    // in which the actions are handed over.
    hqAcl = {Ac_Add, Ac_Edit, Ac_Del, AcXXZL, AcPriceGl, AcBom, AcPrice, Ac_PIc, AcPRN, AcExp, AcReflash};
    connect(Ac_Add, &QAction::triggered, this, &THqModuleFrame::Ac_AddExecute);
    connect(Ac_Edit, &QAction::triggered, this, &THqModuleFrame::Ac_EditExecute);
    connect(Ac_Del, &QAction::triggered, this, &THqModuleFrame::Ac_DelExecute);
    connect(AcPriceGl, &QAction::triggered, this, &THqModuleFrame::AcPriceGlExecute);
    connect(AcBom, &QAction::triggered, this, &THqModuleFrame::AcBomExecute);
    connect(AcPrice, &QAction::triggered, this, &THqModuleFrame::AcPriceExecute);
    connect(Ac_PIc, &QAction::triggered, this, &THqModuleFrame::Ac_PIcExecute);
    connect(AcPRN, &QAction::triggered, this, &THqModuleFrame::AcPRNExecute);
    connect(AcExp, &QAction::triggered, this, &THqModuleFrame::AcExpExecute);
    connect(AcReflash, &QAction::triggered, this, &THqModuleFrame::AcReflashExecute);
}

void THqModuleFrame::buildSearchBar() {
    pnSearch = new QFrame(GroupBox2);
    pnSearch->setObjectName("pnSearch");
    pnSearch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnSearch->setFixedHeight(28);
    VnSearchPanel1 = new TVnSearchPanel(pnSearch);
    VnSearchPanel1->setObjectName("VnSearchPanel1");
    VnSearchPanel1->setFixedWidth(518);
    Panel2 = new QFrame(pnSearch);
    Panel2->setObjectName("Panel2");
    Panel2->setFixedWidth(10);
    Panel1 = new QFrame(pnSearch);
    Panel1->setObjectName("Panel1");
    // Panel1 has no handler of its own; eventFilter catches its double clicks.
    Panel1->installEventFilter(this);
    // The count label is created hidden and nothing in this file shows it.
    lbNum = new QLabel(QStringLiteral("共〖〗"), Panel1);
    lbNum->setObjectName("lbNum");
    lbNum->hide();
    auto* row = new QHBoxLayout(pnSearch);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    row->addWidget(VnSearchPanel1);
    row->addWidget(Panel2);
    row->addWidget(Panel1, 1);
}

// A double click on Panel1 is consumed and runs Panel1DblClick. All other events go on to the base
// class.
bool THqModuleFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::MouseButtonDblClick) {
        Panel1DblClick();
        return true;
    }
    return TModuleFrameBase::eventFilter(watched, event);
}

// For example, the module name "原材料信息" sets FGoodsType to 0 and names the grid, the hint and the
// toolbar's right prefix. Without an operation object the method returns early, so the list, the
// search panel and the tree stay unset.
void THqModuleFrame::MSGModuleFrameCommand(TModuleCommandEvent*) {
    const QString module = ModuleName();
    FGoodsType = GoodsCategoryOf(module);
    DbgMain->SetModuleName(module);
    adoQmain->SetDatabase(CurDBAction);
    DbgMain->SetHint(module);
    SetFrameHint(hqTb, module);
    TOperation* operation = currentOperation();
    if (!operation)
        return;
    operation->InitActionToToolButton(hqTb, hqAcl, module);

    // An empty OUTLOOKSQL counts as acceptable. A statement that is not one select is reported
    // with its reason, and openList = false is passed on to InitFmt.
    const QString listSql = IniInfo::ReadString(IniInfo::MainIni(), QStringLiteral("OUTLOOKSQL"), module);
    QString reason;
    const bool openList = listSql.trimmed().isEmpty() || TDBAction::IsSingleSelect(listSql, &reason);
    if (!openList)
        Msg::warn(QStringLiteral("列表查询语句已拒绝执行（%1）：\n%2").arg(reason, listSql), kTip);
    try {
        // The guard covers InitFmt, which receives the list query and the grid. Any exception is
        // shown, and setup continues with the search panel and the tree.
        TDbReadOnly readOnly(CurDBAction);
        operation->InitFmt(module, openList, adoQmain, DbgMain);
    } catch (const std::exception& e) {
        showError(e);
    }

    VnSearchPanel1->TableName = module;
    VnSearchPanel1->Init();
    // Statements from the search panel go through the same single-select check and read-only guard
    // as the tree's list.
    VnSearchPanel1->SetOpenStatement([this](const QString& sql) { return openSettingsSql(sql); });
    LoadTree();
}

void THqModuleFrame::LoadTree() {
    try {
        // QSignalBlocker stops the refill from firing itemSelectionChanged, so reloading the tree
        // does not reopen the goods list. After the refill, icon 35 marks branches and icon 36
        // marks leaves.
        const QSignalBlocker quiet(TvLeft);
        CurSoft->ObjTypeTree()->GetTreeData(TvLeft, ModuleName(), QString());
        for (int i = 0; i < TvLeft->topLevelItemCount(); ++i)
            setTreeImages(TvLeft->topLevelItem(i), navIcon(35), navIcon(36));
    } catch (const std::exception& e) {
        showError(e);
    }
}

// The key, the subtree keys and the parent key are stored even when LEFT_TV_SQL is empty. In that
// case the list keeps its previous rows while the add and type actions use the new node.
void THqModuleFrame::TvLeftSelected() {
    QTreeWidgetItem* node = TvLeft->currentItem();
    if (!node)
        return;
    FTvName = node->text(0);
    gbTree->setTitle(QStringLiteral("商品类型列表【") + FTvName + QStringLiteral("】"));
    FTvId = TObjTypeTreeFun::GetTvId(TvLeft);
    FTvIds = TObjTypeTreeFun::GetTvId_S(TvLeft);
    FTvIdP = TObjTypeTreeFun::GetTvId_P(TvLeft);
    const QString sql = IniInfo::ReadString(IniInfo::MainIni(), QStringLiteral("LEFT_TV_SQL"), ModuleName());
    if (sql.trimmed().isEmpty())
        return;
    openSettingsSql(TObjTypeTreeFun::ReplaceTvIds(sql, TObjTypeTreeFun::SubtreeIds(node)));
}

// A refused statement is reported with its reason and leaves the list untouched. An accepted one
// opens under the read-only guard, and any exception is shown and gives false.
bool THqModuleFrame::openSettingsSql(const QString& sql) {
    QString reason;
    if (!TDBAction::IsSingleSelect(sql, &reason)) {
        Msg::warn(QStringLiteral("查询语句已拒绝执行（%1）：\n%2").arg(reason, sql), kTip);
        return false;
    }
    try {
        TDbReadOnly readOnly(CurDBAction);
        return adoQmain->Open(sql);
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

// The right is the frame hint, "_" and the action's text. For example, hint "原材料信息" and Ac_Add
// give "原材料信息_增加".
QString THqModuleFrame::actionRight(const QAction* action) const {
    return FrameHint(hqTb) + QStringLiteral("_") + action->text();
}

bool THqModuleFrame::holdsActionRight(const QAction* action) const {
    return holdsRight(actionRight(action));
}

// Returns false when the list is closed or empty, or when the copied row has no Goods_Id. The row
// is positioned on its first record.
bool THqModuleFrame::currentGoods(TVnQuery& row) const {
    if (!adoQmain->Active() || adoQmain->IsEmpty())
        return false;
    adoQmain->CurrentRecord(row);
    row.First();
    return !row.IsEmpty() && !row.FieldByName("Goods_Id").IsNull();
}

// Refreshes the list under a read-only guard. An exception is shown, and the old rows stay in
// place.
void THqModuleFrame::reloadList() {
    try {
        TDbReadOnly readOnly(CurDBAction);
        adoQmain->Refresh();
    } catch (const std::exception& e) {
        showError(e);
    }
}

// The current row is passed even when there is none, because the result of currentGoods is ignored
// here. The category code goes in as the entity parameter, and the selected type key is copied at
// call time so it becomes the new form's DefaultTypeId.
bool THqModuleFrame::Ac_AddExecute() {
    if (!holdsActionRight(Ac_Add))
        return false;
    TVnQuery row;
    currentGoods(row);
    const QString category = QString::number(FGoodsType);
    const QString typeId = FTvId;
    return TEntityManager::CreateEntityManager(
               faAdd, kGoodsEntity, &row,
               [category, typeId] {
                   auto* form = new TfrmGoods;
                   form->DefaultTypeId = typeId;
                   return form;
               },
               category, [this] { reloadList(); }) > 0;
}

bool THqModuleFrame::Ac_EditExecute() {
    if (!holdsActionRight(Ac_Edit))
        return false;
    TVnQuery row;
    if (!currentGoods(row))
        return false;
    return TEntityManager::CreateEntityManager(
               faEdit, kGoodsEntity, &row, [] { return new TfrmGoods; }, QString::number(FGoodsType),
               [this] { reloadList(); }) > 0;
}

// The order is: right, current row, use test, question, delete, reload. A database error in the
// use test is shown and stops the action before the question.
bool THqModuleFrame::Ac_DelExecute() {
    if (!holdsActionRight(Ac_Del))
        return false;
    TVnQuery row;
    if (!currentGoods(row))
        return false;
    const qint64 id = row.FieldByName("Goods_Id").AsLargeInt();
    try {
        // Told before the question; asked again inside the delete.
        if (const QString why = GoodsInUse(CurDBAction, id); !why.isEmpty()) {
            Msg::warn(why, kTip);
            return false;
        }
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
    if (!Msg::ask(QStringLiteral("您是否确定删除商品信息？"), kTip))
        return false;
    // DeleteGoods repeats the use test in its transaction and reports its own failures. The list
    // is reloaded only after a successful delete.
    if (!DeleteGoods(id).ok)
        return false;
    reloadList();
    return true;
}

// The list is reloaded after the dialog because a price change also rewrites the goods' three
// prices.
bool THqModuleFrame::AcPriceGlExecute() {
    if (!holdsActionRight(AcPriceGl))
        return false;
    TVnQuery row;
    if (!currentGoods(row))
        return false;
    ShowGoodsPriceChange(row.FieldByName("Goods_Id").AsString());
    reloadList();
    return true;
}

bool THqModuleFrame::AcBomExecute() {
    if (!holdsActionRight(AcBom))
        return false;
    TVnQuery row;
    if (!currentGoods(row))
        return false;
    // The BOM dialog receives the name and key of the goods. Nothing in the list is reloaded
    // afterwards.
    ShowGoodsBomForm(row.FieldByName("GoodsName").AsString(), row.FieldByName("Goods_Id").AsString());
    return true;
}

bool THqModuleFrame::AcPriceExecute() {
    if (!holdsActionRight(AcPrice))
        return false;
    // This is the only goods action that needs no current row.
    ShowGoodsPriceGl();
    return true;
}

bool THqModuleFrame::Ac_PIcExecute() {
    if (!holdsActionRight(Ac_PIc))
        return false;
    TVnQuery row;
    if (!currentGoods(row))
        return false;
    // The attachment kind depends on the module's category, so category 1 gives "商品信息1".
    ShowGoodsPicForm(row.FieldByName("GoodsName").AsString(), row.FieldByName("Goods_Id").AsString(),
                     GoodsPictureKind(FGoodsType));
    return true;
}

bool THqModuleFrame::AcPRNExecute() {
    try {
        if (!holdsActionRight(AcPRN))
            return false;
        TVnQuery current;
        adoQmain->CurrentRecord(current);
        // The current record, whatever it holds, and the module name go to RunPrnDll. Exceptions,
        // including those from the rights check, are shown and give false.
        CurDBAction->RunPrnDll(&current, ModuleName());
        return true;
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

bool THqModuleFrame::AcExpExecute() {
    try {
        if (!holdsActionRight(AcExp))
            return false;
        return DbgMain->Export();
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

bool THqModuleFrame::AcReflashExecute() {
    // Before any list has been opened the query has no SQL, so refreshing is refused.
    if (adoQmain->Sql().isEmpty())
        return false;
    reloadList();
    return true;
}

bool THqModuleFrame::Panel1DblClick() {
    try {
        // holdsRight already returns false when there is no operation object, so
        // currentOperation() cannot be null on the next line.
        if (!holdsRight(QStringLiteral("系统设置")))
            return false;
        currentOperation()->AddRightData(QString(), hqTb);
        Msg::warn(QStringLiteral("已成功设置相关权限！"), kTip);
        return true;
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

// The type tree's actions change the category's classification: one right
// of the module guards all four.
bool THqModuleFrame::typeForm(bool edit, const QString& parentId) {
    // The right is the module name followed by "_类型维护". When editing, the selected type is read
    // again by FTvId, and the form is not shown if no row is found.
    if (!holdsRight(ModuleName() + QStringLiteral("_类型维护")))
        return false;
    TVnQuery row;
    if (edit) {
        try {
            CurDBAction->Query("select * from " + TDBAction::Prefix() + "Jb_GoodsType where MeId=?",
                               {FTvId.toLongLong()}, row);
        } catch (const std::exception& e) {
            showError(e);
            return false;
        }
        if (row.IsEmpty())
            return false;
        row.First();
    }
    // parentId goes in as the entity parameter. The tree is reloaded only when the form returns a
    // key above zero.
    const int key = TEntityManager::CreateEntityManager(
        edit ? faEdit : faAdd, kTypeEntity, &row, [] { return new TfrmGoodsType; }, parentId);
    if (key <= 0)
        return false;
    LoadTree();
    return true;
}

bool THqModuleFrame::Ac_TypeAdd_SExecute() {
    // The category roots are installation data; no sibling of a root.
    if (!TvLeft->currentItem() || FTvIdP == QLatin1String("0"))
        return false;
    // A sibling is added under the selected node's parent key.
    return typeForm(false, FTvIdP);
}

bool THqModuleFrame::Ac_TypeAdd_CExecute() {
    // A child may be added below any node, category roots included, so only this menu action works
    // on a root.
    if (!TvLeft->currentItem())
        return false;
    return typeForm(false, FTvId);
}

bool THqModuleFrame::Ac_TypeEditExecute() {
    if (!TvLeft->currentItem() || FTvIdP == QLatin1String("0"))
        return false;
    // The parent key is passed unchanged while the selected type is edited. A parent key of "0"
    // marks a root and is refused.
    return typeForm(true, FTvIdP);
}

bool THqModuleFrame::Ac_TypeDelExecute() {
    // The same root guard and right apply as for editing. DeleteGoodsType then refuses a type that
    // still has subtypes or goods.
    if (!TvLeft->currentItem() || FTvIdP == QLatin1String("0"))
        return false;
    if (!holdsRight(ModuleName() + QStringLiteral("_类型维护")))
        return false;
    if (!Msg::ask(QStringLiteral("您是否确定删除该商品类型？"), kTip))
        return false;
    if (!DeleteGoodsType(FTvId.toLongLong()).ok)
        return false;
    LoadTree();
    return true;
}

} // namespace Invx_GoodsGL
