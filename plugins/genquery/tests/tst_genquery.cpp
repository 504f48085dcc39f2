/*
 * Qt Test cases for the query module. Each case builds a program home and a database, logs in, and
 * often writes its own query tree (Config/Tv_Ser.tv) and query definitions (Config/Tv_Ser.ini). It
 * then opens a THqModuleFrame the way the host does and drives the frame's tree, grid and search
 * panel. Env owns that whole setup and must exist before a frame is made, because it logs in and
 * sets the global CurSoft. The free helpers find tree nodes by query key, select them and read
 * grid cells and headers. Cases that depend on the engine run once for each row from
 * TestDatabase::addEngineRows.
 */
#include "DocumentApproval.h"
#include "HqModuleFrame.h"
#include "IniInfo.h"
#include "PasswordHash.h"
#include "QueryTree.h"
#include "RecordingMessageService.h"
#include "SafeFileName.h"
#include "SchemaInstaller.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "Upfmanager.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnSearchPanel.h"
#include "VnSoft.h"
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using Std_GenQuery::THqModuleFrame;
using Std_GenQuery::TQueryNode;
namespace QueryTree = Std_GenQuery::QueryTree;

namespace {

// kModule is both the caption given to the module object and the command each page executes;
// treeFileChoice also uses it as the module name whose own tree file wins.
const QString kModule = QStringLiteral("通用查询管理");
// Env hashes this into the administrator row and then passes it to CheckLogin, so the login
// succeeds whatever hash the install left.
const QString kPassword = QStringLiteral("pw");

// A program home and a demo database with the administrator logged in.
struct Env {
    TestHome home;
    std::unique_ptr<TestDatabase> t;
    // Collects the frame's message boxes; tests count them and read the last text and caption.
    RecordingMessageService messages;
    std::unique_ptr<TMySoft> soft;
    // The module object under test, built directly rather than loaded, with the same name, caption
    // and frame class that Register uses.
    TModulePlugin module{"Std_GenQueryPlugin", kModule, FrameClass<THqModuleFrame>()};

    // shipped: the installation data of dist/; approved: the demo documents
    // approved as "vnadmin init --demo" does, so the stock ledger has rows.
    Env(int engine, bool shipped, bool approved = false) {
        // Only shipped cases get the dist/ tree and definitions; the others write their own
        // through writeQueries.
        if (shipped)
            home.copyDist();
        t = std::make_unique<TestDatabase>(SqlDialect::Engine(engine));
        t->install(true);
        // Approval runs after install, so the demo documents exist to be approved.
        if (approved)
            approveDemoDocuments();
        // Setting a known hash on this row lets CheckLogin("admin", kPassword) succeed below.
        t->db().Exec("update APP_User set UserPassword=? where User_Id=-1", {PasswordHash::hash(kPassword)});
        soft = std::make_unique<TMySoft>();
        // The global CurSoft points at this session before any frame is made.
        CurSoft = soft.get();
        if (!soft->CheckLogin("admin", kPassword))
            qFatal("login failed");
        // Setup messages are dropped, so each test sees only what the frame reports.
        messages.clear();
    }
    // The session is released in the body, before any member is destroyed, so it goes before the
    // module object and the database.
    ~Env() { soft.reset(); }

    void approveDemoDocuments() {
        // Reads the demo script from the source tree named by VNDESK_SOURCE_DIR; a missing file or
        // any failed step aborts the whole run through qFatal.
        QFile demo(qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/schema/demo.sql");
        if (!demo.open(QIODevice::ReadOnly))
            qFatal("demo.sql missing");
        // Steps are applied in the order ApprovalsOf returns them.
        for (const auto& s : TSchemaInstaller::ApprovalsOf(QString::fromUtf8(demo.readAll()))) {
            QString message;
            if (!ApplyDemoStep(s.action, s.kind, s.headId, &message))
                qFatal("demo step failed: %s", qPrintable(message));
        }
    }
    TDBAction& db() { return t->db(); }
    // Integer result of a one-value query; tests use it to show that a refused statement changed
    // nothing.
    int count(const QString& sql) { return db().ScalarQuery(sql).AsInteger(); }
    // Tree file and query definitions of a case.
    void writeQueries(const QByteArray& tree, const QByteArray& ini) {
        // Both files share the base name Tv_Ser, so the frame picks the plain tree file and reads
        // its statements from the matching ini.
        home.writeFile("Config/Tv_Ser.tv", tree);
        home.writeFile("Config/Tv_Ser.ini", ini);
    }
    // A frame made the way the host makes it: in a page, then the command.
    std::unique_ptr<QWidget> page(THqModuleFrame** frame) {
        // Callers keep the returned page for as long as they use *frame; resetting the page takes
        // the frame away, which helperViewPerFrame relies on.
        auto page = std::make_unique<QWidget>();
        page->resize(900, 500);
        *frame = qobject_cast<THqModuleFrame*>(module.ShowInParent(page.get()));
        // The command is executed only after ShowInParent has made the frame, in the order the
        // host uses.
        module.ExecuteCommand(kModule);
        return page;
    }
};

QList<QTreeWidgetItem*> allNodes(QTreeWidget* tree) {
    QList<QTreeWidgetItem*> nodes;
    // QTreeWidgetItemIterator walks depth first, each parent before its children and top to
    // bottom, so the list follows the node order of the tree file.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        nodes << *it;
    return nodes;
}

// Matches on query keys, not node texts, because the same text can sit under different parents;
// returns nullptr when no node matches.
QTreeWidgetItem* nodeOfKey(THqModuleFrame* frame, const QString& key) {
    for (QTreeWidgetItem* node : allNodes(frame->tvSer))
        if (THqModuleFrame::QueryKey(node) == key)
            return node;
    return nullptr;
}

bool select(THqModuleFrame* frame, const QString& key) {
    QTreeWidgetItem* node = nodeOfKey(frame, key);
    if (!node)
        return false;
    // Changing the current item makes the frame run the node's query. The function returns true
    // only when CurrentKey then follows, so a test fails both on an absent node and on a frame
    // that ignored the change.
    frame->tvSer->setCurrentItem(node);
    return frame->CurrentKey() == key;
}

QVariant cell(THqModuleFrame* frame, int row, const QString& field) {
    TVnGridQuery* q = frame->dbgSer->Query();
    // Reads by field name, so the checks do not depend on column order.
    return q->Value(row, q->FieldIndex(field));
}

QString title(THqModuleFrame* frame, int column) {
    // The header as the grid shows it, after any layout has renamed the column; without a layout
    // it is the field name, as aliasLayouts checks.
    return frame->dbgSer->Query()->headerData(column, Qt::Horizontal).toString();
}

QByteArray layoutJson(const QString& field, const QString& title) {
    // The smallest layout file the grid loads: one column, with field %1 shown under title %2.
    return QStringLiteral(R"({"kind":"VnGridLayout","version":1,"columns":[{"field":"%1","title":"%2"}]})")
        .arg(field, title)
        .toUtf8();
}

} // namespace

class TestGenQuery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void treeFileFormat();
    void treeFileChoice_data();
    void treeFileChoice();
    void missingTreeFile();
    void queryKeysAndMissingSql();
    void aliasLayouts();
    // Each engine-driven case gets one data row per engine from addEngineRows and reads it back as
    // the int column engine.
    void shippedQueries_data() { TestDatabase::addEngineRows(); }
    void shippedQueries();
    void helperViewPerFrame_data() { TestDatabase::addEngineRows(); }
    void helperViewPerFrame();
    void helperViewInEveryNewSession_data() { TestDatabase::addEngineRows(); }
    void helperViewInEveryNewSession();
    void totalsFilterAndTreeWidth();
    void clickOnCurrentNodeRunsAgain();
    void searchBarFollowsTheShownQuery();
    void packageLoadsFromPluginFolder();
};

void TestGenQuery::treeFileFormat() {
    // Lines end in \r\n or \n, blank and whitespace-only lines are dropped, and names are trimmed.
    // Leading tabs give the depth, but "深层" with three tabs under a depth-1 node comes out at
    // depth 2, so depth never jumps more than one below the previous node. The escaped bytes
    // before the first name must not end up in its text.
    const QByteArray text = "\xEF\xBB\xBF销售\r\n\t日报\r\n\t\t\t深层\r\n\r\n  \t \n进货 \n\t日报\n\t\t明细";
    QList<QPair<QString, int>> nodes;
    for (const TQueryNode& n : QueryTree::Parse(text))
        nodes.append({n.text, n.depth});
    const QList<QPair<QString, int>> expected{{"销售", 0}, {"日报", 1}, {"深层", 2},
                                              {"进货", 0}, {"日报", 1}, {"明细", 2}};
    QCOMPARE(nodes, expected);
    // A key joins the parent's key and the node text with "_"; a top node's key is its text alone.
    QCOMPARE(QueryTree::Key("销售", QString()), QString("销售"));
    QCOMPARE(QueryTree::Key("日报", "销售"), QString("销售_日报"));
}

void TestGenQuery::treeFileChoice_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("moduleName");
    QTest::addColumn<QString>("expected");
    // The rows test this order of preference: the module's own file, then the role file for "-1",
    // then the plain file. A name that is none of these, like Tv_Ser2.tv, is never chosen.
    const QString plain = "Config/Tv_Ser.tv";
    const QString role = "Config/Tv_Ser-1.tv";
    const QString own = "Config/通用查询管理.tv";
    QTest::newRow("plain") << QStringList{plain} << kModule << plain;
    QTest::newRow("role before plain") << QStringList{plain, role} << kModule << role;
    QTest::newRow("module before role") << QStringList{plain, role, own} << kModule << own;
    QTest::newRow("other role ignored") << QStringList{plain, "Config/Tv_Ser2.tv"} << kModule << plain;
    QTest::newRow("none") << QStringList{} << kModule << QString();
    // A module name with path parts is mapped through SafeFileName::Map and looked up only in
    // Config, so the decoy Sys/x.tv is not taken.
    const QString unsafe = "../../Sys/x";
    QTest::newRow("unsafe name stays in Config")
        << QStringList{plain, "Sys/x.tv", "Config/" + SafeFileName::Map(unsafe) + ".tv"} << unsafe
        << "Config/" + SafeFileName::Map(unsafe) + ".tv";
}

void TestGenQuery::treeFileChoice() {
    QFETCH(QStringList, files);
    QFETCH(QString, moduleName);
    QFETCH(QString, expected);
    TestHome home;
    // Every file has the same content, so only the file name decides which one is chosen.
    for (const QString& f : files)
        home.writeFile(f, "查询\n");
    // An empty expectation means FindFile must return an empty string, not a path into the home.
    QCOMPARE(QueryTree::FindFile(moduleName, "-1"), expected.isEmpty() ? QString() : home.file(expected));
    // Every candidate path lies directly in the configuration folder, whether or not the file
    // exists, and this includes the unsafe name.
    for (const QString& candidate : QueryTree::Candidates(moduleName, "-1"))
        QCOMPARE(QFileInfo(candidate).absolutePath() + "/", IniInfo::ConfigPath());
}

// No tree file at all: an empty tree and a message, not an error.
void TestGenQuery::missingTreeFile() {
    // Not shipped and no writeQueries, so Config holds no tree file.
    Env env(SqlDialect::SQLite, false);
    THqModuleFrame* frame = nullptr;
    auto page = env.page(&frame);
    QCOMPARE(frame->tvSer->topLevelItemCount(), 0);
    QVERIFY(frame->TreeFile().isEmpty());
    // Exactly one message: the absence is reported once, as information, and the text names the
    // plain file Tv_Ser.tv.
    QCOMPARE(env.messages.messages.size(), 1);
    const MsgRecord m = env.messages.messages.first();
    QVERIFY(m.text.startsWith("没有找到查询目录文件"));
    QVERIFY(m.text.contains("Tv_Ser.tv"));
    QCOMPARE(m.caption, QString("提示"));
    QCOMPARE(m.icon, MsgIcon::Information);
}

void TestGenQuery::queryKeysAndMissingSql() {
    Env env(SqlDialect::SQLite, false);
    // 甲 and 乙 each have a child 日报; 乙 also has 空节点, which has no statement; 丙's entry holds two
    // statements.
    env.writeQueries(
        "甲\n\t日报\n乙\n\t日报\n\t空节点\n丙\n",
        "[TV_SQL]\n甲=select PosiName from Jb_Posi\n甲_日报=select 1 as n\n乙_日报=select 2 as n\n"
        "丙=select * from Jb_Posi; delete from Jb_Posi\n");
    THqModuleFrame* frame = nullptr;
    auto page = env.page(&frame);
    QStringList keys;
    for (QTreeWidgetItem* node : allNodes(frame->tvSer))
        keys << THqModuleFrame::QueryKey(node);
    // Keys follow tree order; the two 日报 nodes get distinct keys through their parents.
    QCOMPARE(keys, QStringList({"甲", "甲_日报", "乙", "乙_日报", "乙_空节点", "丙"}));
    // 乙, the second top node, is expanded once loaded.
    QVERIFY(frame->tvSer->topLevelItem(1)->isExpanded());

    QVERIFY(select(frame, "甲"));
    // The installed Jb_Posi table holds three rows.
    QCOMPARE(frame->dbgSer->Query()->RecordCount(), 3);
    QVERIFY(select(frame, "甲_日报"));
    QCOMPARE(cell(frame, 0, "n").toInt(), 1);
    QVERIFY(select(frame, "乙_日报"));
    QCOMPARE(cell(frame, 0, "n").toInt(), 2);

    // Without a statement only the captions and the grid's name change.
    QVERIFY(select(frame, "乙_空节点"));
    QCOMPARE(frame->dbgSer->Hint(), QString("乙_空节点"));
    QCOMPARE(frame->gbLeft->title(), QString("  空节点"));
    QVERIFY(frame->dbgSer->Query()->Active());
    // The grid keeps the result of 乙_日报 and CurrentSql still returns its statement, and no message
    // is shown.
    QCOMPARE(cell(frame, 0, "n").toInt(), 2);
    QCOMPARE(frame->CurrentSql(), QString("select 2 as n"));
    QVERIFY(env.messages.messages.isEmpty());

    // Settings SQL is one query or nothing.
    QVERIFY(select(frame, "丙"));
    QVERIFY(env.messages.lastText().startsWith("查询语句已拒绝执行"));
    // Jb_Posi still has three rows, so the delete after the semicolon never ran.
    QCOMPARE(env.count("select count(*) from Jb_Posi"), 3);
}

// [VN格式文件转换]: a query without its own layout uses the alias's, and its
// column settings are then kept under the alias.
void TestGenQuery::aliasLayouts() {
    Env env(SqlDialect::SQLite, false);
    env.writeQueries("甲\n\t日报\n\t周报\n\t月报\n",
                     "[TV_SQL]\n甲_日报=select 1 as n\n甲_周报=select 2 as n\n"
                     "甲_月报=select 3 as n\n"
                     "[VN格式文件转换]\n甲_日报=报表\n甲_周报=报表\n");
    // The alias file and 周报's own file carry different titles, so the test can tell which one was
    // loaded.
    env.home.writeFile("Sys/报表.vn", layoutJson("n", "别名格式"));
    env.home.writeFile("Sys/甲_周报.vn", layoutJson("n", "自己的格式"));
    THqModuleFrame* frame = nullptr;
    auto page = env.page(&frame);

    QVERIFY(select(frame, "甲_日报"));
    // The grid's Hint is the name its layout file goes by, here the alias.
    QCOMPARE(frame->dbgSer->Hint(), QString("报表"));
    QCOMPARE(title(frame, 0), QString("别名格式"));
    TGridLayout changed = frame->dbgSer->CurrentLayout();
    changed.columns[0].title = "改过的格式";
    frame->dbgSer->ApplyLayout(changed);
    // Saving after the title change writes back to the alias's file and creates no file under the
    // query's own key.
    QVERIFY(frame->dbgSer->SaveLayout());
    TGridLayout saved;
    QVERIFY(saved.Load(env.home.file("Sys/报表.vn")));
    QCOMPARE(saved.columns.value(0).title, QString("改过的格式"));
    QVERIFY(!QFileInfo::exists(env.home.file("Sys/甲_日报.vn")));

    QVERIFY(select(frame, "甲_周报")); // its own file wins over the alias
    QCOMPARE(frame->dbgSer->Hint(), QString("甲_周报"));
    QCOMPARE(title(frame, 0), QString("自己的格式"));

    QVERIFY(select(frame, "甲_月报")); // neither: the fields as they come
    QCOMPARE(frame->dbgSer->Hint(), QString("甲_月报"));
    QCOMPARE(title(frame, 0), QString("n"));
    QVERIFY(frame->dbgSer->LayoutFile().isEmpty());
}

// Every shipped query runs on the demo data, with the shipped layouts and
// search bars; a few results are checked by value on both engines.
void TestGenQuery::shippedQueries() {
    QFETCH(int, engine);
    Env env(engine, true, true);
    THqModuleFrame* frame = nullptr;
    auto page = env.page(&frame);
    // With shipped data, the plain tree file from dist/ is the one in use.
    QCOMPARE(frame->TreeFile(), env.home.file("Config/Tv_Ser.tv"));

    const QStringList defined = IniInfo::ReadSection(frame->IniFile(), "TV_SQL");
    const QStringList withSearch = IniInfo::ReadSection(frame->IniFile(), "显示查询栏");
    // The only query allowed to return no rows on the demo data.
    const QStringList mayBeEmpty{"库存查询_高于最高库存"};
    QStringList ran;
    for (QTreeWidgetItem* node : allNodes(frame->tvSer)) {
        const QString key = THqModuleFrame::QueryKey(node);
        if (!defined.contains(key)) {
            // A node with no TV_SQL entry must be a branch; a leaf without one would show nothing.
            QVERIFY2(node->childCount() > 0, qPrintable("leaf without a query: " + key));
            continue;
        }
        frame->tvSer->setCurrentItem(node);
        // After each query there must be no message and an open result, with rows unless the key
        // is exempt, and the search panel must show exactly when 显示查询栏 lists the key.
        QVERIFY2(env.messages.messages.isEmpty(), qPrintable(key + ": " + env.messages.lastText()));
        QVERIFY2(frame->dbgSer->Query()->Active(), qPrintable(key));
        QVERIFY2(mayBeEmpty.contains(key) || frame->dbgSer->Query()->RecordCount() > 0, qPrintable(key));
        QCOMPARE(frame->pnSearch->isVisibleTo(frame), withSearch.contains(key));
        ran << key;
    }
    ran.sort();
    QStringList all = defined;
    all.sort();
    // The sorted lists are equal only if every defined query has a node and no query is reached
    // twice.
    QCOMPARE(ran, all); // every query has its node

    QVERIFY(select(frame, "销售查询_按月汇总"));
    QCOMPARE(cell(frame, 0, "月份").toString(), QString("2026-01"));
    QCOMPARE(cell(frame, 0, "销售金额").toDouble(), 9417.5);
    QVERIFY(select(frame, "单据查询_待审核单据"));
    QCOMPARE(frame->dbgSer->Query()->RecordCount(), 4);
    QVERIFY(select(frame, "库存查询_分仓库存"));
    frame->dbgSer->SetFooterVisible(true);
    const double stock = env.db().ScalarQuery("select sum(KcNum) from Yw_KcData").AsFloat();
    QVERIFY(stock > 0);
    // The footer total of 库存数量 must equal the stock sum taken straight from Yw_KcData, within 1e-6
    // for floating-point rounding.
    QVERIFY(qAbs(frame->dbgSer->FooterSumText("库存数量").toDouble() - stock) < 1e-6);

    // The sales list: its layout through the alias, and the search bar on the helper view.
    QVERIFY(select(frame, "销售查询_销售单列表"));
    QCOMPARE(frame->dbgSer->Hint(), QString("销售单列表"));
    // The title of column 6 from the alias layout spans two lines.
    QCOMPARE(title(frame, 6), QString("金额\n应收金额"));
    TVnSearchPanel* search = frame->VnSearchPanel1;
    // The search panel is bound to the query key.
    QCOMPARE(search->TableName, QString("销售查询_销售单列表"));
    search->CBFieldName->setCurrentIndex(search->CBFieldName->findText("客户名称"));
    search->SearchParam->setEditText("鲜味");
    search->SearchButtonClick();
    QVERIFY(env.messages.messages.isEmpty());
    // Searching 客户名称 for 鲜味 narrows the list to one document without any message.
    QCOMPARE(frame->dbgSer->Query()->RecordCount(), 1);
    QCOMPARE(cell(frame, 0, "单据编号").toString(), QString("XS202601120001"));
}

// The helper view of "二维查询视图语句" belongs to one frame: another page's
// view never changes what this page shows, and it goes with the frame.
void TestGenQuery::helperViewPerFrame() {
    QFETCH(int, engine);
    Env env(engine, false);
    // Each query reads View_Tmp (also written view_tmp), the helper view built from the 二维查询视图语句
    // entry with the same key. 乙's view statement ends in a semicolon; 丙's holds two statements.
    env.writeQueries("甲\n乙\n丙\n",
                     "[TV_SQL]\n甲=select count(*) as n from View_Tmp\n"
                     "乙=select PosiName from view_tmp\n丙=select * from View_Tmp\n"
                     "[二维查询视图语句]\n甲=select Posi_Id, PosiName from Jb_Posi where Posi_Id <= 2\n"
                     "乙=select Posi_Id, PosiName from Jb_Posi where Posi_Id = 3;\n"
                     "丙=select 1 as n; drop table Jb_Posi\n");
    THqModuleFrame* first = nullptr;
    THqModuleFrame* second = nullptr;
    auto page1 = env.page(&first);
    auto page2 = env.page(&second);
    // Each frame gets its own view name, so two pages never share a view.
    QVERIFY(first->HelperViewName() != second->HelperViewName());

    QVERIFY(select(first, "甲"));
    // Posi_Id <= 2 selects two rows, so n=2.
    QCOMPARE(cell(first, 0, "n").toInt(), 2);
    QVERIFY(select(second, "乙"));
    QCOMPARE(cell(second, 0, "PosiName").toString(), QString("门市仓"));
    QVERIFY(first->dbgSer->Query()->Refresh());
    // The first page, refreshed after the second page built its view, still counts 2, so the
    // second view did not replace the first.
    QCOMPARE(cell(first, 0, "n").toInt(), 2);
    QVERIFY(env.messages.messages.isEmpty());

    QVERIFY(select(second, "丙"));
    QVERIFY(env.messages.lastText().startsWith("查询视图语句已拒绝执行"));
    // The view statement is refused and Jb_Posi still has three rows, so the drop never ran.
    QCOMPARE(env.count("select count(*) from Jb_Posi"), 3);

    // The view name is taken before the page goes. Once the page is gone, querying the view throws
    // TDbError, so destroying the frame dropped its view.
    const QString view = first->HelperViewName();
    page1.reset();
    TVnQuery rows;
    QVERIFY_THROWS_EXCEPTION(TDbError, env.db().Query("select * from " + view, {}, rows));
}

// A new session (a reconnect) has lost the temporary views: the frame's
// helper view is made again, so the page refreshes and searches as before.
void TestGenQuery::helperViewInEveryNewSession() {
    QFETCH(int, engine);
    Env env(engine, false);
    env.writeQueries("甲\n", "[TV_SQL]\n甲=select count(*) as n from View_Tmp\n"
                             "[二维查询视图语句]\n甲=select Posi_Id from Jb_Posi where Posi_Id <= 2\n");
    THqModuleFrame* frame = nullptr;
    auto page = env.page(&frame);
    QVERIFY(select(frame, "甲"));
    QCOMPARE(cell(frame, 0, "n").toInt(), 2);
    const int generation = env.db().ConnectionGeneration();
    // Opening again with the same connection info starts a new session, and ConnectionGeneration
    // counts it up by one.
    QVERIFY(env.db().Open(env.db().ConnectionInfo()));
    QCOMPARE(env.db().ConnectionGeneration(), generation + 1);
    // The refresh succeeds with n=2 and no message, so the frame built the view again in the new
    // session.
    QVERIFY(frame->dbgSer->Query()->Refresh());
    QCOMPARE(cell(frame, 0, "n").toInt(), 2);
    QVERIFY(env.messages.messages.isEmpty());
}

void TestGenQuery::totalsFilterAndTreeWidth() {
    Env env(SqlDialect::SQLite, false);
    // GbTree_Width in the query definitions sets the width of the tree pane.
    env.writeQueries("甲\n",
                     "[GbTree_Width]\nWidth=250\n[TV_SQL]\n甲=select PosiName, Posi_Id * 10 as amount "
                     "from Jb_Posi\n");
    // The option is written before the frame is made; the second page below shows the frame reads
    // it at that point.
    IniInfo::WriteString(IniInfo::OptionListIni(), "通用查询模块功能", "显示过滤", "Y");
    THqModuleFrame* frame = nullptr;
    auto page = env.page(&frame);
    // The page is shown so the splitter lays out real widths.
    page->show();
    QVERIFY(select(frame, "甲"));

    QVERIFY(!frame->dbgSer->FooterVisible()); // totals start off
    QAction* totals = frame->dbgSer->MenuAction("显示合计数");
    QVERIFY(totals);
    totals->trigger();
    QVERIFY(frame->dbgSer->FooterVisible());
    // Jb_Posi's three rows have Posi_Id 1, 2 and 3, so amount sums to 10+20+30=60.
    QCOMPARE(frame->dbgSer->FooterSumText("amount"), QString("60"));
    totals->trigger();
    QVERIFY(!frame->dbgSer->FooterVisible());
    // Hiding the totals leaves the filter row that the option switched on.
    QVERIFY(frame->dbgSer->FilterRowVisible());

    QCOMPARE(frame->Splitter1->sizes().value(0), 250);
    frame->Splitter1->setSizes({300, 600});
    // setSizes does not emit splitterMoved, so the signal is invoked by hand to reach the frame,
    // which then stores gbLeft's new width under GbTree_Width.
    QMetaObject::invokeMethod(frame->Splitter1, "splitterMoved", Q_ARG(int, 300), Q_ARG(int, 1));
    QCOMPARE(IniInfo::ReadInteger(frame->IniFile(), "GbTree_Width", "Width", 0), frame->gbLeft->width());
    QCOMPARE(frame->gbLeft->width(), 300);

    IniInfo::WriteString(IniInfo::OptionListIni(), "通用查询模块功能", "显示过滤", "N");
    THqModuleFrame* plain = nullptr;
    auto other = env.page(&plain);
    // A frame made after the option changed to N has no filter row.
    QVERIFY(!plain->dbgSer->FilterRowVisible());
}

// A click on the node already shown runs its query again; a click on
// another node runs that one once.
void TestGenQuery::clickOnCurrentNodeRunsAgain() {
    Env env(SqlDialect::SQLite, false);
    env.db().Exec("create table GqT(n integer)");
    env.db().Exec("insert into GqT values(1)");
    env.writeQueries("甲\n乙\n",
                     "[TV_SQL]\n甲=select count(*) as c from GqT\n乙=select * from NoSuchTable\n");
    THqModuleFrame* frame = nullptr;
    auto page = env.page(&frame);
    page->show();
    // Real mouse clicks need an exposed window, so that visualItemRect matches where the node is
    // drawn.
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    // The test clicks instead of calling setCurrentItem, because setting the item that is already
    // current changes nothing in the view.
    const auto click = [frame](const QString& key) {
        QTreeWidgetItem* node = nodeOfKey(frame, key);
        QVERIFY(node);
        QTest::mouseClick(frame->tvSer->viewport(), Qt::LeftButton, {},
                          frame->tvSer->visualItemRect(node).center());
    };

    click("甲");
    QCOMPARE(frame->CurrentKey(), QString("甲"));
    QCOMPARE(cell(frame, 0, "c").toInt(), 1);
    env.db().Exec("insert into GqT values(2)");
    click("甲");
    // A second row was inserted between the clicks; a count of 2 shows the second click on the
    // same node ran the query again.
    QCOMPARE(cell(frame, 0, "c").toInt(), 2);
    QVERIFY(env.messages.messages.isEmpty());

    click("乙"); // a failing query tells it once per click
    QCOMPARE(env.messages.messages.size(), 1);
    QCOMPARE(env.messages.lastCaption(), QString("SQL语句错误"));
    click("乙");
    // A second click on the failing node adds a second message.
    QCOMPARE(env.messages.messages.size(), 2);
}

// The search bar belongs to the query shown: hidden and unbound when the
// query failed, hidden when Search.ini defines no search fields for it.
void TestGenQuery::searchBarFollowsTheShownQuery() {
    Env env(SqlDialect::SQLite, false);
    env.db().Exec("create table GqT(n integer, name varchar(20))");
    env.db().Exec("insert into GqT values(1, '甲一')");
    env.db().Exec("insert into GqT values(2, '甲二')");
    env.writeQueries("甲\n乙\n丙\n", "[TV_SQL]\n甲=select n, name from GqT\n乙=select 2 as n\n"
                                     "丙=select * from NoSuchTable\n"
                                     "[显示查询栏]\n甲=Y\n乙=Y\n丙=Y\n");
    // Search.ini maps 甲 and 丙 to tables and gives each one search field; 乙 has no section.
    env.home.writeFile("Config/Search.ini", "[数据库定义]\n甲=GqT\n丙=NoSuchTable\n"
                                            "[甲]\n名称=name$string\n[丙]\n名称=name$string\n");
    THqModuleFrame* frame = nullptr;
    auto page = env.page(&frame);
    TVnSearchPanel* search = frame->VnSearchPanel1;

    QVERIFY(select(frame, "甲"));
    QVERIFY(frame->pnSearch->isVisibleTo(frame));
    QCOMPARE(search->TableName, QString("甲"));
    // The one field defined for 甲 gives one entry in the field list.
    QCOMPARE(search->CBFieldName->count(), 1);

    QVERIFY(select(frame, "乙")); // search wanted, but no fields defined
    QVERIFY(env.messages.messages.isEmpty());
    QVERIFY(!frame->pnSearch->isVisibleTo(frame));

    QVERIFY(select(frame, "甲"));
    QVERIFY(frame->pnSearch->isVisibleTo(frame));
    QVERIFY(select(frame, "丙")); // the query fails to open
    QCOMPARE(env.messages.lastCaption(), QString("SQL语句错误"));
    // The failed query leaves the panel hidden, with its table name empty and its field list
    // cleared.
    QVERIFY(!frame->pnSearch->isVisibleTo(frame));
    QVERIFY(search->TableName.isEmpty());
    QCOMPARE(search->CBFieldName->count(), 0);
    // A search started anyway never opens 甲's search into the grid.
    search->SearchParam->setEditText("甲");
    env.messages.clear();
    // Even with a runnable statement, the unbound panel opens nothing in the grid.
    QVERIFY(!search->ExecuteSearch("select n, name from GqT"));
    QVERIFY(!frame->dbgSer->Query()->Active());
}

void TestGenQuery::packageLoadsFromPluginFolder() {
    // Shipped, so the real tree file and definitions are in the home.
    Env env(SqlDialect::SQLite, true);
    TupfPluginManager manager;
    // The built plugin is loaded from VNDESK_BUILD_HOME/Plugin instead of the in-test module
    // object, so registration itself is exercised.
    manager.SetPluginFolder(qEnvironmentVariable("VNDESK_BUILD_HOME") + "/Plugin");
    manager.LoadAllPlugins();
    QVERIFY(manager.LoadedNames().contains("Std_GenQueryPlugin"));
    auto* plugin = qobject_cast<ISDIPlugin*>(manager.AppServices()->FindModule("Std_GenQueryPlugin"));
    QVERIFY(plugin);
    QWidget page;
    QWidget* frame = plugin->ShowInParent(&page);
    QVERIFY(frame);
    plugin->ExecuteCommand(kModule);
    // Children are found by object name, because only the plugin and QWidget interfaces are known
    // here.
    auto* tree = frame->findChild<QTreeWidget*>("tvSer");
    QVERIFY(tree);
    QCOMPARE(tree->topLevelItem(0)->text(0), QString("库存查询"));
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    auto* grid = frame->findChild<TVnDbGrid*>("dbgSer");
    QVERIFY(grid);
    // On demo data without approvals, the first query under 库存查询 returns ten rows.
    QCOMPARE(grid->Query()->RecordCount(), 10);
    // The frame is deleted by hand before page and manager go out of scope.
    delete frame;
}

QTEST_MAIN(TestGenQuery)
#include "tst_genquery.moc"
