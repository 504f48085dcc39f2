/*
 * Tests IniFileList and the TfrmIniManager dialog. IniFileList maps a path named in [配置文件列表] of
 * the main ini to a file inside the home and reads or writes it. Resolve returns an empty path and
 * fills error for a refused path, and Read and Write refuse the same paths. The dialog lists the
 * entries in cbFiles. ChooseFile loads the file's text and section list, and btnSaveClick writes
 * the text only for a user with the right.
 */
#include "IniFileList.h"
#include "IniInfo.h"
#include "MaintenanceFixture.h"
#include "frm_IniManager.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestIniManager : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void pathOutsideRefused_data();
    void pathOutsideRefused();
    void shippedListIsEditable();
    void editAndSave_data() { TestDatabase::addEngineRows(); }
    void editAndSave();
};

// Every row is a path that must be refused. The setup "symlink" also replaces the listed
// Search.ini with a link to a file outside the home.
void TestIniManager::pathOutsideRefused_data() {
    QTest::addColumn<QString>("listedPath");
    QTest::addColumn<QString>("setup");
    QTest::newRow("parent folder") << "Config/../Config.ini"
                                   << "";
    QTest::newRow("climbs out of the home") << "../outside.ini"
                                            << "";
    QTest::newRow("climbs out inside a listed folder") << "Report/../../outside.ini"
                                                       << "";
    QTest::newRow("absolute path") << "/etc/passwd"
                                   << "";
    QTest::newRow("connection settings") << "Config/Config.ini"
                                         << "";
    QTest::newRow("backslashes") << "Config\\..\\Config.ini"
                                 << "";
    QTest::newRow("not in the fixed list") << "Config/Other.ini"
                                           << "";
    QTest::newRow("symlink out of the home") << "Config/Search.ini"
                                             << "symlink";
}

// Whatever [配置文件列表] names, only the files of the fixed list inside
// Config/, Report/ and HqTjbb/ of the home open or save; the file outside
// keeps its content.
void TestIniManager::pathOutsideRefused() {
    QFETCH(QString, listedPath);
    QFETCH(QString, setup);
    TestHome home;
    home.copyDist();
    // The file outside the home gets known content, so any write to it shows in the compare below.
    QTemporaryDir outsideDir;
    const QString outside = outsideDir.filePath("outside.ini");
    QFile o(outside);
    QVERIFY(o.open(QIODevice::WriteOnly));
    o.write("[A]\nx=1\n");
    o.close();
    if (setup == "symlink") {
        // QFile::link fails if the link name already exists, so the shipped file is removed first.
        QFile::remove(home.file("Config/Search.ini"));
        QVERIFY(QFile::link(outside, home.file("Config/Search.ini")));
    }
    QString error, text;
    QVERIFY(IniFileList::Resolve(listedPath, &error).isEmpty());
    QVERIFY(!error.isEmpty());
    QVERIFY(!IniFileList::Read(listedPath, &text, &error));
    QVERIFY(!IniFileList::Write(listedPath, "[B]\n", &error));
    QCOMPARE(readAll(outside), QByteArray("[A]\nx=1\n"));
    // A write through "../outside.ini" would have created this file beside the home.
    QVERIFY(!QFile::exists(home.file("../outside.ini")));

    // The dialog refuses it the same way when the list names it.
    RecordingMessageService messages;
    // The list is replaced with a single entry, 坏, that names the refused path.
    IniInfo::ReplaceSection(IniInfo::MainIni(), "配置文件列表", {{"坏", listedPath}});
    TfrmIniManager form;
    form.FormShow();
    QCOMPARE(form.cbFiles->count(), 1);
    QVERIFY(!form.ChooseFile(0));
    QVERIFY(form.CurrentFile().isEmpty());
    QVERIFY(messages.lastText().startsWith(QStringLiteral("不能编辑文件")));
}

// Every file the shipped list names resolves inside the home.
void TestIniManager::shippedListIsEditable() {
    TestHome home;
    home.copyDist();
    const auto listed = IniFileList::Listed();
    // The shipped list names 10 files.
    QCOMPARE(listed.size(), 10);
    for (const auto& [name, path] : listed) {
        QString error;
        QVERIFY2(!IniFileList::Resolve(path, &error).isEmpty(), qPrintable(name + ": " + error));
    }
}

// Chosen file, section list, save behind "高级设置".
void TestIniManager::editAndSave() {
    QFETCH(int, engine);
    MaintenanceFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    TfrmIniManager form;
    form.FormShow();
    // The combo box shows entry names, such as "Search".
    const int index = form.cbFiles->findText("Search");
    QVERIFY(index >= 0);
    QVERIFY(form.ChooseFile(index));
    QVERIFY(form.lbSections->count() > 0);
    const QString edited = form.mmText->toPlainText() + "\n[新节]\n键=值\n";
    form.mmText->setPlainText(edited);

    QVERIFY(f.loginClerk({"系统设置"}));
    // The clerk has only "系统设置", so the save fails and the file on disk gets no new section.
    QVERIFY(!form.btnSaveClick());
    QVERIFY(!IniInfo::SectionExists(IniInfo::SearchIni(), "新节"));

    QVERIFY(f.loginAdmin());
    QVERIFY(form.btnSaveClick());
    // After a successful save the lbSaved label is shown.
    QVERIFY(!form.lbSaved->isHidden());
    QCOMPARE(IniInfo::ReadString(IniInfo::SearchIni(), "新节", "键"), QStringLiteral("值"));
}

QTEST_MAIN(TestIniManager)
#include "tst_inimanager.moc"
