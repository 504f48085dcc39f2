/*
 * Builds a till screen with goods entry, a grid of sale lines, the sale head and function-key
 * captions, and wires print, export and refresh to it. The constructor only creates widgets. The
 * grid's query gets its database, format and an empty row set when MSGModuleFrameCommand runs, so
 * refresh reports false before that. Print and export first check a right named from the module
 * and the action caption.
 */
#include "PosGLModuleFrame.h"
#include "GridLayout.h"
#include "InvxAppVcl.h"
#include "MessageService.h"
#include "Operation.h"
#include "VnDbAction.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnSoft.h"
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Invx_PosGL {

namespace {

// The till's line columns: the screen shows them before any sale exists.
const QList<QPair<const char*, const char*>> kLineColumns = {
    {"GoodsName", "商品名称"}, {"GoodsNo", "商品编码"}, {"SaNum", "数量"},       {"Sa_Price", "单价"},
    {"DisCount", "折扣"},      {"TPrice", "金额"},      {"PayType", "支付方式"},
};

// Builds a query that yields the kLineColumns as empty-string columns with no rows, e.g. select ''
// as GoodsName,'' as GoodsNo,... where 1=0, so the grid gets its columns without any sale data.
QString emptyLinesSql() {
    QStringList columns;
    for (const auto& c : kLineColumns)
        columns << QStringLiteral("'' as ") + QString::fromLatin1(c.first);
    return "select " + columns.join(',') + " where 1=0";
}

// Used only when no saved layout file exists. Each column takes its field from the first entry and
// its title from the second, at a fixed width of 100.
TGridLayout linesLayout() {
    TGridLayout layout;
    for (const auto& c : kLineColumns) {
        TGridColumn column;
        column.field = QString::fromLatin1(c.first);
        column.title = QString::fromUtf8(c.second);
        column.width = 100;
        layout.columns << column;
    }
    return layout;
}

// Creates a W owned by parent and sets its object name in one step.
template <class W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

THqModuleFrame::THqModuleFrame(QWidget* parent) : TModuleFrameBase(parent) {
    resize(937, 541);
    // The builders run before the layouts below, which place gbEntry, gbHead and gbKeys and so
    // need them to exist.
    buildEntry();
    adoQmain = new TVnGridQuery(this);
    adoQmain->setObjectName("adoQmain");
    DbgMain = new TVnDbGrid(this);
    DbgMain->setObjectName("DbgMain");
    // The grid shows whatever adoQmain holds, and the query has no database until
    // MSGModuleFrameCommand.
    DbgMain->SetQuery(adoQmain);
    DbgMain->SetRowSelect(true);
    buildHead();
    buildKeys();

    AcPRN = new QAction(QStringLiteral("打印"), this);
    AcExp = new QAction(QStringLiteral("导出"), this);
    AcExp->setVisible(false);
    AcReflash = new QAction(QStringLiteral("刷新"), this);
    connect(AcPRN, &QAction::triggered, this, &THqModuleFrame::AcPRNExecute);
    connect(AcExp, &QAction::triggered, this, &THqModuleFrame::AcExpExecute);
    connect(AcReflash, &QAction::triggered, this, &THqModuleFrame::AcReflashExecute);

    auto* right = new QVBoxLayout;
    right->addWidget(gbHead);
    right->addWidget(gbKeys, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(gbEntry);
    left->addWidget(DbgMain, 1);
    auto* main = new QHBoxLayout(this);
    // Stretch 3 to 1: the entry and lines take three quarters of the width, and the head and keys
    // take one quarter.
    main->addLayout(left, 3);
    main->addLayout(right, 1);
}

void THqModuleFrame::buildEntry() {
    gbEntry = named<QGroupBox>(this, "gbEntry");
    GoodsTmW = named<QLineEdit>(gbEntry, "GoodsTmW");
    SaNumW = named<QLineEdit>(gbEntry, "SaNumW");
    SaNumW->setText(QStringLiteral("1"));
    rbScanner = new QRadioButton(QStringLiteral("条码扫描枪(&T)"), gbEntry);
    rbScanner->setChecked(true);
    rbManual = new QRadioButton(QStringLiteral("手工输入(&Z)"), gbEntry);
    btnFind = new QPushButton(QStringLiteral("查找资料(F8)"), gbEntry);
    auto* row = new QHBoxLayout(gbEntry);
    row->addWidget(new QLabel(QStringLiteral("请输入商品条码[F1]："), gbEntry));
    row->addWidget(GoodsTmW, 2);
    row->addWidget(new QLabel(QStringLiteral("数量："), gbEntry));
    row->addWidget(SaNumW);
    row->addWidget(rbScanner);
    row->addWidget(rbManual);
    row->addWidget(btnFind);
}

void THqModuleFrame::buildHead() {
    gbHead = named<QGroupBox>(this, "gbHead");
    Pos_AutoNumW = named<QLineEdit>(gbHead, "Pos_AutoNumW");
    OperationW = named<QLineEdit>(gbHead, "OperationW");
    OperationW->setText(QStringLiteral("0"));
    PayTypeW = named<QComboBox>(gbHead, "PayTypeW");
    PayTypeW->setProperty("hint", QStringLiteral("前台付款方式"));
    SaUserW = named<QComboBox>(gbHead, "SaUserW");
    SaUserW->setProperty("hint", QStringLiteral("销售员"));
    FpNoW = named<QLineEdit>(gbHead, "FpNoW");
    PosHead_IdW = named<QLineEdit>(gbHead, "PosHead_IdW");
    PosHead_IdW->setText(QStringLiteral("0"));
    PosHead_IdW->hide();
    auto* form = new QFormLayout(gbHead);
    form->addRow(QStringLiteral("单号:"), Pos_AutoNumW);
    form->addRow(QStringLiteral("收银员:"), OperationW);
    form->addRow(QStringLiteral("付款方式："), PayTypeW);
    form->addRow(QStringLiteral("销售员："), SaUserW);
    form->addRow(QStringLiteral("发票NO："), FpNoW);
    form->addRow(PosHead_IdW);
}

void THqModuleFrame::buildKeys() {
    gbKeys = new QGroupBox(QStringLiteral(" 快捷键说明："), this);
    gbKeys->setObjectName("gbKeys");
    auto* grid = new QGridLayout(gbKeys);
    const QStringList captions{"付款(F5)",     "修改(F4)", "整单折扣[F7]", "删除(Del)",    "全清(End)",
                               "查找资料(F8)", "锁机(F3)", "换班",         "退出系统(Esc)"};
    // Nine keys are laid out two per row: index i goes to row i/2, column i%2, so the fifth
    // caption (i=4) lands at row 2, column 0.
    for (int i = 0; i < captions.size(); ++i) {
        auto* key = new QPushButton(captions[i], gbKeys);
        FunctionKeys << key;
        grid->addWidget(key, i / 2, i % 2);
    }
}

// Runs once the module is known. It binds the grid to the module name and the query to the current
// database, and loads a saved grid format when logged in. It then opens the empty line query, so
// the columns appear with zero rows.
void THqModuleFrame::MSGModuleFrameCommand(TModuleCommandEvent*) {
    const QString module = ModuleName();
    DbgMain->SetModuleName(module);
    DbgMain->SetHint(module);
    adoQmain->SetDatabase(CurDBAction);
    if (CurSoft && CurSoft->Operation())
        CurSoft->Operation()->DbgridLoadFmt(DbgMain, module);
    if (!DbgMain->LayoutFileExists(module))
        adoQmain->SetLayout(linesLayout());
    adoQmain->Open(emptyLinesSql());
}

// The right name joins the module and the action caption, e.g. 打印 in module POS销售管理 gives
// POS销售管理_打印. Without a logged-in operation the action is refused with the no-right warning.
bool THqModuleFrame::holdsRight(const QString& action) const {
    const QString right = ModuleName() + QStringLiteral("_") + action;
    if (CurSoft && CurSoft->Operation())
        return CurSoft->Operation()->CheckHaveRight(right, true);
    Msg::warn(QStringLiteral("对不起，您没有该操作权限！"));
    return false;
}

bool THqModuleFrame::AcPRNExecute() {
    if (!holdsRight(AcPRN->text()))
        return false;
    TVnQuery current;
    // Fills a local query with the grid's current record and hands it to the print runner together
    // with the module name.
    adoQmain->CurrentRecord(current);
    CurInvxApp->RunPrnDll(&current, ModuleName());
    return true;
}

bool THqModuleFrame::AcExpExecute() {
    if (!holdsRight(AcExp->text()))
        return false;
    return DbgMain->Export();
}

bool THqModuleFrame::AcReflashExecute() {
    // No SQL means the module command never opened the frame, so there is nothing to refresh.
    if (adoQmain->Sql().isEmpty())
        return false;
    return adoQmain->Refresh();
}

} // namespace Invx_PosGL
