/*
 * Tests the data-maintenance dialog TfrmDbManager and the TDbInitScript it runs. A script is
 * INI-style text: [PW] WORD holds the unlock code, [选项] lists options, and each option's section
 * maps numeric keys to delete statements. FormShow loads the stored script. Setting edCode and
 * calling edCodeEnter shows btnExec when the code matches. Options are ticked in lbOptions, and
 * btnExecClick asks a confirmation, answered from f.messages.answers, before it runs the
 * statements under the logged-in user's rights. The tests also cover Generate, SaveScript and the
 * structure export and comparison.
 */
#include "DbCatalog.h"
#include "DbInitScript.h"
#include "MaintenanceFixture.h"
#include "frm_DbManager.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// The item text must match exactly. If no item has that text nothing is ticked, and no error is
// raised.
void tick(QListWidget* list, const QString& option) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == option)
            list->item(i)->setCheckState(Qt::Checked);
}

// The code is checked in edCodeEnter, so the text has to be set first.
void unlock(TfrmDbManager& form, const QString& code) {
    form.edCode->setText(code);
    form.edCodeEnter();
}

} // namespace

class TestDbManager : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void shippedScriptClearsBusinessData_data() { TestDatabase::addEngineRows(); }
    void shippedScriptClearsBusinessData();
    void failingOptionRolledBackAndReported_data() { TestDatabase::addEngineRows(); }
    void failingOptionRolledBackAndReported();
    void executeNeedsRightAndCode_data() { TestDatabase::addEngineRows(); }
    void executeNeedsRightAndCode();
    void generatedScript_data() { TestDatabase::addEngineRows(); }
    void generatedScript();
    void scriptSavedInDatabase_data() { TestDatabase::addEngineRows(); }
    void scriptSavedInDatabase();
    void structureComparison_data() { TestDatabase::addEngineRows(); }
    void structureComparison();
};

// The shipped "基本资料及业务数据" empties documents, goods and partners but
// keeps the type roots, the stored settings texts, users and rights.
void TestDbManager::shippedScriptClearsBusinessData() {
    QFETCH(int, engine);
    MaintenanceFixture f(SqlDialect::Engine(engine), true);
    QVERIFY(f.ok());
    QVERIFY(f.loginAdmin());
    QVERIFY(f.count("select count(*) from Yw_SaHead") > 0);
    // Root goods types are counted before the run. Afterwards the whole table must equal that
    // count, so only rows with ParentId<>0 may have gone.
    const int roots = f.count("select count(*) from Jb_GoodsType where ParentId=0");
    TfrmDbManager form;
    form.FormShow();
    QVERIFY(form.HasScript());
    QVERIFY(!form.edCode->isHidden());
    // The shipped script offers exactly two options.
    QCOMPARE(form.lbOptions->count(), 2);
    // A code with spaces around it still shows the button below.
    unlock(form, " 594 ");
    QVERIFY(!form.btnExec->isHidden());
    tick(form.lbOptions, "基本资料及业务数据");
    // The confirmation the form asks before deleting is answered yes.
    f.messages.answers.enqueue(true);
    form.btnExecClick();
    QCOMPARE(f.messages.lastText(), QStringLiteral("成功删除您所选择的类型数据！"));
    for (const char* table : {"Yw_SaHead", "Yw_SaDetail", "Yw_KcData", "Yw_InHead", "Jb_Goods", "Jb_Client"})
        QVERIFY2(f.count(QString("select count(*) from ") + table) == 0, table);
    QCOMPARE(f.count("select count(*) from Jb_GoodsType"), roots);
    // Exactly one stored settings text of that type remains.
    QCOMPARE(f.count("select count(*) from Jb_OleData where ObjType='数据初始化配置文件'"), 1);
    QVERIFY(f.count("select count(*) from APP_User") > 0);
    QCOMPARE(form.ProgressBar->value(), 100);
}

// An option whose third statement fails leaves every table of the option as
// it was and says which key failed, never "成功"; an option that works still
// runs.
void TestDbManager::failingOptionRolledBackAndReported() {
    QFETCH(int, engine);
    MaintenanceFixture f(SqlDialect::Engine(engine), true);
    QVERIFY(f.ok());
    QVERIFY(f.loginAdmin());
    // A custom script with code 12 and two options. The third statement of 坏 names a table that
    // does not exist, while 好 only empties Jb_Staff.
    TDbInitScript::SaveTo(&f.db(), "[PW]\nWORD=12\n[选项]\n坏=\n好=\n"
                                   "[坏]\n1=delete from Yw_SaDetail\n2=delete from Yw_SaHead\n"
                                   "3=delete from No_Such_Table\n"
                                   "[好]\n1=delete from Jb_Staff\n");
    const int lines = f.count("select count(*) from Yw_SaDetail");
    const int heads = f.count("select count(*) from Yw_SaHead");
    QVERIFY(lines > 0 && heads > 0);
    TfrmDbManager form;
    form.FormShow();
    unlock(form, "12");
    tick(form.lbOptions, "坏");
    tick(form.lbOptions, "好");
    f.messages.answers.enqueue(true);
    form.btnExecClick();
    // Statements 1 and 2 of 坏 ran before 3 failed, yet both counts are unchanged, so the option's
    // work was undone.
    QCOMPARE(f.count("select count(*) from Yw_SaDetail"), lines);
    QCOMPARE(f.count("select count(*) from Yw_SaHead"), heads);
    // Jb_Staff is empty: 好 still ran although 坏 failed.
    QCOMPARE(f.count("select count(*) from Jb_Staff"), 0);
    QVERIFY(!f.messages.contains(QStringLiteral("成功删除您所选择的类型数据！")));
    // The message names the failing key, 3, inside 〖〗.
    QVERIFY2(f.messages.lastText().contains(QStringLiteral("顺序号为：〖3〗的数据表有误！")),
             qPrintable(f.messages.lastText()));
    QCOMPARE(f.messages.lastCaption(), QStringLiteral("错误"));
}

// The code alone opens nothing: without "数据管理_执行" no row goes; a wrong
// code never shows the button; no ticked option asks for one.
void TestDbManager::executeNeedsRightAndCode() {
    QFETCH(int, engine);
    MaintenanceFixture f(SqlDialect::Engine(engine), true);
    QVERIFY(f.ok());
    const int heads = f.count("select count(*) from Yw_SaHead");
    // The clerk has "系统设置" and "高级设置" but not "数据管理_执行".
    QVERIFY(f.loginClerk({"系统设置", "高级设置"}));
    TfrmDbManager form;
    form.FormShow();
    // 595 is not the code, so the execute button stays hidden.
    unlock(form, "595");
    QVERIFY(form.btnExec->isHidden());
    unlock(form, "594");
    QVERIFY(!form.btnExec->isHidden());
    tick(form.lbOptions, "业务数据");
    f.messages.answers.enqueue(true);
    form.btnExecClick();
    QCOMPARE(f.count("select count(*) from Yw_SaHead"), heads);
    QVERIFY(f.messages.contains(QStringLiteral("对不起，您没有该操作权限！")));

    QVERIFY(f.loginAdmin());
    f.messages.clear();
    // This assumes "业务数据" is item 0, the only ticked item, so after this call nothing is ticked.
    form.lbOptions->item(0)->setCheckState(Qt::Unchecked);
    form.btnExecClick();
    QCOMPARE(f.messages.lastText(), QStringLiteral("请选择要删除数据的类型！"));
    QCOMPARE(f.count("select count(*) from Yw_SaHead"), heads);
}

// "自动获取": business tables by name without letter case, APP_* never, the
// keys are the tables' positions, roots and stored settings texts kept.
void TestDbManager::generatedScript() {
    QFETCH(int, engine);
    MaintenanceFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    // The lower-case name shows that business tables are matched without regard to letter case.
    f.db().Exec("create table yw_lower (x integer)");
    const TDbInitScript script(TDbInitScript::Generate(&f.db(), "594"));
    QCOMPARE(script.Code(), QStringLiteral("594"));
    QCOMPARE(script.Options(), (QStringList{"业务数据", "基本资料及业务数据"}));
    const QStringList tables = DbCatalog::TableNames(&f.db());
    QStringList business;
    for (const auto& [key, statement] : script.Statements("业务数据")) {
        // Takes the third space-separated word: "delete from Yw_SaHead" gives "Yw_SaHead".
        const QString table = statement.section(' ', 2, 2);
        QVERIFY(table.startsWith("yw_", Qt::CaseInsensitive));
        // The key is the table's index in TableNames: key "5" must name tables.at(5).
        QCOMPARE(tables.at(key.toInt()), table);
        business << table.toLower();
    }
    QVERIFY(business.contains("yw_lower"));
    QVERIFY(business.contains("yw_sahead"));
    bool goodsTypeKept = false, oleKept = false;
    for (const auto& [key, statement] : script.Statements("基本资料及业务数据")) {
        // No statement of the larger option may delete from any APP_ table.
        QVERIFY2(!statement.contains("delete from APP_", Qt::CaseInsensitive), qPrintable(statement));
        goodsTypeKept =
            goodsTypeKept || statement.endsWith("Jb_GoodsType where ParentId<>0", Qt::CaseInsensitive);
        oleKept = oleKept || statement.endsWith("Jb_OleData where ObjId>0", Qt::CaseInsensitive);
    }
    QVERIFY(goodsTypeKept);
    QVERIFY(oleKept);
}

// "保存设置" stores the edited script in the database (behind the right) and
// the option list follows it.
void TestDbManager::scriptSavedInDatabase() {
    QFETCH(int, engine);
    MaintenanceFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    QVERIFY(f.loginClerk({"系统设置"}));
    TfrmDbManager form;
    form.FormShow();
    // The edited script has code 1 and the single option 只删单据.
    form.mmScript->setPlainText("[PW]\nWORD=1\n[选项]\n只删单据=\n[只删单据]\n1=delete from Yw_SaHead\n");
    // The clerk lacks the right this save needs, so the stored code stays 594.
    form.SaveScript();
    TDbInitScript stored;
    QVERIFY(TDbInitScript::LoadFrom(&f.db(), &stored));
    QCOMPARE(stored.Code(), QStringLiteral("594"));

    QVERIFY(f.loginAdmin());
    form.SaveScript();
    QCOMPARE(f.messages.lastText(), QStringLiteral("保存成功！"));
    QVERIFY(TDbInitScript::LoadFrom(&f.db(), &stored));
    // After the admin's save the stored options and the list both follow the edited text.
    QCOMPARE(stored.Options(), QStringList{"只删单据"});
    QCOMPARE(form.lbOptions->count(), 1);
    // Saving overwrites the stored settings text instead of adding a second one.
    QCOMPARE(f.count("select count(*) from Jb_OleData where ObjType='数据初始化配置文件'"), 1);
}

// A structure file compared with its own database gives two empty lists; a
// changed column shows on both sides.
void TestDbManager::structureComparison() {
    QFETCH(int, engine);
    MaintenanceFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    QVERIFY(f.loginAdmin());
    TfrmDbManager form;
    form.FormShow();
    // The test clicks lbSet nine times before it expects tab 2 to be visible.
    for (int i = 0; i < 9; ++i)
        form.lbSetClick();
    QVERIFY(form.PageControl->isTabVisible(2));
    const QString file = f.home.file("current.str");
    QVERIFY(form.ExportStructureTo(file));
    QVERIFY(form.CompareWithFile(file));
    // Comparing with a file exported from the same database gives zero differences on both sides.
    QCOMPARE(form.gbCurrent->title(), QStringLiteral("当前使用结构【0】"));
    QCOMPARE(form.gbFile->title(), QStringLiteral("比较结构文件【0】"));

    // The added column counts only on the current side (1 against 0), and its listing carries the
    // type label ——Long——.
    f.db().Exec("alter table Jb_Posi add column Extra_Note integer");
    QVERIFY(form.CompareWithFile(file));
    QCOMPARE(form.gbCurrent->title(), QStringLiteral("当前使用结构【1】"));
    QVERIFY(form.mmCurrent->toPlainText().contains("Extra_Note", Qt::CaseInsensitive));
    QVERIFY(form.mmCurrent->toPlainText().contains(QStringLiteral("——Long——")));
    QCOMPARE(form.gbFile->title(), QStringLiteral("比较结构文件【0】"));
}

QTEST_MAIN(TestDbManager)
#include "tst_dbmanager.moc"
