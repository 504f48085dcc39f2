#include "DataScript.h"
#include "MaintenanceFixture.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include "frm_VnDataView.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

// Tests DataScript's splitting of scripts into statements and its all-or-nothing execution, the
// delete and insert statements it generates, and the data viewer form. The viewer cases cover
// running scripts with a right check and a question, column sorting and storing sample text.
// Database cases run once per engine through `addEngineRows`.
class TestDataScript : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void split_data();
    void split();
    void scriptIsOneTransaction_data() { TestDatabase::addEngineRows(); }
    void scriptIsOneTransaction();
    void scriptSteeringTransactionRefused_data() { TestDatabase::addEngineRows(); }
    void scriptSteeringTransactionRefused();
    void generatedStatementsReplayExactly_data() { TestDatabase::addEngineRows(); }
    void generatedStatementsReplayExactly();
    void viewerScriptNeedsRightAndConfirmation_data() { TestDatabase::addEngineRows(); }
    void viewerScriptNeedsRightAndConfirmation();
    void viewerSortAlternates();
    void viewerSamplesStoredInDatabase_data() { TestDatabase::addEngineRows(); }
    void viewerSamplesStoredInDatabase();
};

// Each row pairs a script with the statements expected after splitting. Separators inside quotes,
// quoted names, comments, dollar-quoted bodies and E-strings must not split, and empty statements
// are dropped.
void TestDataScript::split_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("plain") << "delete from a; delete from b" << QStringList{"delete from a", "delete from b"};
    QTest::newRow("empty statements dropped") << ";;\n delete from a;;\n;" << QStringList{"delete from a"};
    QTest::newRow("semicolon in text")
        << "insert into a values('x;y');update a set b='it''s; ok'"
        << QStringList{"insert into a values('x;y')", "update a set b='it''s; ok'"};
    QTest::newRow("semicolon in quoted name")
        << "select \"a;b\" from t; select 1" << QStringList{"select \"a;b\" from t", "select 1"};
    // The line comment is removed together with its semicolon, and the newline ends it.
    QTest::newRow("line comment") << "delete from a; -- not; this\ndelete from b"
                                  << QStringList{"delete from a", "delete from b"};
    QTest::newRow("quote in comment") << "-- don't\ndelete from a;" << QStringList{"delete from a"};
    // The block comment is replaced by one space, which gives three spaces in "delete   from a".
    // The text after the last ';' is only a comment, so it yields no statement.
    QTest::newRow("block comment") << "delete /* ; ' */ from a;/* only a comment; */"
                                   << QStringList{"delete   from a"};
    QTest::newRow("dollar quoted body") << "do $$ begin perform 1; end $$; select 2"
                                        << QStringList{"do $$ begin perform 1; end $$", "select 2"};
    // In an E-string "\'" is an escaped quote, so the string runs on to the second quote and the
    // ';' between stays inside it.
    QTest::newRow("escape string") << "select E'a\\';b'; select 3"
                                   << QStringList{"select E'a\\';b'", "select 3"};
    // The full-width ； is not an ASCII semicolon, so the statement stays whole.
    QTest::newRow("Chinese text") << "update t set n='张三；李四';"
                                  << QStringList{"update t set n='张三；李四'"};
}

void TestDataScript::split() {
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(DataScript::SplitStatements(script), statements);
}

// Three statements where the last fails: the first two are undone as well.
// A script that succeeds applies every statement.
void TestDataScript::scriptIsOneTransaction() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    QVERIFY(t.ok());
    t.install();
    TDBAction& db = t.db();
    QString error;
    // The first statement's text holds a ';' inside quotes. The third statement fails, so the call
    // must fail.
    QVERIFY(!DataScript::RunInOneTransaction(&db,
                                             "insert into Jb_Posi(Posi_Id,PosiName) values(901,'甲;仓');\n"
                                             "update Jb_Posi set PosiName='乙' where Posi_Id=901;\n"
                                             "insert into No_Such_Table values(1);",
                                             &error));
    // The error must name "第 3 条", the position of the failing statement.
    QVERIFY(error.contains(QStringLiteral("第 3 条")));
    // A count of 0 shows the insert and update before the failure were rolled back.
    QCOMPARE(db.ScalarQuery("select count(*) from Jb_Posi where Posi_Id=901").AsInteger(), 0);

    QVERIFY2(DataScript::RunInOneTransaction(&db,
                                             "insert into Jb_Posi(Posi_Id,PosiName) values(901,'甲;仓');\n"
                                             "update Jb_Posi set PosiName='乙''s' where Posi_Id=901",
                                             &error),
             qPrintable(error));
    // The doubled quote in the script stores a single quote.
    QCOMPARE(db.ScalarQuery("select PosiName from Jb_Posi where Posi_Id=901").AsString(),
             QStringLiteral("乙's"));
}

void TestDataScript::scriptSteeringTransactionRefused() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    QVERIFY(t.ok());
    t.install();
    QString error;
    // A script containing its own commit must be refused, not allowed to end the wrapping
    // transaction early.
    QVERIFY(!DataScript::RunInOneTransaction(
        &t.db(), "insert into Jb_Posi(Posi_Id,PosiName) values(902,'x'); commit; delete from Jb_Posi",
        &error));
    QVERIFY(!error.isEmpty());
    // Row 902 is absent and no transaction is left open, so the refusal undid the first insert and
    // cleaned up.
    QCOMPARE(t.db().ScalarQuery("select count(*) from Jb_Posi where Posi_Id=902").AsInteger(), 0);
    QVERIFY(!t.db().InTransaction());
}

// Rows holding quotes, NULLs, numbers, dates and Chinese: the generated
// inserts put back exactly what the generated deletes removed.
void TestDataScript::generatedStatementsReplayExactly() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    QVERIFY(t.ok());
    t.install();
    TDBAction& db = t.db();
    const QString insert =
        "insert into Jb_Goods_PriceChange(PriceChange_Id,GoodsId_PriceChange,InPrice,SaPrice,"
        "Unit2Price,ChangeDate,ChangeJbr,PcRemark) values(?,?,?,?,?,?,?,?)";
    // The three rows mix NULL in different columns, negative, tiny and large fractions, a
    // date-time, a single quote, a doubled quote with "--", backslashes and leading and trailing
    // spaces. Together they exercise the quoting of every value kind.
    db.Exec(insert, {1, 7, 12.5, -0.125, QVariant(), "2024-03-05 10:20:30", "O'Brien", "  两边有空格 "});
    db.Exec(insert, {2, QVariant(), 123456789.25, 0, 3, QVariant(), "张三", "it''s; -- not a comment"});
    db.Exec(insert, {3, 9, QVariant(), 1e-7, 2, "2024-12-31 00:00:00", QVariant(), "\\backslash\\ 'q'"});
    const QString select = "select * from Jb_Goods_PriceChange order by PriceChange_Id";
    TVnQuery before;
    db.Query(select, {}, before);
    QCOMPARE(before.RecordCount(), 3);

    QStringList deletes, inserts;
    for (int r = 0; r < before.RecordCount(); ++r) {
        // Statements are generated from the snapshot before anything is deleted, so both lists
        // describe the original rows.
        deletes << DataScript::DeleteStatement(db.Dialect(), "Jb_Goods_PriceChange", before, r);
        inserts << DataScript::InsertStatement(db.Dialect(), "Jb_Goods_PriceChange", before, r);
    }
    QString error;
    QVERIFY2(DataScript::RunInOneTransaction(&db, deletes.join(";\n"), &error), qPrintable(error));
    QCOMPARE(db.ScalarQuery("select count(*) from Jb_Goods_PriceChange").AsInteger(), 0);
    QVERIFY2(DataScript::RunInOneTransaction(&db, inserts.join(";\n"), &error), qPrintable(error));

    TVnQuery after;
    db.Query(select, {}, after);
    QCOMPARE(after.RecordCount(), before.RecordCount());
    // Every cell is compared by QVariant equality, and the message names the row, the column and
    // both values.
    for (int r = 0; r < before.RecordCount(); ++r)
        for (int c = 0; c < before.FieldCount(); ++c)
            QVERIFY2(after.Value(r, c) == before.Value(r, c),
                     qPrintable(QString("row %1 %2: %3 <> %4")
                                    .arg(r)
                                    .arg(before.FieldNames().at(c), after.Value(r, c).toString(),
                                         before.Value(r, c).toString())));
}

// The viewer's modification script: refused without "数据管理_数据查看",
// nothing on "No", all of it on "Yes"; a failing script changes nothing and
// is never reported as done.
void TestDataScript::viewerScriptNeedsRightAndConfirmation() {
    QFETCH(int, engine);
    MaintenanceFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    TfrmVnDataView form;
    form.FormShow();
    form.mmSql->setPlainText("insert into Jb_Posi(Posi_Id,PosiName) values(31,'a');\n"
                             "insert into Jb_Posi(Posi_Id,PosiName) values(32,'b')");
    // The clerk gets the listed rights but not the viewer's own, so the click must be refused.
    QVERIFY(f.loginClerk({"系统设置", "高级设置", "数据管理_执行"}));
    f.messages.answers.enqueue(true);
    QVERIFY(!form.btnRunScriptClick());
    QCOMPARE(f.count("select count(*) from Jb_Posi where Posi_Id in (31,32)"), 0);
    // The queued answer is still waiting, which proves the refusal happened before any question
    // was asked.
    QCOMPARE(f.messages.answers.size(), 1); // refused before asking
    f.messages.answers.clear();

    QVERIFY(f.loginAdmin());
    f.messages.clear();
    // Answering No must leave both rows absent.
    f.messages.answers.enqueue(false);
    QVERIFY(!form.btnRunScriptClick());
    QCOMPARE(f.count("select count(*) from Jb_Posi where Posi_Id in (31,32)"), 0);
    f.messages.answers.enqueue(true);
    QVERIFY(form.btnRunScriptClick());
    QCOMPARE(f.messages.lastText(), QStringLiteral("SQL脚本执行完成！"));
    QCOMPARE(f.count("select count(*) from Jb_Posi where Posi_Id in (31,32)"), 2);

    // The second statement inserts id 32, which exists, and the test expects the run to fail. A
    // count of 2 afterwards shows the delete of 31 was undone too.
    form.mmSql->setPlainText("delete from Jb_Posi where Posi_Id=31; insert into Jb_Posi(Posi_Id) values(32)");
    f.messages.clear();
    f.messages.answers.enqueue(true);
    QVERIFY(!form.btnRunScriptClick());
    QVERIFY(f.messages.lastText().startsWith(QStringLiteral("SQL脚本执行失败!")));
    QVERIFY(!f.messages.contains(QStringLiteral("SQL脚本执行完成！")));
    QCOMPARE(f.count("select count(*) from Jb_Posi where Posi_Id in (31,32)"), 2);
}

// Clicking one title alternates ascending and descending; another title
// after a descending sort starts ascending.
void TestDataScript::viewerSortAlternates() {
    // Demo data is installed so Jb_Posi has more than one row to sort.
    MaintenanceFixture f(SqlDialect::SQLite, true);
    QVERIFY(f.ok());
    QVERIFY(f.loginAdmin());
    TfrmVnDataView form;
    form.FormShow();
    form.lbTbClick("Jb_Posi");
    QVERIFY(form.Result().RecordCount() > 1);
    const QString first = form.Result().FieldNames().at(0), second = form.Result().FieldNames().at(1);
    form.SortByColumn(0);
    QCOMPARE(form.SortText(), first + " ASC");
    // The row that is first in ascending order must come last after the second click sorts
    // descending.
    const int lowest = form.ResultRow(0);
    form.SortByColumn(0);
    QCOMPARE(form.SortText(), first + " DESC");
    QCOMPARE(form.ResultRow(form.Result().RecordCount() - 1), lowest);
    form.SortByColumn(0);
    QCOMPARE(form.SortText(), first + " ASC");
    // The fourth click leaves column 0 descending, so the switch to column 1 shows that a new
    // column starts ascending.
    form.SortByColumn(0);
    form.SortByColumn(1);
    QCOMPARE(form.SortText(), second + " ASC");
}

// Without a stored sample text the page shows the engine's reference text;
// "保存设置" stores the page in the database and the next viewer shows it.
void TestDataScript::viewerSamplesStoredInDatabase() {
    QFETCH(int, engine);
    MaintenanceFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    QVERIFY(f.loginAdmin());
    {
        TfrmVnDataView form;
        form.FormShow();
        QCOMPARE(form.mmIni->toPlainText(), form.ReferenceText());
        form.mmIni->setPlainText("select * from Jb_Posi where PosiName='总仓';");
        QVERIFY(form.SaveSamples());
    }
    // The saved page is stored as exactly one Jb_OleData row with ObjId -1.
    QCOMPARE(f.count("select count(*) from Jb_OleData where ObjType='SQL范例配置文件' and ObjId=-1"), 1);
    TfrmVnDataView again;
    again.FormShow();
    QCOMPARE(again.mmIni->toPlainText(), QStringLiteral("select * from Jb_Posi where PosiName='总仓';"));
}

QTEST_MAIN(TestDataScript)
#include "tst_datascript.moc"
