// The main window without a session: work-area pages, the navigation pane
// state, the banner and the post-start steps.
#include "IniInfo.h"
#include "RecordingMessageService.h"
#include "TestHome.h"
#include "Upfmanager.h"
#include "VnNavBar.h"
#include "frm_Main.h"
#include "uViewManager.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Written to Config/SYS_HQ.ini in each init. The plugin-name section maps items to modules: only
// Test_DemoGLYWPlugin is registered as known, and Invx_NoSuchPlugin never loads. 调拨管理 has no
// module entry. 销售管理 is listed under both groups, which lets the tests reopen it from a second
// group.
const char MainIni[] = "[插件名称]\n"
                       "销售管理=Test_DemoGLYWPlugin\n"
                       "客户信息=Test_DemoGLYWPlugin\n"
                       "供应商信息=Invx_NoSuchPlugin\n"
                       "[headers]\n"
                       "进销存业务=\n"
                       "基础资料=\n"
                       "[进销存业务]\n"
                       "销售管理=3\n"
                       "调拨管理=4\n"
                       "[基础资料]\n"
                       "客户信息=10\n"
                       "供应商信息=11\n"
                       "销售管理=3\n";

// Looks for the first descendant, at any depth, whose object name is "TestFrame". That is the name
// the demo module's frame is checked by. It returns nullptr for pages that have no module frame.
QWidget* frameOf(QWidget* page) {
    const auto frames = page->findChildren<QWidget*>("TestFrame");
    return frames.isEmpty() ? nullptr : frames.first();
}

} // namespace

// Qt Test fixture for the main window without a logged-in user. init rebuilds a fresh home
// directory and message recorder before every test function.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void openingAndReactivatingPages();
    void pageLimitIsThirtyNine();
    void closeButtonFreesThePage();
    void navigationClickOpensTheModule();
    void paneStateIsReadAndRemembered_data();
    void paneStateIsReadAndRemembered();
    void bannerFollowsThePictures_data();
    void bannerFollowsThePictures();
    void postStartStepsRunOnce_data();
    void postStartStepsRunOnce();

private:
    // Both are replaced in init before each test. The recorder is released before the old home is
    // replaced, and a new one is made only after the new home and its config exist.
    QScopedPointer<TestHome> m_home;
    QScopedPointer<RecordingMessageService> m_messages;
};

// The test module's name is registered as known once for the whole run. tst_plugins shows that a
// package with an unregistered name is skipped.
void TestMainWindow::initTestCase() {
    TupfPluginManager::AddKnownModuleName("Test_DemoGLYWPlugin");
}

void TestMainWindow::init() {
    m_messages.reset();
    m_home.reset(new TestHome);
    // Banners copied (a test removes them), the icons linked: copying the
    // whole installation data syncs every file and takes seconds.
    const QString dist = qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/dist/Sys/";
    QDir().mkpath(m_home->file("Sys"));
    for (const char* picture : {"VnTop.jpg", "VnTopL.jpg"})
        QVERIFY(QFile::copy(dist + picture, m_home->file("Sys/") + picture));
    // QFile::link makes a symbolic link, so the whole icon folder is reachable without copying it.
    QVERIFY(QFile::link(dist + "NavIcons", m_home->file("Sys/NavIcons")));
    // The test module comes from the Plugin/ folder beside this program.
    m_home->writeFile("Config/SYS_HQ.ini", MainIni);
    m_messages.reset(new RecordingMessageService);
}

// Opening an item adds a tab and a frame, an item with no module gets a placeholder page, and
// reopening an item only switches back to its tab.
void TestMainWindow::openingAndReactivatingPages() {
    TfrmMain w(3);
    QTabWidget* pages = w.Pager();
    QVERIFY(w.OpenModulePage("进销存业务", "销售管理"));
    QCOMPARE(pages->count(), 1);
    QCOMPARE(pages->tabText(0), QString("销售管理"));
    QCOMPARE(w.StatusText(0), QString("销售管理"));
    QWidget* frame = frameOf(pages->widget(0));
    QVERIFY(frame);
    QCOMPARE(frame->property("hintAtCommand").toString(), QString("销售管理"));

    // 调拨管理 has no entry in the plugin-name section. It still gets a tab, but that tab holds only
    // the lbModuleMissing label and no frame.
    QVERIFY(w.OpenModulePage("进销存业务", "调拨管理")); // no module: an empty page
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->currentIndex(), 1);
    QVERIFY(!frameOf(pages->widget(1)));
    auto* missing = pages->widget(1)->findChild<QLabel*>("lbModuleMissing");
    QVERIFY(missing);
    QCOMPARE(missing->text(), QString("“调拨管理”模块尚未安装。"));

    // The same item again, also from another group, activates its page.
    QVERIFY(w.OpenModulePage("进销存业务", "销售管理"));
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->currentIndex(), 0);
    pages->setCurrentIndex(1);
    QVERIFY(w.OpenModulePage("基础资料", "销售管理"));
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->currentIndex(), 0);
    // The existing frame was only reactivated: it received no second command.
    QCOMPARE(frame->property("commandCount").toInt(), 1);
    QVERIFY(m_messages->messages.isEmpty());
}

// One item plus MaxPages-1 invented items fills the work area to MaxPages, which the test expects
// to be 39. The invented names have no module, so each opens an empty page.
void TestMainWindow::pageLimitIsThirtyNine() {
    TfrmMain w(3);
    QTabWidget* pages = w.Pager();
    QVERIFY(w.OpenModulePage("进销存业务", "销售管理"));
    for (int i = 1; i < TfrmMain::MaxPages; ++i)
        QVERIFY(w.OpenModulePage("进销存业务", QString("页面%1").arg(i)));
    QCOMPARE(pages->count(), 39);
    QVERIFY(m_messages->messages.isEmpty());

    // The 40th page is refused: the call returns false and shows one warning with the caption 提示.
    QVERIFY(!w.OpenModulePage("进销存业务", "页面40"));
    QCOMPARE(pages->count(), 39);
    QCOMPARE(m_messages->messages.size(), 1);
    QCOMPARE(m_messages->lastText(), QString("您当前打开的页面太多，请先关闭部分页面！"));
    QCOMPARE(m_messages->lastCaption(), QString("提示"));
    QCOMPARE(m_messages->messages.last().icon, MsgIcon::Warning);

    // The limit comes before the search: an open item is not activated.
    const int current = pages->currentIndex();
    // Once at the limit, even an item that is already open is refused with the same warning, and
    // the current tab does not move.
    QVERIFY(!w.OpenModulePage("进销存业务", "销售管理"));
    QCOMPARE(pages->currentIndex(), current);
    QCOMPARE(m_messages->messages.size(), 2);

    // Emitting the close request for tab 5 frees one slot. The next open then succeeds without any
    // further message.
    pages->tabCloseRequested(5);
    QCOMPARE(pages->count(), 38);
    QVERIFY(w.OpenModulePage("进销存业务", "页面40"));
    QCOMPARE(pages->count(), 39);
    QCOMPARE(m_messages->messages.size(), 2);
}

// Showing the window runs the post-start steps. With no 开始启动 item stored, they open the first item
// of the bar, 销售管理.
void TestMainWindow::closeButtonFreesThePage() {
    TfrmMain w(3);
    w.resize(1000, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.PostStartDone()); // the start module is the first item
    QTabWidget* pages = w.Pager();
    QCOMPARE(pages->count(), 1);
    // QPointer turns null when its widget is deleted. That shows the close button destroys the
    // page and its frame, and does not just hide the tab.
    QPointer<QWidget> page = pages->widget(0);
    QPointer<QWidget> frame = frameOf(page);
    QVERIFY(frame);
    QWidget* close = pages->tabBar()->tabButton(0, QTabBar::RightSide);
    QVERIFY(close);
    QCOMPARE(close->toolTip(), QString("关闭"));
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(pages->count(), 0);
    QVERIFY(page.isNull());
    QVERIFY(frame.isNull());
    // Reopening makes a new page and a new frame.
    QVERIFY(w.OpenModulePage("进销存业务", "销售管理"));
    QVERIFY(frameOf(pages->widget(0)));
}

// CheckHaveUpdate=N keeps the update question from appearing, so the message list stays empty for
// the last check.
void TestMainWindow::navigationClickOpensTheModule() {
    TfrmMain w(3);
    w.resize(1000, 700);
    IniInfo::WriteString(IniInfo::OptionListIni(), "LoginFlag", "CheckHaveUpdate", "N");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.PostStartDone());
    TVnNavBar* bar = w.NavBar();
    // Button 1 is the second header, 基础资料, whose first link is 客户信息.
    QTest::mouseClick(bar->GroupButtons()[1], Qt::LeftButton);
    QListWidget* links = bar->LinkList();
    QCOMPARE(links->item(0)->text(), QString("客户信息"));
    // The click lands on the centre of the item's rectangle in the list viewport, as a user's
    // click would.
    QTest::mouseClick(links->viewport(), Qt::LeftButton, {}, links->visualItemRect(links->item(0)).center());
    QTabWidget* pages = w.Pager();
    QCOMPARE(pages->tabText(pages->currentIndex()), QString("客户信息"));
    QWidget* frame = frameOf(pages->currentWidget());
    QVERIFY(frame);
    QCOMPARE(frame->property("hintAtCommand").toString(), QString("客户信息"));
    // The view manager remembers the group that the clicked item belongs to.
    QCOMPARE(w.ViewManager()->OutLookHeader(), QString("基础资料"));

    // An item whose module is not loaded opens an empty page, silently.
    QTest::mouseClick(links->viewport(), Qt::LeftButton, {}, links->visualItemRect(links->item(1)).center());
    QCOMPARE(pages->tabText(pages->currentIndex()), QString("供应商信息"));
    QVERIFY(!frameOf(pages->currentWidget()));
    QVERIFY(m_messages->messages.isEmpty());
}

// Only an exact upper-case "N" starts the pane collapsed. Lower-case "n", "Y" and a missing key
// all leave it expanded.
void TestMainWindow::paneStateIsReadAndRemembered_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("collapsed");
    QTest::newRow("N") << "N" << true;
    QTest::newRow("lower-case n") << "n" << false;
    QTest::newRow("Y") << "Y" << false;
    QTest::newRow("missing") << "" << false;
}

void TestMainWindow::paneStateIsReadAndRemembered() {
    QFETCH(QString, stored);
    QFETCH(bool, collapsed);
    const QString ini = IniInfo::MainIni();
    if (!stored.isEmpty())
        IniInfo::WriteString(ini, "OL_VIEW", "VIEW", stored);
    TfrmMain w(3);
    QCOMPARE(w.NavBar()->Collapsed(), collapsed);
    QCOMPARE(IniInfo::ReadString(ini, "OL_VIEW", "VIEW", "<none>"), stored.isEmpty() ? "<none>" : stored);

    QToolButton* toggle = w.NavBar()->findChild<QToolButton*>("nbCollapse");
    QVERIFY(toggle);
    // Each toggle writes the new state at once: "Y" after expanding and "N" after collapsing. For
    // the "N" row, the first click expands the pane and stores "Y".
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(w.NavBar()->Collapsed(), !collapsed);
    QCOMPARE(IniInfo::ReadString(ini, "OL_VIEW", "VIEW"), QString(collapsed ? "Y" : "N"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(IniInfo::ReadString(ini, "OL_VIEW", "VIEW"), QString(collapsed ? "N" : "Y"));
}

// There is no row with only the right picture; a banner without VnTop.jpg is hidden whatever else
// exists.
void TestMainWindow::bannerFollowsThePictures_data() {
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::newRow("both") << true << true;
    QTest::newRow("left only") << true << false;
    QTest::newRow("none") << false << false;
}

void TestMainWindow::bannerFollowsThePictures() {
    QFETCH(bool, left);
    QFETCH(bool, right);
    if (!left)
        QVERIFY(QFile::remove(m_home->file("Sys/VnTop.jpg")));
    if (!right)
        QVERIFY(QFile::remove(m_home->file("Sys/VnTopL.jpg")));
    TfrmMain w(3);
    QWidget* banner = w.Banner();
    QCOMPARE(!banner->isHidden(), left);
    auto* title = banner->findChild<QLabel*>("imgTitle");
    QWidget* tile = banner->findChild<QWidget*>("imgTitleL");
    QVERIFY(title && tile);
    QCOMPARE(!title->pixmap().isNull(), left);
    if (left)
        QCOMPARE(tile->isHidden(), !right);
}

// An empty start item opens the bar's first item. A stored name opens a page with that caption,
// even when no group lists that name any more.
void TestMainWindow::postStartStepsRunOnce_data() {
    QTest::addColumn<QString>("startItem");
    QTest::addColumn<QString>("openedItem");
    QTest::newRow("first item of the bar") << ""
                                           << "销售管理";
    QTest::newRow("item of the second group") << "客户信息"
                                              << "客户信息";
    QTest::newRow("item that no longer exists") << "已删除"
                                                << "已删除";
}

void TestMainWindow::postStartStepsRunOnce() {
    QFETCH(QString, startItem);
    QFETCH(QString, openedItem);
    // An empty value is still written here, so the key exists but names nothing.
    IniInfo::WriteString(IniInfo::MainIni(), "开始启动", "Item", startItem);
    // The flag is preset to "Y" so the test can see the post-start steps reset it to "N".
    IniInfo::WriteString(IniInfo::OptionListIni(), "DBG_FMT", "FMT", "Y");
    TfrmMain w(3);
    QSignalSpy done(&w, &TfrmMain::PostStartFinished);
    w.resize(900, 600);
    w.show();
    QVERIFY(done.wait());
    // Five resizes with event processing in between. The spy count staying at 1 and a single tab
    // show the post-start steps do not run again on resize.
    for (int i = 0; i < 5; ++i) {
        w.resize(700 + 40 * i, 500);
        QTest::qWait(150);
    }
    QCOMPARE(done.count(), 1);
    QCOMPARE(w.Pager()->count(), 1);
    QCOMPARE(w.Pager()->tabText(0), openedItem);
    // The start item is opened under the first group, whichever holds it.
    QCOMPARE(w.ViewManager()->OutLookHeader(), openedItem == "已删除" ? QString() : QString("进销存业务"));
    // Without a session nobody holds the grid layout right.
    QCOMPARE(IniInfo::ReadString(IniInfo::OptionListIni(), "DBG_FMT", "FMT"), QString("N"));
    QVERIFY(m_messages->messages.isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
