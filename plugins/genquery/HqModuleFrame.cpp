/*
 * Builds a general query page with a tree of named queries on the left, a result grid on the right
 * and an optional search bar above the grid. MSGModuleFrameCommand binds the grid to the current
 * database, reads the settings and fills the tree through InitSer. Choosing or re-clicking a node
 * runs tvSerClick, which works in order: it creates the frame's helper view if the node has one,
 * loads the grid layout, opens the node's SELECT read-only, and then shows or unbinds the search
 * bar. Each frame has its own numbered helper view name, and "View_Tmp" in the statements is
 * rewritten to that name before they run. The view is rebuilt on each new session and dropped in
 * the destructor.
 */
#include "HqModuleFrame.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "Operation.h"
#include "QueryTree.h"
#include "VnDbAction.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnSearchPanel.h"
#include "VnSoft.h"
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Std_GenQuery {

namespace {

const QString kTip = QStringLiteral("提示");
const QString kTreeWidth = QStringLiteral("GbTree_Width");
const int kDefaultTreeWidth = 188;

// Depths past 2 share the last icon. The number is padded to two digits, so depth 0 loads
// NavIcons/16/35.png and depth 5 loads 33.png.
QIcon levelIcon(int depth) {
    static const int images[] = {35, 39, 33};
    const int image = images[qMin(depth, 2)];
    return QIcon(IniInfo::SysPath() + QStringLiteral("NavIcons/16/%1.png").arg(image, 2, 10, QChar(u'0')));
}

// A database error shows its message, followed on a new line by the failing SQL when there is one.
// Any other exception shows its what() text.
void showError(const std::exception& e) {
    const auto* db = dynamic_cast<const TDbError*>(&e);
    Msg::error(db ? db->message() + (db->sql().isEmpty() ? QString() : "\n" + db->sql())
                  : QString::fromUtf8(e.what()),
               QStringLiteral("SQL语句错误"));
}

// Frames number their helper views so that pages never share one.
int nextViewNumber() {
    // The count is shared by all frames in the process, so the first frame gets View_Tmp_1 and the
    // next gets View_Tmp_2.
    static int number = 0;
    return ++number;
}

} // namespace

THqModuleFrame::THqModuleFrame(QWidget* parent)
    : TModuleFrameBase(parent), FViewName(QStringLiteral("View_Tmp_%1").arg(nextViewNumber())) {
    gbLeft = new QGroupBox(this);
    gbLeft->setObjectName("gbLeft");
    tvSer = new QTreeWidget(gbLeft);
    tvSer->setObjectName("tvSer");
    tvSer->setHeaderHidden(true);
    tvSer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvSer->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvSer->setIconSize(QSize(16, 16));
    tvSer->setCursor(Qt::PointingHandCursor);
    auto* left = new QVBoxLayout(gbLeft);
    // Room for the caption, which skins draw above the frame line.
    const int captionRoom = fontMetrics().height();
    left->setContentsMargins(2, captionRoom, 2, 2);
    left->addWidget(tvSer);

    gbMain = new QGroupBox(QStringLiteral("在下面数据区〖右键〗可进行各种操作"), this);
    gbMain->setObjectName("gbMain");
    pnSearch = new QFrame(gbMain);
    pnSearch->setObjectName("pnSearch");
    pnSearch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnSearch->setFixedHeight(28);
    VnSearchPanel1 = new TVnSearchPanel(pnSearch);
    VnSearchPanel1->setObjectName("VnSearchPanel1");
    auto* bar = new QHBoxLayout(pnSearch);
    bar->setContentsMargins(1, 1, 1, 1);
    bar->addWidget(VnSearchPanel1);
    bar->addStretch(1);
    // The bar stays hidden until showSearchBar finds search fields for the current query.
    pnSearch->hide();
    dbgSer = new TVnDbGrid(gbMain);
    dbgSer->setObjectName("dbgSer");
    dbgSer->SetRowSelect(false); // rows, rectangles or all
    auto* main = new QVBoxLayout(gbMain);
    main->setContentsMargins(2, captionRoom, 2, 2);
    main->setSpacing(2);
    main->addWidget(pnSearch);
    main->addWidget(dbgSer, 1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    Splitter1->addWidget(gbLeft);
    Splitter1->addWidget(gbMain);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setChildrenCollapsible(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Splitter1);

    // Selecting a different node, by mouse or keyboard, runs its query here.
    connect(tvSer, &QTreeWidget::currentItemChanged, this, [this] { tvSerClick(); });
    // A click on the node already current runs its query again (a refresh);
    // a click on another node runs it once, through the change of node.
    tvSer->viewport()->installEventFilter(this);
    // eventFilter sets FPressedCurrent only when the press landed on the node that was already
    // current. A click that changed the node therefore does not run its query a second time.
    connect(tvSer, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item == FPressedCurrent)
            tvSerClick();
        FPressedCurrent = nullptr;
    });
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { treeWidthChanged(); });
}

THqModuleFrame::~THqModuleFrame() {
    // The session handler is removed only while the recorded database is still the current one.
    if (FViewDb && FViewDb == CurDBAction)
        FViewDb->RemoveSessionHandler(FViewHandler);
    dropHelperView();
}

QString THqModuleFrame::QueryKey(const QTreeWidgetItem* node) {
    // A null node gives an empty key.
    if (!node)
        return {};
    const QTreeWidgetItem* parent = node->parent();
    return QueryTree::Key(node->text(0), parent ? parent->text(0) : QString());
}

void THqModuleFrame::MSGModuleFrameCommand(TModuleCommandEvent*) {
    dbgSer->Query()->SetDatabase(CurDBAction);
    FPath = IniInfo::AppPath();
    FIniFile = IniInfo::ConfigPath() + QStringLiteral("Tv_Ser.ini");
    InitSer();

    // Totals start off; the grid's menu item "显示合计数" switches them.
    dbgSer->SetFooterVisible(false);
    // Print and export from the grid's menu ask for this module's rights.
    dbgSer->SetModuleName(ModuleName());
    // Without an operation object the check warns and refuses, so print and export stay closed.
    dbgSer->SetRightCheck([](const QString& right) {
        TOperation* operation = CurSoft ? CurSoft->Operation() : nullptr;
        if (operation)
            return operation->CheckHaveRight(right, true);
        Msg::warn(QStringLiteral("对不起，您没有该操作权限！"), kTip);
        return false;
    });

    // The stored width defaults to 188, and the grid gets the rest but at least 1 pixel. For
    // example, an 800-pixel frame with no setting splits into 188 and 612.
    const int width = IniInfo::ReadInteger(FIniFile, kTreeWidth, QStringLiteral("Width"), kDefaultTreeWidth);
    Splitter1->setSizes({width, qMax(1, this->width() - width)});
    // The filter row shows only when the option reads exactly "Y"; a missing option counts as "N".
    dbgSer->SetFilterRowVisible(
        IniInfo::ReadString(IniInfo::OptionListIni(), QStringLiteral("通用查询模块功能"),
                            QStringLiteral("显示过滤"), QStringLiteral("N")) == QLatin1String("Y"));
}

void THqModuleFrame::InitSer() {
    // Blocks currentItemChanged so that clearing and rebuilding the tree runs no query.
    const QSignalBlocker block(tvSer);
    // clear() deletes every item, so the remembered pressed node must not outlive it.
    FPressedCurrent = nullptr;
    tvSer->clear();
    // With no software object the role is empty, and the role-specific tree file is not tried.
    const QString role = CurSoft ? CurSoft->FInfo.CurUserRoleId : QString();
    FTreeFile = QueryTree::FindFile(ModuleName(), role);
    if (FTreeFile.isEmpty()) {
        // An empty tree says more than a file error.
        QStringList tried;
        // The message lists every place looked in, relative to the application path, with native
        // separators.
        for (const QString& file : QueryTree::Candidates(ModuleName(), role))
            tried << QDir::toNativeSeparators(QDir(FPath).relativeFilePath(file));
        Msg::info(QStringLiteral("没有找到查询目录文件（%1），查询列表为空。")
                      .arg(tried.join(QStringLiteral("、"))),
                  kTip);
        return;
    }
    // lastAtDepth[d] holds the latest item at depth d. Parse never lets a depth exceed the
    // previous one by more than 1, so a parent at depth-1 always exists. For example, depths
    // 0,1,1,0 attach both depth-1 items to the first top-level item, and the final 0 truncates the
    // list and starts a new branch.
    QList<QTreeWidgetItem*> lastAtDepth;
    for (const TQueryNode& node : QueryTree::Load(FTreeFile)) {
        auto* item = node.depth == 0 ? new QTreeWidgetItem(tvSer)
                                     : new QTreeWidgetItem(lastAtDepth.at(node.depth - 1));
        item->setText(0, node.text);
        item->setIcon(0, levelIcon(node.depth));
        lastAtDepth.resize(node.depth);
        lastAtDepth.append(item);
    }
    tvSer->expandAll();
}

void THqModuleFrame::tvSerClick() {
    const QTreeWidgetItem* node = tvSer->currentItem();
    if (!node)
        return;
    const QString key = QueryKey(node);
    // The key is stored before any step can fail, so CurrentKey names the clicked node even when
    // its query is refused.
    FCurKey = key;
    try {
        dbgSer->ClearFilter();
        dbgSer->SetHint(key);
        gbLeft->setTitle(QStringLiteral("  ") + node->text(0));
        // The helper view must exist before the query reads it. If the view is refused, the grid
        // keeps its rows and the bar is unbound.
        if (!createHelperView(key)) {
            unbindSearchBar();
            return;
        }
        const QString sql = IniInfo::ReadString(FIniFile, QStringLiteral("TV_SQL"), key);
        // A node without a query only names the grid; its rows stay.
        if (sql.trimmed().isEmpty())
            return;
        // Only nodes that have a query change the layout. FCurSql keeps the settings SQL as
        // written, before View_Tmp is rewritten.
        LoadFmtFile(key);
        FCurSql = sql;
        if (!openSettingsSql(sql)) {
            unbindSearchBar();
            return;
        }
        showSearchBar(key);
    } catch (const std::exception& e) {
        unbindSearchBar();
        showError(e);
    }
}

bool THqModuleFrame::eventFilter(QObject* watched, QEvent* event) {
    // This runs on the press, before itemClicked, and records whether the pressed item was already
    // current. A press that changes the current item leaves FPressedCurrent null.
    if (watched == tvSer->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        QTreeWidgetItem* item = tvSer->itemAt(press->position().toPoint());
        FPressedCurrent = item && item == tvSer->currentItem() ? item : nullptr;
    }
    return TModuleFrameBase::eventFilter(watched, event);
}

void THqModuleFrame::LoadFmtFile(const QString& key) {
    // Tries the key's own layout first, then the alias from [VN格式文件转换]. If neither loads, the grid
    // falls back to cleared columns.
    if (dbgSer->LoadLayoutFile(key))
        return;
    const QString alias = IniInfo::ReadString(FIniFile, QStringLiteral("VN格式文件转换"), key).trimmed();
    // Found through the alias, the layout is also saved under it.
    if (!alias.isEmpty() && dbgSer->LoadLayoutFile(alias))
        return;
    dbgSer->ClearColumns();
}

void THqModuleFrame::showSearchBar(const QString& key) {
    // The bar shows only when [显示查询栏] holds exactly "Y" for the key.
    if (IniInfo::ReadString(FIniFile, QStringLiteral("显示查询栏"), key, QStringLiteral("N")) !=
        QLatin1String("Y")) {
        unbindSearchBar();
        return;
    }
    // Without search fields in Search.ini the bar would be an empty strip.
    if (TSearchDefinition(key, VnSearchPanel1->IniFileName).FieldNames().isEmpty()) {
        unbindSearchBar();
        return;
    }
    pnSearch->show();
    VnSearchPanel1->TableName = key;
    VnSearchPanel1->Init();
    // The bar's SQL goes through openSettingsSql, so it is checked as a single SELECT and opened
    // read-only, just like the node's query.
    VnSearchPanel1->SetOpenStatement([this](const QString& sql) { return openSettingsSql(sql); });
}

// The bar never searches for a query other than the one shown.
void THqModuleFrame::unbindSearchBar() {
    pnSearch->hide();
    // Clearing TableName and the open statement and then calling Init leaves the bar holding
    // nothing from the previous query.
    VnSearchPanel1->TableName.clear();
    VnSearchPanel1->SetOpenStatement(nullptr);
    VnSearchPanel1->Init();
}

// "View_Tmp" as a whole word, any letter case.
QString THqModuleFrame::withHelperView(const QString& sql) const {
    // \b treats "_" as part of a word, so an already rewritten name such as View_Tmp_2 is not
    // matched again. In a frame named View_Tmp_2, "select * from view_tmp" becomes "select * from
    // View_Tmp_2".
    static const QRegularExpression name(QStringLiteral("\\bView_Tmp\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    return out.replace(name, FViewName);
}

bool THqModuleFrame::createHelperView(const QString& key) {
    const QString select = IniInfo::ReadString(FIniFile, QStringLiteral("二维查询视图语句"), key).trimmed();
    // A node without a view statement needs no view, and the query goes on.
    if (select.isEmpty())
        return true;
    QString reason;
    if (!TDBAction::IsSingleSelect(select, &reason)) {
        Msg::warn(QStringLiteral("查询视图语句已拒绝执行（%1）：\n%2").arg(reason, select), kTip);
        return false;
    }
    QString body = withHelperView(select);
    // One trailing semicolon is removed because the body is placed inside the dialect's
    // create-view statements.
    if (body.endsWith(u';'))
        body.chop(1);
    // FViewBody is kept so restoreHelperView can rebuild the same view on a new session.
    FViewBody = body;
    restoreHelperView();
    FViewCreated = true;
    // A new session (a reconnect) has lost the view: it is made again there.
    if (!FViewDb) {
        FViewDb = CurDBAction;
        FViewHandler = FViewDb->AddSessionHandler([this] { restoreHelperView(); });
    }
    return true;
}

void THqModuleFrame::restoreHelperView() {
    // The dialect may need several statements to create the view. Each runs in order, and a
    // failure throws to the caller.
    for (const QString& statement : CurDBAction->Dialect().createTempView(FViewName, FViewBody))
        CurDBAction->ExecuteSQL(statement);
}

void THqModuleFrame::dropHelperView() {
    // Nothing is dropped if this frame never made a view or the connection is closed.
    if (!FViewCreated || !CurDBAction || !CurDBAction->IsOpen())
        return;
    try {
        CurDBAction->ExecuteSQL(CurDBAction->Dialect().dropTempView(FViewName));
    } catch (const std::exception&) {
        // The view goes with the session anyway.
    }
}

bool THqModuleFrame::openSettingsSql(const QString& sql) {
    QString reason;
    if (!TDBAction::IsSingleSelect(sql, &reason)) {
        Msg::warn(QStringLiteral("查询语句已拒绝执行（%1）：\n%2").arg(reason, sql), kTip);
        return false;
    }
    try {
        // The read-only guard lasts only for the open call. Errors from opening are shown and
        // reported as false.
        TDbReadOnly readOnly(CurDBAction);
        return dbgSer->OpenSql(withHelperView(sql));
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

void THqModuleFrame::treeWidthChanged() {
    // Splitter moves are not saved before MSGModuleFrameCommand has set the settings file.
    if (FIniFile.isEmpty())
        return;
    IniInfo::WriteString(FIniFile, kTreeWidth, QStringLiteral("Width"), QString::number(gbLeft->width()));
}

} // namespace Std_GenQuery
