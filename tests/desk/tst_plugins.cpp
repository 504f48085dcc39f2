// The plugin framework: which packages load, how a module is registered and
// how its frame gets its command.
#include "TestHome.h"
#include "Upfmanager.h"
#include "uSDIAppServices.h"
#include "uViewManager.h"
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QPointer>
#include <QtTest>

namespace {

// Warnings of the plugin manager, kept instead of printed.
QStringList g_pluginLog;
// Holds the handler that was installed before recordPluginLog, so messages of other categories
// still reach it.
QtMessageHandler g_previousHandler = nullptr;

// Keeps only messages whose category is exactly "vndesk.plugin" and passes every other message on.
// It stays installed for the rest of the run.
void recordPluginLog(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (QByteArray(context.category) == "vndesk.plugin")
        g_pluginLog.append(text);
    else
        g_previousHandler(type, context, text);
}

} // namespace

// Qt Test fixture for TupfPluginManager, TViewManager and TSDIAppServices. Every test shares one
// plugin folder that initTestCase fills once.
class TestPlugins : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loadsOnlyKnownPackagesOfOurInterface();
    void skipsAndLogsEveryOtherFile_data();
    void skipsAndLogsEveryOtherFile();
    void moduleFrameReceivesItsCommandWithHint();
    void outLookClickIgnoresEmptyOrUnknownNames_data();
    void outLookClickIgnoresEmptyOrUnknownNames();
    void servicesKeepOnlyModulesAndUnregisterFreesThem();

private:
    // A plain member, so the one home and plugin folder last for all test functions, unlike the
    // per-test homes of the other fixtures.
    TestHome m_home;
    QString m_folder;
};

// Copies four built test packages from VN_TEST_PLUGIN_DIR, adds a .so file that is not a library
// and a text file, and registers three module names as known. Evil_GLYWPlugin is never registered.
void TestPlugins::initTestCase() {
    g_previousHandler = qInstallMessageHandler(recordPluginLog);
    m_folder = m_home.file("Plugin");
    QDir().mkpath(m_folder);
    for (const char* name :
         {"TestGoodPlugin", "TestUnknownPlugin", "TestWrongIidPlugin", "TestSneakyPlugin"}) {
        const QString file = QString("lib%1.so").arg(name);
        // QVERIFY2 prints the file name when a copy fails.
        QVERIFY2(QFile::copy(QString(VN_TEST_PLUGIN_DIR) + "/" + file, m_folder + "/" + file),
                 qPrintable(file));
    }
    m_home.writeFile("Plugin/libbroken.so", "not a library");
    m_home.writeFile("Plugin/readme.txt", "说明");
    for (const char* name : {"Test_DemoGLYWPlugin", "Test_OtherGLYWPlugin", "Test_SneakyGLYWPlugin"})
        TupfPluginManager::AddKnownModuleName(name);
}

void TestPlugins::loadsOnlyKnownPackagesOfOurInterface() {
    TupfPluginManager manager;
    manager.SetPluginFolder(m_folder);
    // Of the five .so files, only the good and the sneaky packages load. Their names come back in
    // that order.
    QCOMPARE(manager.LoadAllPlugins(), 2);
    QCOMPARE(manager.LoadedNames(), (QStringList{"Test_DemoGLYWPlugin", "Test_SneakyGLYWPlugin"}));
    // The sneaky package named itself a test module but registered a real
    // module name: that registration is dropped.
    const auto modules = manager.AppServices()->GetSDIModules();
    QCOMPARE(modules.size(), 1);
    QCOMPARE(modules.first().first, QString("Test_DemoGLYWPlugin"));
    QVERIFY(!manager.AppServices()->FindModule("Std_XTGLPlugin"));
    QVERIFY(!manager.AppServices()->FindModule("Evil_GLYWPlugin"));
}

// Each row names one skipped file and a fragment that its skip reason must contain.
void TestPlugins::skipsAndLogsEveryOtherFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown name") << "libTestUnknownPlugin.so"
                                  << "未知的模块名称: Evil_GLYWPlugin";
    QTest::newRow("other interface") << "libTestWrongIidPlugin.so"
                                     << "接口不符";
    QTest::newRow("not a plugin") << "libbroken.so"
                                  << "不是 Qt 插件";
}

void TestPlugins::skipsAndLogsEveryOtherFile() {
    QFETCH(QString, file);
    QFETCH(QString, reason);
    TupfPluginManager manager;
    manager.SetPluginFolder(m_folder);
    g_pluginLog.clear();
    manager.LoadAllPlugins();
    // Skipped entries read "file: reason". Each skipped file must appear exactly once, and the
    // same text must reach the log once. The text file produces no entry.
    const QStringList lines = manager.Skipped().filter(file + ": ");
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(reason), qPrintable(lines.first()));
    QCOMPARE(g_pluginLog.filter(file + ": " + reason).size(), 1);
    QVERIFY(manager.Skipped().filter("readme.txt").isEmpty());
}

// OutLookClick creates the module's frame as a child of the given page, places it in the page's
// layout and passes the item to it as both hint and command.
void TestPlugins::moduleFrameReceivesItsCommandWithHint() {
    TupfPluginManager manager;
    manager.SetPluginFolder(m_folder);
    manager.LoadAllPlugins();
    QWidget panel;
    TViewManager views(&manager, &panel);
    QWidget page1(&panel);
    QWidget page2(&panel);

    QWidget* frame1 = views.OutLookClick("进销存业务", "销售管理", &page1, "Test_DemoGLYWPlugin");
    QVERIFY(frame1);
    QCOMPARE(frame1->parentWidget(), &page1);
    QVERIFY(page1.layout() && page1.layout()->indexOf(frame1) >= 0);
    QCOMPARE(frame1->property("hintAtCommand").toString(), QString("销售管理"));
    QCOMPARE(frame1->property("eventCommand").toString(), QString("销售管理"));
    QCOMPARE(frame1->property("commandCount").toInt(), 1);
    // FrameHint reads back the hint the frame was created with.
    QCOMPARE(FrameHint(frame1), QString("销售管理"));
    QCOMPARE(views.OutLookHeader(), QString("进销存业务"));
    QCOMPARE(views.PluginName(), QString("Test_DemoGLYWPlugin"));

    // One module object serves a second page with its own frame and hint.
    QWidget* frame2 = views.OutLookClick("商品资料", "调拨管理", &page2, "Test_DemoGLYWPlugin");
    QVERIFY(frame2 && frame2 != frame1);
    QCOMPARE(frame2->property("hintAtCommand").toString(), QString("调拨管理"));
    QCOMPARE(FrameHint(frame1), QString("销售管理"));
    QCOMPARE(frame1->property("commandCount").toInt(), 1);
    QCOMPARE(views.OutLookItem(), QString("调拨管理"));
}

// Each row leaves one name empty, or names a module that is unknown or was skipped while loading.
void TestPlugins::outLookClickIgnoresEmptyOrUnknownNames_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("module");
    QTest::newRow("no group") << ""
                              << "销售管理"
                              << "Test_DemoGLYWPlugin";
    QTest::newRow("no item") << "进销存业务"
                             << ""
                             << "Test_DemoGLYWPlugin";
    QTest::newRow("no module") << "进销存业务"
                               << "销售管理"
                               << "";
    QTest::newRow("unknown module") << "进销存业务"
                                    << "销售管理"
                                    << "Invx_NoSuchPlugin";
    QTest::newRow("skipped package") << "进销存业务"
                                     << "销售管理"
                                     << "Evil_GLYWPlugin";
}

void TestPlugins::outLookClickIgnoresEmptyOrUnknownNames() {
    QFETCH(QString, header);
    QFETCH(QString, item);
    QFETCH(QString, module);
    TupfPluginManager manager;
    manager.SetPluginFolder(m_folder);
    manager.LoadAllPlugins();
    QWidget page;
    TViewManager views(&manager, &page);
    // Each such call returns no frame, adds no widget to the page and leaves no current plugin.
    QVERIFY(!views.OutLookClick(header, item, &page, module));
    QVERIFY(page.findChildren<QWidget*>().isEmpty());
    QVERIFY(!views.CurPlugin());
}

// RegisterModule ignores an object that is not a module, so the list of modules stays empty.
void TestPlugins::servicesKeepOnlyModulesAndUnregisterFreesThem() {
    TSDIAppServices services;
    QObject notAModule;
    services.RegisterModule("Std_XTGLPlugin", &notAModule);
    QVERIFY(services.GetSDIModules().isEmpty());

    QPointer<QObject> module;
    {
        TupfPluginManager manager;
        manager.SetPluginFolder(m_folder);
        manager.LoadAllPlugins();
        module = manager.AppServices()->FindModule("Test_DemoGLYWPlugin");
        QVERIFY(module);
    }
    QVERIFY(module.isNull());
}

QTEST_MAIN(TestPlugins)
#include "tst_plugins.moc"
