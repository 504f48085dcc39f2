/*
 * Builds the list frame for one kind of basic data (customers, suppliers, staff or warehouses),
 * and the module caption picks the kind when the module command arrives. MSGModuleFrameCommand
 * sets up the grid query, the tool bar rights, the list statement and the search panel. Until it
 * runs with a logged-in user, no list is opened. Each tool bar action first checks the right
 * "frame hint_action text" and then works on the grid's current record: add and edit open the
 * kind's entity form, and delete runs the use test and the delete together. After a successful
 * change the list is refreshed, and list statements are opened under a read-only guard.
 */
#include "HqModuleFrame.h"
#include "EntityService.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "Operation.h"
#include "VnDbAction.h"
#include "VnDbGrid.h"
#include "VnEntityManager.h"
#include "VnGridQuery.h"
#include "VnQuery.h"
#include "VnSearchPanel.h"
#include "VnSoft.h"
#include "frm_Client.h"
#include "frm_ClientHisJy.h"
#include "frm_Posi.h"
#include "frm_Staff.h"
#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace Invx_JbzlGL {

namespace {

const QString kTip = QStringLiteral("提示");

// Tool bar and tree pictures: the shipped navigation icons.
QIcon toolbarIcon(int index) {
    // Pads the index to two digits under the system path, so 5 loads "NavIcons/32/05.png" and 35
    // loads "NavIcons/32/35.png".
    return QIcon(IniInfo::SysPath() + QStringLiteral("NavIcons/32/%1.png").arg(index, 2, 10, QChar(u'0')));
}

QAction* makeAction(QObject* owner, const QString& name, const QString& caption, const QString& hint,
                    int image) {
    auto* action = new QAction(toolbarIcon(image), caption, owner);
    action->setObjectName(name);
    // An empty hint falls back to the caption for the tooltip, and only a non-empty hint is also
    // stored as the "hint" property, so AcReflash gets the tooltip "刷新" but no property.
    action->setToolTip(hint.isEmpty() ? caption : hint);
    if (!hint.isEmpty())
        action->setProperty("hint", hint);
    return action;
}

// The logged-in user's operations; none before a login.
TOperation* currentOperation() {
    return CurSoft ? CurSoft->Operation() : nullptr;
}

// Without a logged-in operation this refuses with a warning instead of asking; otherwise the
// result is whatever the operation's right check returns.
bool holdsRight(const QString& right) {
    TOperation* operation = currentOperation();
    if (operation)
        return operation->CheckHaveRight(right, true);
    Msg::warn(QStringLiteral("对不起，您没有该操作权限！"), kTip);
    return false;
}

void showError(const std::exception& e) {
    // Database errors show their own message; any other exception shows its what() text read as
    // UTF-8.
    const auto* db = dynamic_cast<const TDbError*>(&e);
    Msg::error(db ? db->message() : QString::fromUtf8(e.what()));
}

// Staff and warehouses get their own forms, while customers and suppliers share the client form,
// which tells them apart by the ClientType parameter. The final return also covers any value
// outside the switch.
TEntityFormFactory formOf(TBasicKind kind) {
    switch (kind) {
    case TBasicKind::Staff:
        return [] { return new TfrmStaff; };
    case TBasicKind::Warehouse:
        return [] { return new TfrmPosi; };
    case TBasicKind::Customer:
    case TBasicKind::Supplier:
        break;
    }
    return [] { return new TfrmClient; };
}

} // namespace

THqModuleFrame::THqModuleFrame(QWidget* parent) : TModuleFrameBase(parent) {
    resize(937, 541);
    // GroupBox2 must exist before buildActions and buildSearchBar, because they parent their
    // widgets to it, and buildSearchBar must run before the layout below adds pnSearch.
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
    hqTb->setStyleSheet(QStringLiteral("QToolButton { min-width: 97px; min-height: 38px; }"));
    buildActions();
    buildSearchBar();

    DbgMain = new TVnDbGrid(GroupBox2);
    DbgMain->setObjectName("DbgMain");
    DbgMain->SetRowSelect(true);
    // A double click opens the trade history only where Ac_His is shown, so staff and warehouse
    // rows do nothing.
    connect(DbgMain->View(), &QTableView::doubleClicked, this, [this] {
        if (Ac_His->isVisible())
            Ac_HisExecute();
    });
    adoQmain = new TVnGridQuery(this);
    adoQmain->setObjectName("adoQmain");
    qrLeft = new TVnGridQuery(this);
    qrLeft->setObjectName("qrLeft");
    Timer1 = new QTimer(this);
    Timer1->setInterval(1500);
    ImgTv = toolbarIcon(35);
    pmTv = new QMenu(this);
    MenuItem1 = pmTv->addAction(QStringLiteral("刷新"));
    MenuItem1->setObjectName("MenuItem1");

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
    Ac_Add = makeAction(this, "Ac_Add", QStringLiteral("增加"), QStringLiteral("增加"), 21);
    Ac_Edit = makeAction(this, "Ac_Edit", QStringLiteral("修改"), QStringLiteral("修改"), 15);
    Ac_Del = makeAction(this, "Ac_Del", QStringLiteral("删除"), QStringLiteral("删除"), 29);
    AcXXZL = makeAction(this, "AcXXZL", QStringLiteral("详细资料"), QStringLiteral("详细资料"), 30);
    Ac_His = makeAction(this, "Ac_His", QStringLiteral("历史往来资料"), QStringLiteral("历史往来资料"), 18);
    AcPRN = makeAction(this, "AcPRN", QStringLiteral("打印"), QStringLiteral("打印"), 24);
    // Coloured pictures: the grey sheet and arrow looked like disabled buttons.
    AcExp = makeAction(this, "AcExp", QStringLiteral("导出"), QStringLiteral("导出"), 23);
    AcReflash = makeAction(this, "AcReflash", QStringLiteral("刷新"), QString(), 55);
    // hqAcl is the list handed to the operation, which places these actions on hqTb according to
    // the module's rights.
    hqAcl = {Ac_Add, Ac_Edit, Ac_Del, AcXXZL, Ac_His, AcPRN, AcExp, AcReflash};
    connect(Ac_Add, &QAction::triggered, this, &THqModuleFrame::Ac_AddExecute);
    connect(Ac_Edit, &QAction::triggered, this, &THqModuleFrame::Ac_EditExecute);
    connect(Ac_Del, &QAction::triggered, this, &THqModuleFrame::Ac_DelExecute);
    connect(AcXXZL, &QAction::triggered, this, &THqModuleFrame::AcXXZLExecute);
    connect(Ac_His, &QAction::triggered, this, &THqModuleFrame::Ac_HisExecute);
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
    // Double click: the administrator registers this module's rights.
    Panel1->installEventFilter(this);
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

bool THqModuleFrame::eventFilter(QObject* watched, QEvent* event) {
    // The double click is consumed here; every other event goes on to the base filter.
    if (watched == Panel1 && event->type() == QEvent::MouseButtonDblClick) {
        Panel1DblClick();
        return true;
    }
    return TModuleFrameBase::eventFilter(watched, event);
}

void THqModuleFrame::MSGModuleFrameCommand(TModuleCommandEvent*) {
    // FKind is derived again from the caption each time the command arrives, so one frame class
    // serves all four kinds.
    const QString module = ModuleName();
    FKind = KindOfModule(module);
    // Only customers and suppliers have a trade history (a warehouse list has no Client_Id).
    Ac_His->setVisible(FKind == TBasicKind::Customer || FKind == TBasicKind::Supplier);
    // The grid's own menu; its print and export ask for this module's rights.
    DbgMain->SetModuleName(module);
    adoQmain->SetDatabase(CurDBAction);
    DbgMain->SetHint(module);
    SetFrameHint(hqTb, module);
    TOperation* operation = currentOperation();
    // Without a login the frame keeps its empty tool bar and opens neither the list nor the search
    // panel.
    if (!operation)
        return;
    operation->InitActionToToolButton(hqTb, hqAcl, module);

    // The list statement is read from the OUTLOOKSQL section of the main ini, keyed by module
    // name. An empty statement is not refused. A statement that is not a single select is
    // reported, and InitFmt is told not to open the list.
    const QString listSql = IniInfo::ReadString(IniInfo::MainIni(), QStringLiteral("OUTLOOKSQL"), module);
    QString reason;
    const bool openList = listSql.trimmed().isEmpty() || TDBAction::IsSingleSelect(listSql, &reason);
    if (!openList)
        Msg::warn(QStringLiteral("列表查询语句已拒绝执行（%1）：\n%2").arg(reason, listSql), kTip);
    {
        // The read-only guard covers only the InitFmt call in this block.
        TDbReadOnly readOnly(CurDBAction);
        operation->InitFmt(module, openList, adoQmain, DbgMain);
    }

    VnSearchPanel1->TableName = module;
    VnSearchPanel1->Init();
    // Search panel statements go through openSettingsSql, so they face the same single-select test
    // as the list statement.
    VnSearchPanel1->SetOpenStatement([this](const QString& sql) { return openSettingsSql(sql); });
}

bool THqModuleFrame::openSettingsSql(const QString& sql) {
    QString reason;
    // A refused statement is shown with its reason and never reaches the query; an exception while
    // opening is shown too, so the search panel only ever gets a boolean back.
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

QString THqModuleFrame::actionRight(const QAction* action) const {
    // For a frame hint "客户资料" the delete right is "客户资料_删除"; the button text is part of the right
    // name, so renaming a caption changes the right that is checked.
    return FrameHint(hqTb) + QStringLiteral("_") + action->text();
}

bool THqModuleFrame::holdsActionRight(const QAction* action) const {
    return holdsRight(actionRight(action));
}

QString THqModuleFrame::currentKey(const QString& keyField) const {
    // A closed, empty or past-the-end query gives an empty key, which callers treat as nothing
    // selected.
    if (!adoQmain->Active() || adoQmain->IsEmpty() || adoQmain->Eof())
        return {};
    return adoQmain->FieldByName(keyField).AsString();
}

bool THqModuleFrame::runEntityForm(TFormEntityAction action) {
    // Add also copies the current row when the list is open. Edit needs a row, so on an empty list
    // it returns false without opening a form.
    TVnQuery current;
    if (adoQmain->Active())
        adoQmain->CurrentRecord(current);
    if (action == faEdit && current.IsEmpty())
        return false;
    // The manager gets the kind's entity section, its form factory, ClientTypeOf as the form's
    // parameter ("1" for suppliers, "0" otherwise) and the list refresh as a callback; only a
    // returned key of zero or more counts as success.
    const int key = TEntityManager::CreateEntityManager(action, EntityCaption(FKind), &current, formOf(FKind),
                                                        ClientTypeOf(FKind), [this] { AcReflashExecute(); });
    return key >= 0;
}

bool THqModuleFrame::Ac_AddExecute() {
    try {
        // The && short-circuits, so the form opens only after the right check passes; any
        // exception from either step is shown and gives false.
        return holdsActionRight(Ac_Add) && runEntityForm(faAdd);
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

bool THqModuleFrame::Ac_EditExecute() {
    try {
        return holdsActionRight(Ac_Edit) && runEntityForm(faEdit);
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

bool THqModuleFrame::Ac_DelExecute() {
    try {
        if (!holdsActionRight(Ac_Del))
            return false;
        // The entity's ini parameters supply the key column and the optional confirmation text,
        // and an empty DeleteMessage falls back to the stock question.
        const TEntityParams params = TEntityParams::Read(EntityCaption(FKind));
        const QString key = currentKey(params.KeyField);
        if (key.isEmpty())
            return false;
        if (!Msg::ask(params.DeleteMessage.isEmpty() ? QStringLiteral("您是否确定删除？")
                                                     : params.DeleteMessage))
            return false;
        // The list is left untouched when DeleteBasicRecord refuses or fails; it is refreshed only
        // after an ok delete.
        if (!DeleteBasicRecord(FKind, key).ok)
            return false;
        AcReflashExecute();
        return true;
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

bool THqModuleFrame::AcXXZLExecute() {
    // Kept for the right and the button; the list already shows every column.
    return holdsActionRight(AcXXZL);
}

bool THqModuleFrame::Ac_HisExecute() {
    try {
        // This visibility test guards every route into the history, not only the grid's double
        // click, against staff and warehouse lists.
        if (!Ac_His->isVisible() || !holdsActionRight(Ac_His))
            return false;
        const QString key = currentKey(QStringLiteral("Client_Id"));
        if (key.isEmpty())
            return false;
        // toLongLong gives 0 for key text that is not a number.
        ShowClientHisJyForm(key.toLongLong());
        return true;
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

bool THqModuleFrame::AcPRNExecute() {
    try {
        if (!holdsRight(actionRight(AcPRN)))
            return false;
        // The report runs on the current record; report name = module name.
        TVnQuery current;
        adoQmain->CurrentRecord(current);
        CurDBAction->RunPrnDll(&current, ModuleName());
        return true;
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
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
    // Before the module command has set a list statement there is nothing to refresh, so this
    // returns false without touching the database.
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

bool THqModuleFrame::Panel1DblClick() {
    try {
        // Registering rights changes the rights catalogue: administrators only.
        if (!holdsRight(QStringLiteral("系统设置")))
            return false;
        // holdsRight returned true only with a logged-in operation, so currentOperation() cannot
        // be null here.
        currentOperation()->AddRightData(QString(), hqTb);
        Msg::warn(QStringLiteral("已成功设置相关权限！"), kTip);
        return true;
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

} // namespace Invx_JbzlGL
