/*
 * Shows stock as a goods-type tree beside a toolbar, a search bar and a grid, for either the
 * per-goods list or the batch list, told apart by module name. MSGModuleFrameCommand must run
 * first: it binds the query to the database, loads the tree and has the operation set up format
 * and toolbar. reload then picks the query from the shown day and the selected type subtree:
 * settings SQL that must be a single select and runs read-only, or a computed past-day query. Each
 * action first checks a right built from the toolbar hint and its caption.
 */
#include "KcModuleFrame.h"
#include "EntityService.h"
#include "IniInfo.h"
#include "InvxAppVcl.h"
#include "MessageService.h"
#include "ObjTypeTree.h"
#include "Operation.h"
#include "StockAtDate.h"
#include "StockRowEdit.h"
#include "VnDbAction.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnSearchPanel.h"
#include "VnSoft.h"
#include "frm_KcData.h"
#include "frm_Xxzl.h"
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Invx_KcGL {

namespace {

const QString kTip = QStringLiteral("提示");

// Pads the index to two digits under the system path, e.g. 3 gives NavIcons/32/03.png and 55 gives
// NavIcons/32/55.png.
QIcon toolbarIcon(int index) {
    return QIcon(IniInfo::SysPath() + QStringLiteral("NavIcons/32/%1.png").arg(index, 2, 10, QChar(u'0')));
}

// The caption is also the tooltip and the hint, and becomes the last part of the action's right
// name in actionRight.
QAction* makeAction(QObject* owner, const QString& name, const QString& caption, int image) {
    auto* action = new QAction(toolbarIcon(image), caption, owner);
    action->setObjectName(name);
    action->setToolTip(caption);
    action->setProperty("hint", caption);
    return action;
}

TOperation* currentOperation() {
    return CurSoft ? CurSoft->Operation() : nullptr;
}

// Without a logged-in operation every right is refused with a warning, so a true result means an
// operation exists.
bool holdsRight(const QString& right) {
    TOperation* operation = currentOperation();
    if (operation)
        return operation->CheckHaveRight(right, true);
    Msg::warn(QStringLiteral("对不起，您没有该操作权限！"), kTip);
    return false;
}

// Database errors show their own message, and other exceptions show their what() text.
void showError(const std::exception& e) {
    const auto* db = dynamic_cast<const TDbError*>(&e);
    Msg::error(db ? db->message() : QString::fromUtf8(e.what()));
}

} // namespace

THqModuleFrame::THqModuleFrame(QWidget* parent) : TModuleFrameBase(parent) {
    resize(937, 541);
    // Forms run modally by default, and runForm goes through this member rather than calling exec
    // directly.
    m_runForm = [](QDialog* form) { form->exec(); };

    hqTb = new QToolBar(this);
    hqTb->setObjectName("hqTb");
    hqTb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    hqTb->setIconSize(QSize(22, 22));
    hqTb->setMovable(false);
    hqTb->setCursor(Qt::PointingHandCursor);
    hqTb->setStyleSheet(QStringLiteral("QToolButton { min-width: 97px; min-height: 38px; }"));
    // Actions are only created here; hqAcl and hqTb are handed to the operation later in
    // MSGModuleFrameCommand.
    buildActions();

    gbLeft = new QGroupBox(QStringLiteral("商品类型列表"), this);
    gbLeft->setObjectName("gbLeft");
    TvLeft = new QTreeWidget(gbLeft);
    TvLeft->setObjectName("TvLeft");
    TvLeft->setHeaderHidden(true);
    auto* leftBox = new QVBoxLayout(gbLeft);
    leftBox->setContentsMargins(2, 2, 2, 2);
    leftBox->addWidget(TvLeft);
    connect(TvLeft, &QTreeWidget::itemClicked, this, [this] { TvLeftSelect(); });

    DbgMain = new TVnDbGrid(this);
    DbgMain->setObjectName("DbgMain");
    DbgMain->SetRowSelect(true);
    adoQmain = new TVnGridQuery(this);
    adoQmain->setObjectName("adoQmain");
    // Double-clicking a row opens the details, under the same right check as the toolbar button.
    connect(DbgMain->View(), &QTableView::doubleClicked, this, [this] { AcXXZLExecute(); });

    auto* right = new QWidget(this);
    auto* box = new QVBoxLayout(right);
    box->setContentsMargins(2, 2, 2, 2);
    box->setSpacing(2);
    box->addWidget(hqTb);
    box->addWidget(buildSearchBar());
    box->addWidget(DbgMain, 1);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(gbLeft);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    // 180 plus 757 makes up the frame's 937 width set by resize.
    splitter->setSizes({180, 757});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(splitter);
}

THqModuleFrame::~THqModuleFrame() = default;

void THqModuleFrame::buildActions() {
    Ac_Edit = makeAction(this, "Ac_Edit", QStringLiteral("修改"), 3);
    Ac_Del = makeAction(this, "Ac_Del", QStringLiteral("删除"), 4);
    AcXXZL = makeAction(this, "AcXXZL", QStringLiteral("详细资料"), 17);
    Ac_KcWarn = makeAction(this, "Ac_KcWarn", QStringLiteral("库存警告资料"), 40);
    AcPRN = makeAction(this, "AcPRN", QStringLiteral("打印"), 24);
    AcTj = makeAction(this, "AcTj", QStringLiteral("统计"), 18);
    AcExp = makeAction(this, "AcExp", QStringLiteral("导出"), 23);
    AcFlash = makeAction(this, "AcFlash", QStringLiteral("刷新"), 55);
    Ac_DataZL = makeAction(this, "Ac_DataZL", QStringLiteral("整理库存数据"), 46);
    hqAcl = {Ac_Edit, Ac_Del, AcXXZL, Ac_KcWarn, AcPRN, AcTj, AcExp, AcFlash, Ac_DataZL};
    connect(Ac_Edit, &QAction::triggered, this, &THqModuleFrame::Ac_EditExecute);
    connect(Ac_Del, &QAction::triggered, this, &THqModuleFrame::Ac_DelExecute);
    connect(AcXXZL, &QAction::triggered, this, &THqModuleFrame::AcXXZLExecute);
    connect(Ac_KcWarn, &QAction::triggered, this, &THqModuleFrame::Ac_KcWarnExecute);
    connect(AcPRN, &QAction::triggered, this, &THqModuleFrame::AcPRNExecute);
    connect(AcTj, &QAction::triggered, this, &THqModuleFrame::AcTjExecute);
    connect(AcExp, &QAction::triggered, this, &THqModuleFrame::AcExpExecute);
    connect(AcFlash, &QAction::triggered, this, &THqModuleFrame::AcFlashExecute);
    connect(Ac_DataZL, &QAction::triggered, this, &THqModuleFrame::Ac_DataZLExecute);
}

QWidget* THqModuleFrame::buildSearchBar() {
    auto* pnSearch = new QFrame(this);
    pnSearch->setObjectName("pnSearch");
    pnSearch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnSearch->setFixedHeight(28);
    VnSearchPanel1 = new TVnSearchPanel(pnSearch);
    VnSearchPanel1->setObjectName("VnSearchPanel1");
    VnSearchPanel1->setFixedWidth(518);
    cbAtDate = new QCheckBox(QStringLiteral("历史库存，截至"), pnSearch);
    cbAtDate->setObjectName("cbAtDate");
    deAtDate = new QDateEdit(QDate::currentDate(), pnSearch);
    deAtDate->setObjectName("deAtDate");
    deAtDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    deAtDate->setCalendarPopup(true);
    // Future days can't be picked here, and reload still refuses them when a date is set by other
    // means.
    deAtDate->setMaximumDate(QDate::currentDate());
    deAtDate->setEnabled(false);
    // Checking or unchecking switches between the ledger and the past-day view at once.
    connect(cbAtDate, &QCheckBox::toggled, this, [this](bool on) {
        deAtDate->setEnabled(on);
        reload();
    });
    // A new date matters only while the past-day view is on.
    connect(deAtDate, &QDateEdit::dateChanged, this, [this] {
        if (cbAtDate->isChecked())
            reload();
    });
    Panel1 = new QFrame(pnSearch);
    Panel1->setObjectName("Panel1");
    // Panel1 has no handler of its own; eventFilter turns its double-click into Panel1DblClick.
    Panel1->installEventFilter(this);
    auto* row = new QHBoxLayout(pnSearch);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(4);
    row->addWidget(VnSearchPanel1);
    row->addWidget(cbAtDate);
    row->addWidget(deAtDate);
    row->addWidget(Panel1, 1);
    return pnSearch;
}

bool THqModuleFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::MouseButtonDblClick) {
        Panel1DblClick();
        // The double-click is consumed, so it goes no further.
        return true;
    }
    return TModuleFrameBase::eventFilter(watched, event);
}

bool THqModuleFrame::IsBatchList() const {
    return ModuleName() == batchModule();
}

void THqModuleFrame::MSGModuleFrameCommand(TModuleCommandEvent*) {
    const QString module = ModuleName();
    DbgMain->SetModuleName(module);
    adoQmain->SetDatabase(CurDBAction);
    DbgMain->SetHint(module);
    SetFrameHint(hqTb, module);
    // A row of the per-goods list is a sum over batches: nothing to edit there.
    Ac_Edit->setVisible(IsBatchList());
    Ac_Del->setVisible(IsBatchList());
    TOperation* operation = currentOperation();
    // Without a logged-in operation the frame stays unloaded, with no tree, no format and no
    // search.
    if (!operation)
        return;
    operation->InitActionToToolButton(hqTb, hqAcl, module);

    try {
        CurSoft->ObjTypeTree()->GetTreeData(TvLeft, QString(),
                                            QStringLiteral("select * from Jb_GoodsType where ParentId=0"));
    } catch (const std::exception& e) {
        // A tree that fails to load is reported, but the list is still set up.
        showError(e);
    }

    const QString listSql = IniInfo::ReadString(IniInfo::MainIni(), QStringLiteral("OUTLOOKSQL"), module);
    QString reason;
    // Empty list SQL is accepted. Any other text must be one select; otherwise a warning names the
    // reason and the format loads with openList false.
    const bool openList = listSql.trimmed().isEmpty() || TDBAction::IsSingleSelect(listSql, &reason);
    if (!openList)
        Msg::warn(QStringLiteral("列表查询语句已拒绝执行（%1）：\n%2").arg(reason, listSql), kTip);
    {
        // The read-only guard is scoped to InitFmt alone.
        TDbReadOnly readOnly(CurDBAction);
        operation->InitFmt(module, openList, adoQmain, DbgMain);
    }

    VnSearchPanel1->TableName = module;
    VnSearchPanel1->Init();
    // A search statement is routed through openSettingsSql, so it gets the same single-select
    // check.
    VnSearchPanel1->SetOpenStatement([this](const QString& sql) {
        // A search reads the ledger as it is now.
        const QSignalBlocker block(cbAtDate);
        // With signals blocked, this uncheck doesn't fire the toggled handler and reload the list
        // before the search opens.
        cbAtDate->setChecked(false);
        deAtDate->setEnabled(false);
        return openSettingsSql(sql);
    });
}

// Runs settings or search SQL. Anything that isn't a single select is refused with the reason and
// the statement. The open happens under a read-only guard, and errors are shown and return false.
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

QList<qint64> THqModuleFrame::selectedTypes() const {
    QTreeWidgetItem* node = TvLeft->currentItem();
    // The current node with all its descendants; empty when no node is selected, which reload
    // treats as all goods.
    return node ? TObjTypeTreeFun::SubtreeIds(node) : QList<qint64>();
}

QDate THqModuleFrame::ShownDay() const {
    // An invalid date stands for the current ledger rather than a past day.
    return cbAtDate->isChecked() ? deAtDate->date() : QDate();
}

// Sets the checkbox and date with their signals blocked so their handlers don't each reload, then
// reloads once. An invalid day returns to the ledger.
bool THqModuleFrame::ShowStockAt(const QDate& day) {
    const QSignalBlocker blockCheck(cbAtDate);
    const QSignalBlocker blockDate(deAtDate);
    cbAtDate->setChecked(day.isValid());
    deAtDate->setEnabled(day.isValid());
    if (day.isValid())
        deAtDate->setDate(day);
    return reload();
}

// The list as chosen: the ledger or a past day, all goods or a type.
bool THqModuleFrame::reload() {
    const QList<qint64> types = selectedTypes();
    const QDate day = ShownDay();
    // Ledger view: the settings SQL is keyed by module, from OUTLOOKSQL for all goods or
    // LEFT_TV_SQL for a type, with the selected ids substituted. No configured SQL means no
    // reload.
    if (!day.isValid()) {
        const QString section =
            types.isEmpty() ? QStringLiteral("OUTLOOKSQL") : QStringLiteral("LEFT_TV_SQL");
        const QString sql = IniInfo::ReadString(IniInfo::MainIni(), section, ModuleName());
        if (sql.trimmed().isEmpty())
            return false;
        return openSettingsSql(TObjTypeTreeFun::ReplaceTvIds(sql, types));
    }
    // Checked here as well because ShowStockAt accepts any date, not just what the date edit
    // allows.
    if (day > QDate::currentDate()) {
        Msg::warn(QStringLiteral("对不起，不能查询以后日期的库存！"), kTip);
        return false;
    }
    // This SQL is built here rather than read from settings, so it isn't passed through
    // openSettingsSql. IsBatchList is passed so the past-day rows match the list kind.
    QString sql = StockAtDate::Sql(TDBAction::Prefix(), day, IsBatchList());
    // A type filter wraps the past-day query as a derived table and keeps the rows whose
    // TypeId_Goods is among the subtree ids.
    if (!types.isEmpty())
        sql = "select * from (" + sql + ") d where TypeId_Goods in (" +
              TObjTypeTreeFun::ReplaceTvIds(QStringLiteral("TVIDS"), types) + ")";
    try {
        return adoQmain->Open(sql);
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

bool THqModuleFrame::TvLeftSelect() {
    const QList<qint64> types = selectedTypes();
    // With no node selected, the title and the list stay as they are.
    if (types.isEmpty())
        return false;
    // The title shows the chosen type's name in brackets after the tree caption.
    gbLeft->setTitle(QStringLiteral("商品类型列表【%1】").arg(TvLeft->currentItem()->text(0)));
    return reload();
}

QString THqModuleFrame::actionRight(const QAction* action) const {
    // For example, a hint of 库存管理 and the 修改 action give 库存管理_修改.
    return FrameHint(hqTb) + QStringLiteral("_") + action->text();
}

bool THqModuleFrame::holds(const QAction* action) const {
    return holdsRight(actionRight(action));
}

void THqModuleFrame::runForm(QDialog* form) {
    m_runForm(form);
}

bool THqModuleFrame::ledgerRowSelected() {
    // Past-day rows are computed from documents, so they can't be edited or deleted.
    if (ShownDay().isValid()) {
        Msg::warn(QStringLiteral("对不起，历史库存由单据计算得出，不能修改或删除！"), kTip);
        return false;
    }
    // A current row must exist and carry a non-null KcData_Id, the key that edit and delete act
    // on.
    if (!adoQmain->Active() || adoQmain->IsEmpty() || adoQmain->FieldByName("KcData_Id").IsNull()) {
        Msg::warn(QStringLiteral("对不起，请先选择一条库存记录！"), kTip);
        return false;
    }
    return true;
}

bool THqModuleFrame::Ac_EditExecute() {
    // Checks run in order: batch list, then right, then row. A non-batch list returns false
    // silently, and each later refusal shows its own warning.
    if (!IsBatchList() || !holds(Ac_Edit) || !ledgerRowSelected())
        return false;
    try {
        TfrmKcData form(CurDBAction, adoQmain->FieldByName("KcData_Id").AsLargeInt(), this);
        // A failed load, or a form closed without saving, ends with false and no refresh.
        if (!form.Load())
            return false;
        runForm(&form);
        if (!form.Saved())
            return false;
        AcFlashExecute();
        return true;
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

bool THqModuleFrame::Ac_DelExecute() {
    if (!IsBatchList() || !holds(Ac_Del) || !ledgerRowSelected())
        return false;
    // A delete message configured for 库存管理 replaces the default prompt.
    const TEntityParams params = TEntityParams::Read(QStringLiteral("库存管理"));
    const QString prompt =
        params.DeleteMessage.isEmpty() ? QStringLiteral("您是否确定删除该库存记录？") : params.DeleteMessage;
    if (!Msg::ask(prompt, kTip))
        return false;
    // The quantity shown: a row changed meanwhile is not deleted unseen.
    const StockRowEdit::Outcome done =
        StockRowEdit::Delete(CurDBAction, adoQmain->FieldByName("KcData_Id").AsLargeInt(),
                             adoQmain->FieldByName("KcNum").AsFloat());
    // On refusal the outcome's own message is shown and the list is not refreshed.
    if (!done.ok) {
        Msg::warn(done.message, kTip);
        return false;
    }
    AcFlashExecute();
    return true;
}

bool THqModuleFrame::AcXXZLExecute() {
    if (!holds(AcXXZL))
        return false;
    // Works in both the ledger and the past-day views, keyed by the row's GoodsId_Kc.
    if (!adoQmain->Active() || adoQmain->IsEmpty())
        return false;
    try {
        TfrmXxzl form(CurDBAction, adoQmain->FieldByName("GoodsId_Kc").AsLargeInt(), ModuleName(), this);
        runForm(&form);
        return true;
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

bool THqModuleFrame::Ac_KcWarnExecute() {
    if (!holds(Ac_KcWarn))
        return false;
    // holds returned true, which needs a logged-in operation, so currentOperation is not null
    // here.
    currentOperation()->ExectSerOnly(QStringLiteral("库存警告资料"));
    return true;
}

bool THqModuleFrame::AcPRNExecute() {
    // The right check sits inside the try, so an exception from it is shown like the print's own
    // errors.
    try {
        if (!holds(AcPRN))
            return false;
        TVnQuery current;
        adoQmain->CurrentRecord(current);
        CurInvxApp->RunPrnDll(&current, ModuleName());
        return true;
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

bool THqModuleFrame::AcTjExecute() {
    if (!holds(AcTj))
        return false;
    CurInvxApp->RunTjbbDll(ModuleName());
    return true;
}

bool THqModuleFrame::AcExpExecute() {
    try {
        if (!holds(AcExp))
            return false;
        return DbgMain->Export();
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

bool THqModuleFrame::AcFlashExecute() {
    // No SQL means the list has never been opened, so there is nothing to refresh.
    if (adoQmain->Sql().isEmpty())
        return false;
    try {
        // Refresh runs under the read-only guard, like the settings SQL.
        TDbReadOnly readOnly(CurDBAction);
        return adoQmain->Refresh();
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

// The full tidy: every goods' negative rows against its positive rows in the
// same warehouse.
bool THqModuleFrame::Ac_DataZLExecute() {
    if (!holds(Ac_DataZL))
        return false;
    if (!Msg::ask(QStringLiteral("整理库存数据将用同一商品同一仓库的正数批次冲抵负数批次，是否继续？"), kTip))
        return false;
    if (CurInvxApp->KcDataZl() != 0)
        return false; // the tidy has shown its message
    // Success is reported before the list is refreshed to show the tidied rows.
    Msg::info(QStringLiteral("库存数据整理完成！"), kTip);
    AcFlashExecute();
    return true;
}

bool THqModuleFrame::Panel1DblClick() {
    try {
        // This right has a fixed name and is not prefixed by the toolbar hint like the actions'
        // rights. A true result also means currentOperation is non-null below.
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

} // namespace Invx_KcGL
