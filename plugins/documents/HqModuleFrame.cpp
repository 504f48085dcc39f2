/*
 * Shows one document module's list in a grid, with a tool bar of actions and a search bar, and
 * drives the document's life from there. MSGModuleFrameCommand must run first: it binds the grid
 * and query to the module, installs the actions and opens the list under a read-only guard. Each
 * action checks the right "<frame hint>_<action text>". It then opens the module's registered form
 * through the entity manager, or calls the delete, approve or withdraw services. Afterwards it
 * refreshes the list. A maintenance panel (restore, batch approval, stock checks) is shown only to
 * roles with a negative id, and each of its steps also needs an access code and a confirmation.
 */
#include "HqModuleFrame.h"
#include "DocumentApproval.h"
#include "DocumentForms.h"
#include "DocumentSave.h"
#include "IniInfo.h"
#include "InvxYwApp.h"
#include "MessageCollector.h"
#include "MessageService.h"
#include "Operation.h"
#include "SecuritySettings.h"
#include "VnDbAction.h"
#include "VnDbGrid.h"
#include "VnEntityManager.h"
#include "VnGridQuery.h"
#include "VnQuery.h"
#include "VnSearchPanel.h"
#include "VnSoft.h"
#include "frm_Pay.h"
#include "frm_SaMain_Pc.h"
#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace Invx_YwGL {

namespace {

const QString kTip = QStringLiteral("提示");
const QString kSales = QStringLiteral("销售管理");
const QString kProduction = QStringLiteral("生产入库管理");
const QString kTransfer = QStringLiteral("调拨管理");
const QString kPlan = QStringLiteral("生产计划管理");
// The list's State column is compared with these texts. A state that is neither of them may still
// be edited, deleted and approved, and may also be withdrawn.
const QString kApproved = QStringLiteral("完成");
const QString kPending = QStringLiteral("待审核");
// Modules with approval: the category lists them (tool bar rule).
const QString kApprovalModules =
    QStringLiteral("原料进货管理,代理产品进货管理,生产入库管理,销售管理,调拨管理");
// Modules with statistics in the shipped catalogue.
const QString kStatisticsModules = QStringLiteral("原料进货管理,代理产品进货管理,销售管理");

// The index is zero-padded to two digits: 4 gives "NavIcons/32/04.png" and 55 gives "55.png",
// under the system path.
QIcon toolbarIcon(int index) {
    return QIcon(IniInfo::SysPath() + QStringLiteral("NavIcons/32/%1.png").arg(index, 2, 10, QChar(u'0')));
}

// The caption is the text, the tooltip and the "hint" property. The category property is set only
// when one is given.
QAction* makeAction(QObject* owner, const QString& name, const QString& caption, int image,
                    const QString& category = QString()) {
    auto* action = new QAction(toolbarIcon(image), caption, owner);
    action->setObjectName(name);
    action->setToolTip(caption);
    action->setProperty("hint", caption);
    if (!category.isEmpty())
        action->setProperty("category", category);
    return action;
}

TOperation* currentOperation() {
    return CurSoft ? CurSoft->Operation() : nullptr;
}

// When there is no current operation, every right is refused, with the same warning when showTips
// is set.
bool holdsRight(const QString& right, bool showTips = true) {
    if (TOperation* operation = currentOperation())
        return operation->CheckHaveRight(right, showTips);
    if (showTips)
        Msg::warn(QStringLiteral("对不起，您没有该操作权限！"), kTip);
    return false;
}

// A TDbError's own message is preferred over what().
void showError(const std::exception& e) {
    const auto* db = dynamic_cast<const TDbError*>(&e);
    Msg::error(db ? db->message() : QString::fromUtf8(e.what()));
}

// Table names get the database action's prefix, so the restore uses the same tables as the rest of
// the program.
QString table(const QString& name) {
    return TDBAction::Prefix() + name;
}

// Number column shown in the batch approval's report.
QString numberColumn(const QString& module) {
    // Only sales uses Sa_AutoNum. Batch approval never reaches the transfer or plan modules, so
    // the others here are the purchase and production modules.
    return module == kSales ? QStringLiteral("Sa_AutoNum") : QStringLiteral("In_AutoNum");
}

// Captured for each unapproved row before any approval runs: the key to approve and the number to
// name it in the report.
struct PendingDocument {
    QString key;
    QString number;
};

} // namespace

// Any module not listed here, such as the two purchase modules and production, falls back to
// InHead_ID.
QString THqModuleFrame::KeyColumn(const QString& module) {
    if (module == kSales)
        return QStringLiteral("SaHead_ID");
    if (module == kTransfer)
        return QStringLiteral("DbMain_ID");
    if (module == kPlan)
        return QStringLiteral("ScHead_Id");
    return QStringLiteral("InHead_ID");
}

// Modules not listed here map to "purchase", so both purchase modules share one kind for the
// approval services.
QString THqModuleFrame::DocumentKind(const QString& module) {
    if (module == kSales)
        return QStringLiteral("sales");
    if (module == kProduction)
        return QStringLiteral("production");
    if (module == kTransfer)
        return QStringLiteral("transfer");
    if (module == kPlan)
        return QStringLiteral("plan");
    return QStringLiteral("purchase");
}

// Decides both whether Button1 is visible and whether Button1Click runs at all.
bool THqModuleFrame::OffersBatchApproval(const QString& module) {
    return module != kTransfer && module != kPlan;
}

// GroupBox2 must exist before buildActions and buildSearchBar, because the tool bar and pnSearch
// are its children and both go into its layout below.
THqModuleFrame::THqModuleFrame(QWidget* parent) : TModuleFrameBase(parent) {
    resize(937, 541);
    pnMain = new QWidget(this);
    pnMain->setObjectName("pnMain");
    GroupBox2 = new QGroupBox(pnMain);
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
    // The query has no database until MSGModuleFrameCommand sets CurDBAction.
    adoQmain = new TVnGridQuery(this);
    adoQmain->setObjectName("adoQmain");
    connect(DbgMain->View(), &QAbstractItemView::doubleClicked, this, [this] { DbgMainDblClick(); });

    // A cancelled dialog returns an empty string, which maintenanceAllowed treats as a silent
    // refusal.
    AskAccessCode = [this] {
        return QInputDialog::getText(this, kTip, QStringLiteral("请输入密码："), QLineEdit::Password);
    };

    auto* box = new QVBoxLayout(GroupBox2);
    box->setContentsMargins(2, 2, 2, 2);
    box->setSpacing(2);
    box->addWidget(hqTb);
    box->addWidget(pnSearch);
    box->addWidget(DbgMain, 1);
    auto* main = new QVBoxLayout(pnMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(GroupBox2);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnMain);
}

THqModuleFrame::~THqModuleFrame() = default;

void THqModuleFrame::buildActions() {
    Ac_Add = makeAction(this, "Ac_Add", QStringLiteral("新增"), 1);
    Ac_Edit = makeAction(this, "Ac_Edit", QStringLiteral("修改"), 2);
    Ac_Del = makeAction(this, "Ac_Del", QStringLiteral("删除"), 3);
    Ac_Sh = makeAction(this, "Ac_Sh", QStringLiteral("审核"), 4, kApprovalModules);
    Ac_UnSh = makeAction(this, "Ac_UnSh", QStringLiteral("反审核"), 5, kApprovalModules);
    AcPc = makeAction(this, "AcPc", QStringLiteral("批次信息"), 16, kSales);
    Ac_Fk = makeAction(this, "Ac_Fk", QStringLiteral("付款"), 3, kSales);
    Ac_SerDetail = makeAction(this, "Ac_SerDetail", QStringLiteral("明细资料查询"), 17, kApprovalModules);
    Ac_PcSer = makeAction(this, "Ac_PcSer", QStringLiteral("销售批次查询"), 15, kSales);
    AcPRN = makeAction(this, "AcPRN", QStringLiteral("打印"), 24);
    // Statistics are shipped (HqTjbb/) for sales and the two purchase modules only.
    AcTj = makeAction(this, "AcTj", QStringLiteral("统计"), 18, kStatisticsModules);
    AcExp = makeAction(this, "AcExp", QStringLiteral("导出"), 23);
    AcReflash = makeAction(this, "AcReflash", QStringLiteral("刷新"), 55);
    // This list is handed to InitActionToToolButton when the module command arrives.
    hqAcl = {Ac_Add,       Ac_Edit,  Ac_Del, Ac_Sh, Ac_UnSh, AcPc,     Ac_Fk,
             Ac_SerDetail, Ac_PcSer, AcPRN,  AcTj,  AcExp,   AcReflash};
    connect(Ac_Add, &QAction::triggered, this, &THqModuleFrame::Ac_AddExecute);
    connect(Ac_Edit, &QAction::triggered, this, &THqModuleFrame::Ac_EditExecute);
    connect(Ac_Del, &QAction::triggered, this, &THqModuleFrame::Ac_DelExecute);
    connect(Ac_Sh, &QAction::triggered, this, &THqModuleFrame::Ac_ShExecute);
    connect(Ac_UnSh, &QAction::triggered, this, &THqModuleFrame::Ac_UnShExecute);
    connect(AcPc, &QAction::triggered, this, &THqModuleFrame::AcPcExecute);
    connect(Ac_Fk, &QAction::triggered, this, &THqModuleFrame::Ac_FkExecute);
    connect(Ac_SerDetail, &QAction::triggered, this, &THqModuleFrame::Ac_SerDetailExecute);
    connect(Ac_PcSer, &QAction::triggered, this, &THqModuleFrame::Ac_PcSerExecute);
    connect(AcPRN, &QAction::triggered, this, &THqModuleFrame::AcPRNExecute);
    connect(AcTj, &QAction::triggered, this, &THqModuleFrame::AcTjExecute);
    connect(AcExp, &QAction::triggered, this, &THqModuleFrame::AcExpExecute);
    connect(AcReflash, &QAction::triggered, this, &THqModuleFrame::AcReflashExecute);
}

// buildMaintenancePanel runs between Panel2 and Panel1 so that pnOther exists before the row
// layout adds it.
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
    buildMaintenancePanel();
    Panel1 = new QFrame(pnSearch);
    Panel1->setObjectName("Panel1");
    // A double-click on Panel1 is caught by eventFilter and leads to Panel1DblClick.
    Panel1->installEventFilter(this);
    lbNum = new QLabel(QStringLiteral("共〖〗"), Panel1);
    lbNum->setObjectName("lbNum");
    lbNum->hide();
    auto* row = new QHBoxLayout(pnSearch);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    row->addWidget(VnSearchPanel1);
    row->addWidget(Panel2);
    row->addWidget(pnOther);
    row->addWidget(Panel1, 1);
}

void THqModuleFrame::buildMaintenancePanel() {
    pnOther = new QFrame(pnSearch);
    pnOther->setObjectName("pnOther");
    auto makeButton = [this](const char* name, const QString& text) {
        auto* button = new QPushButton(text, pnOther);
        button->setObjectName(name);
        return button;
    };
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("还原"));
    Button1 = makeButton("Button1", QStringLiteral("批量审核"));
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("汇总库存"));
    BitBtn3 = makeButton("BitBtn3", QStringLiteral("批次库存"));
    connect(BitBtn1, &QPushButton::clicked, this, &THqModuleFrame::BitBtn1Click);
    connect(Button1, &QPushButton::clicked, this, &THqModuleFrame::Button1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &THqModuleFrame::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &THqModuleFrame::BitBtn3Click);
    auto* row = new QHBoxLayout(pnOther);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (QPushButton* b : {BitBtn1, Button1, BitBtn2, BitBtn3})
        row->addWidget(b);
    // Stays hidden until MSGModuleFrameCommand checks the user's role.
    pnOther->hide();
}

bool THqModuleFrame::eventFilter(QObject* watched, QEvent* event) {
    // Only a double-click on Panel1 is consumed; every other event goes to the base class.
    if (watched == Panel1 && event->type() == QEvent::MouseButtonDblClick) {
        Panel1DblClick();
        return true;
    }
    return TModuleFrameBase::eventFilter(watched, event);
}

void THqModuleFrame::MSGModuleFrameCommand(TModuleCommandEvent*) {
    const QString module = ModuleName();
    DbgMain->SetModuleName(module);
    adoQmain->SetDatabase(CurDBAction);
    DbgMain->SetHint(module);
    SetFrameHint(hqTb, module);
    TOperation* operation = currentOperation();
    // Without an operation, the tool bar, list and search panel stay uninitialised.
    if (!operation)
        return;
    operation->InitActionToToolButton(hqTb, hqAcl, module);

    const QString listSql = IniInfo::ReadString(IniInfo::MainIni(), QStringLiteral("OUTLOOKSQL"), module);
    QString reason;
    // An empty statement still counts as openable. A statement that is not a single select is
    // reported, and InitFmt then runs with openList false.
    const bool openList = listSql.trimmed().isEmpty() || TDBAction::IsSingleSelect(listSql, &reason);
    if (!openList)
        Msg::warn(QStringLiteral("列表查询语句已拒绝执行（%1）：\n%2").arg(reason, listSql), kTip);
    {
        // The scope ends the read-only guard right after InitFmt.
        TDbReadOnly readOnly(CurDBAction);
        operation->InitFmt(module, openList, adoQmain, DbgMain);
    }

    VnSearchPanel1->TableName = module;
    VnSearchPanel1->Init();
    VnSearchPanel1->SetOpenStatement([this](const QString& sql) { return openSettingsSql(sql); });

    // CurSoft is non-null here, because currentOperation returned an operation. A non-numeric role
    // id parses as 0, which hides the panel; "-1" shows it.
    pnOther->setVisible(CurSoft->FInfo.CurUserRoleId.trimmed().toInt() < 0);
    Button1->setVisible(OffersBatchApproval(module));
}

// Statements from the search panel must pass the single-select check, then run under the read-only
// guard. Database errors are shown and reported as false.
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

// The frame hint was set to the module name, so for sales the approve action needs "销售管理_审核".
QString THqModuleFrame::actionRight(const QAction* action) const {
    return FrameHint(hqTb) + QStringLiteral("_") + action->text();
}

// Uses the module name directly rather than the tool bar's hint.
bool THqModuleFrame::holdsModuleRight(const QString& caption) const {
    return holdsRight(ModuleName() + QStringLiteral("_") + caption);
}

QString THqModuleFrame::currentKey() const {
    return adoQmain->FieldByName(KeyColumn(ModuleName())).AsString();
}

QString THqModuleFrame::currentState() const {
    return adoQmain->FieldByName(QStringLiteral("State")).AsString();
}

// When the module has no registered factory, a warning is shown and false is returned. For faAdd
// the record passed stays empty. true means only that the manager was started, not that anything
// was saved. The callback refreshes the list afterwards.
bool THqModuleFrame::openForm(TFormEntityAction action, bool readOnly) {
    const QString module = ModuleName();
    const TEntityFormFactory factory = DocumentFormFactory(module);
    if (!factory) {
        Msg::warn(QStringLiteral("对不起，【%1】的单据编辑窗口尚未安装！").arg(module), kTip);
        return false;
    }
    // The manager reads the key from its data set: the list's current row.
    TVnQuery current;
    if (action != faAdd)
        adoQmain->CurrentRecord(current);
    // The parameter names the module: one form serves both purchase modules.
    TEntityManager::CreateEntityManager(action, module, &current,
                                        readOnly ? ReadOnlyFormFactory(factory) : factory, module,
                                        [this] { AcReflashExecute(); });
    return true;
}

bool THqModuleFrame::Ac_AddExecute() {
    if (!holdsRight(actionRight(Ac_Add)))
        return false;
    return openForm(faAdd, false);
}

bool THqModuleFrame::Ac_EditExecute() {
    if (adoQmain->IsEmpty() || !holdsRight(actionRight(Ac_Edit)))
        return false;
    // Only the exact approved text blocks editing.
    if (currentState() == kApproved) {
        Msg::warn(QStringLiteral("对不起，该单已审核！"), kTip);
        return false;
    }
    return openForm(faEdit, false);
}

// Looking needs no right; changing needs "<module>_修改", else the form
// opens read-only.
bool THqModuleFrame::DbgMainDblClick() {
    if (adoQmain->IsEmpty())
        return false;
    // Tips are off, so a missing right gives no warning; the form just opens read-only.
    const bool mayEdit = holdsRight(ModuleName() + QStringLiteral("_修改"), false);
    return openForm(faEdit, !mayEdit);
}

bool THqModuleFrame::Ac_DelExecute() {
    if (adoQmain->IsEmpty() || !holdsRight(actionRight(Ac_Del)))
        return false;
    if (currentState() == kApproved) {
        Msg::warn(QStringLiteral("该单已审核，不能删除！"), kTip);
        return false;
    }
    const QString module = ModuleName();
    const TEntityParams params = TEntityParams::Read(module);
    // The module's own DeleteMessage replaces the default question when it is set.
    if (!Msg::ask(params.DeleteMessage.isEmpty() ? QStringLiteral("您是否确定删除？") : params.DeleteMessage,
                  kTip))
        return false;
    // One transaction; the stored state is tested again (another workstation
    // may have approved it meanwhile).
    if (!DeleteDocument(module, currentKey()).ok)
        return false;
    AcReflashExecute();
    return true;
}

// The approval check of the document's own warehouse: going on would make
// its stock negative.
bool THqModuleFrame::confirmSalesStock(const QString& key) {
    // Returns the name of a goods item that is short of stock; an empty result means the stock is
    // enough.
    const QString goods = CurInvxYwApp->CheckCanSaSh(key);
    if (goods.isEmpty())
        return true;
    return Msg::ask(
        QStringLiteral("对不起，商品【%1】当前库存不足够，继续将会导致库存出现负数。您是否继续？").arg(goods),
        kTip);
}

bool THqModuleFrame::Ac_ShExecute() {
    if (adoQmain->IsEmpty() || !holdsRight(actionRight(Ac_Sh)))
        return false;
    if (currentState() == kApproved) {
        Msg::warn(QStringLiteral("对不起，该单已审核！"), kTip);
        return false;
    }
    if (!Msg::ask(QStringLiteral("您是否确定审核该资料？"), kTip))
        return false;
    const QString module = ModuleName();
    const QString key = currentKey();
    // Only the stock check is inside this try; ApproveDocument runs outside it.
    try {
        // Only sales gets the stock check before approval.
        if (module == kSales && !confirmSalesStock(key))
            return false;
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
    // The service shows its refusal; the list then stays as it is.
    if (!ApproveDocument(DocumentKind(module), key.toLongLong()))
        return false;
    AcReflashExecute();
    return true;
}

bool THqModuleFrame::Ac_UnShExecute() {
    if (adoQmain->IsEmpty() || !holdsRight(actionRight(Ac_UnSh)))
        return false;
    // Only the exact pending text blocks withdrawal.
    if (currentState() == kPending) {
        Msg::warn(QStringLiteral("对不起，该单还没有审核！"), kTip);
        return false;
    }
    if (!Msg::ask(QStringLiteral("您是否确定反审核该资料？"), kTip))
        return false;
    // A key that is not numeric converts to 0.
    if (!WithdrawDocument(DocumentKind(ModuleName()), currentKey().toLongLong()))
        return false;
    AcReflashExecute();
    return true;
}

bool THqModuleFrame::AcPcExecute() {
    if (adoQmain->IsEmpty() || !holdsRight(actionRight(AcPc)))
        return false;
    ShowSaPcData(currentKey());
    // The list is refreshed whatever the batch dialog changed.
    AcReflashExecute();
    return true;
}

bool THqModuleFrame::Ac_FkExecute() {
    if (adoQmain->IsEmpty() || !holdsRight(actionRight(Ac_Fk)))
        return false;
    // When the payment form returns false, the list is not refreshed.
    if (!ShowPayForm(currentKey()))
        return false;
    AcReflashExecute();
    return true;
}

bool THqModuleFrame::Ac_SerDetailExecute() {
    if (!holdsRight(actionRight(Ac_SerDetail)))
        return false;
    // holdsRight returns true only when an operation exists, so currentOperation is non-null here.
    currentOperation()->ExectSerOnly(ModuleName() + QStringLiteral("_明细资料查询"));
    return true;
}

bool THqModuleFrame::Ac_PcSerExecute() {
    if (!holdsRight(actionRight(Ac_PcSer)))
        return false;
    currentOperation()->ExectSerOnly(QStringLiteral("销售批次查询"));
    return true;
}

bool THqModuleFrame::AcPRNExecute() {
    // The right check and the printing share one try, so errors from the print library are shown.
    try {
        if (!holdsRight(actionRight(AcPRN)))
            return false;
        TVnQuery current;
        adoQmain->CurrentRecord(current);
        CurDBAction->RunPrnDll(&current, ModuleName());
        return true;
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

bool THqModuleFrame::AcTjExecute() {
    if (!holdsRight(actionRight(AcTj)))
        return false;
    CurDBAction->RunTjbbDll(ModuleName());
    return true;
}

bool THqModuleFrame::AcExpExecute() {
    try {
        if (!holdsRight(actionRight(AcExp)))
            return false;
        return DbgMain->Export();
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

bool THqModuleFrame::AcReflashExecute() {
    // Before the list has been opened there is no statement, and false is returned without
    // touching the database.
    if (adoQmain->Sql().isEmpty())
        return false;
    try {
        TDbReadOnly readOnly(CurDBAction);
        return adoQmain->Refresh();
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

// Right, access code, then the user's confirmation.
bool THqModuleFrame::maintenanceAllowed(const QString& right, const QString& question) {
    if (!holdsModuleRight(right))
        return false;
    // When AskAccessCode is unset or the user cancels, the code is empty and the action stops
    // without a message.
    const QString code = AskAccessCode ? AskAccessCode() : QString();
    if (code.isEmpty())
        return false;
    if (code != SecuritySettings::MaintenanceCode()) {
        Msg::warn(QStringLiteral("对不起，密码不正确！"), kTip);
        return false;
    }
    return Msg::ask(question, kTip);
}

// Restore: every purchase, production receipt and sale back to awaiting
// approval and the ledger emptied, all or nothing.
bool THqModuleFrame::BitBtn1Click() {
    if (!maintenanceAllowed(QStringLiteral("还原"), QStringLiteral("您是否确定还原资料？")))
        return false;
    const bool done = SaveInTransaction([](TDBAction* db) {
        db->Exec("update " + table("Yw_InHead") + " set InFlag=0");
        db->Exec("update " + table("Yw_SaHead") + " set SaFlag=0");
        db->Exec("delete from " + table("Yw_KcData"));
        db->Exec("delete from " + table("Yw_KcData_Change"));
    });
    // On failure no message is shown here and the list is not refreshed.
    if (!done)
        return false;
    Msg::warn(QStringLiteral("完成"), kTip);
    AcReflashExecute();
    return true;
}

// Batch approval: one transaction per document, so one refusal keeps the
// others; ends with the list of documents left unapproved and why.
bool THqModuleFrame::Button1Click() {
    const QString module = ModuleName();
    if (!OffersBatchApproval(module) || adoQmain->IsEmpty())
        return false;
    if (!maintenanceAllowed(QStringLiteral("批量审核"), QStringLiteral("您是否确定批量审核该资料？")))
        return false;

    QList<PendingDocument> pending;
    // Walking the list moves its current row. The user's row is saved and restored, and all keys
    // are gathered before any approval starts.
    const int row = adoQmain->RecNo();
    for (adoQmain->First(); !adoQmain->Eof(); adoQmain->Next())
        if (currentState() != kApproved)
            pending.append({currentKey(), adoQmain->FieldByName(numberColumn(module)).AsString()});
    adoQmain->SetRecNo(row);

    // The range is 0 to the pending count; with nothing pending the dialog ends at once.
    QProgressDialog progress(QStringLiteral("正在批量审核…"), QStringLiteral("取消"), 0, int(pending.size()),
                             this);
    progress.setWindowTitle(kTip);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    const QString kind = DocumentKind(module);
    QStringList refused;
    int approved = 0;
    int handled = 0;
    for (const PendingDocument& doc : pending) {
        // Cancellation is checked before each document, so the document already started always
        // finishes.
        if (progress.wasCanceled())
            break;
        progress.setValue(handled);
        QString why;
        bool ok = false;
        {
            // The collector lives only for this document. Its text is the fallback reason when
            // ApproveDocument leaves why empty.
            TMessageCollector collector;
            ok = ApproveDocument(kind, doc.key.toLongLong(), &why);
            if (why.isEmpty())
                why = collector.Text();
        }
        ++handled;
        if (ok)
            ++approved;
        else
            refused << QStringLiteral("【%1】%2").arg(doc.number, why);
    }
    progress.setValue(int(pending.size()));

    // Example: with 5 pending, cancelling after 3 with 1 refused reports "共审核 2 张", then "其余 2
    // 张…未处理", then one refused line.
    QString report = QStringLiteral("批量审核完成：共审核 %1 张单据。").arg(approved);
    if (handled < pending.size())
        report += QStringLiteral("\n已取消，其余 %1 张单据未处理。").arg(pending.size() - handled);
    if (!refused.isEmpty())
        report += QStringLiteral("\n以下单据未能审核：\n") + refused.join(u'\n');
    Msg::warn(report, kTip);
    AcReflashExecute();
    // Returns true only when every pending document was handled and none was refused. Nothing
    // pending also gives true.
    return refused.isEmpty() && handled == pending.size();
}

bool THqModuleFrame::BitBtn2Click() {
    currentOperation()->ExectSerOnly(QStringLiteral("汇总库存数量有问题资料"));
    return true;
}

bool THqModuleFrame::BitBtn3Click() {
    currentOperation()->ExectSerOnly(QStringLiteral("分批次库存数量有问题资料"));
    return true;
}

bool THqModuleFrame::Panel1DblClick() {
    try {
        // Needs the "系统设置" right. The success message follows only when AddRightData returns
        // without throwing.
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

} // namespace Invx_YwGL
