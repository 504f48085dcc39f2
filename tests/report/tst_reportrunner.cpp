/*
 * Tests the ReportRunner functions that turn a Report.ini section into SQL data sets and
 * templates. BindPlaceholders rewrites @n tokens, word tokens and the $SOFT_DATA. prefix into
 * bound parameters; KeyValuesOfRow reads a section's key column names and takes their values from
 * a list row; ReportDataSets runs the section's statements with those keys, prepending the VnCs
 * company set. Each test first creates a TestHome and writes the ini files it needs, which
 * ReportIni, ReportFolder and CompanyDataSet then read; database tests open a TestDatabase for
 * each engine row.
 */
#include "IniInfo.h"
#include "ReportRunner.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include <QtTest>

using namespace VnReport;
using namespace VnReport::ReportRunner;

class TestReportRunner : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void bindPlaceholders_data();
    void bindPlaceholders();
    void keysOfRow_data();
    void keysOfRow();
    // One data row per database engine; the test reads it back with QFETCH(int, engine).
    void keyValuesReachSqlAsParameters_data() { TestDatabase::addEngineRows(); }
    void keyValuesReachSqlAsParameters();
    void statementThatIsNotOneSelectIsRefused();
    void companyDataSetFromOptionList();
    void missingTemplateIsNamed();
    void templatePathStaysInsideFolder();
};

// Each row gives the input SQL, the rewritten SQL and the values bound, in the order their tokens
// occur in the text.
void TestReportRunner::bindPlaceholders_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QVariantList>("params");
    QTest::newRow("@1 and @10 each whole")
        << "select * from T where a=@1 and b=@10"
        << "select * from T where a=? and b=?" << QVariantList{"one", "ten"};
    QTest::newRow("@10 before @1 keeps the order of the text")
        << "select * from T where b=@10 or a=@1"
        << "select * from T where b=? or a=?" << QVariantList{"ten", "one"};
    // A token that fills a whole quoted literal loses the quotes along with the token, so the
    // value is bound rather than spliced into a string.
    QTest::newRow("quoted token loses its quotes") << "select * from T where n='@1'"
                                                   << "select * from T where n=?" << QVariantList{"one"};
    QTest::newRow("other quoted text untouched")
        << "select '@1 ok' as x from T where n=@1"
        << "select '@1 ok' as x from T where n=?" << QVariantList{"one"};
    // Tokens match whole: @1 is not taken as the start of @11 or @10.
    QTest::newRow("@11 is no token of ours") << "select * from T where a=@11"
                                             << "select * from T where a=@11" << QVariantList{};
    // $SOFT_DATA followed by a dot becomes the prefix in either case; without the dot, or inside
    // quotes, it is left alone.
    QTest::newRow("prefix in any case") << "select * from $soft_data.T, $SOFT_DATA.U"
                                        << "select * from pre_T, pre_U" << QVariantList{};
    QTest::newRow("prefix without dot untouched")
        << "select '$SOFT_DATA' as a, $SOFT_DATA from T"
        << "select '$SOFT_DATA' as a, $SOFT_DATA from T" << QVariantList{};
    // Word tokens also match whole: D_B inside OLD_B is kept, and QT_TJ is replaced by its full
    // text x=?, not just by ?.
    QTest::newRow("word token whole")
        << "select * from T where d>='D_B' and OLD_B=QT_TJ"
        << "select * from T where d>=? and OLD_B=x=?" << QVariantList{"2026-01-01", 7};
}

void TestReportRunner::bindPlaceholders() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QFETCH(QVariantList, params);
    // Each fragment pairs a token with the SQL put in its place and the values appended to bound
    // for every occurrence.
    const QList<TSqlFragment> fragments{
        {"@1", "?", {"one"}}, {"@10", "?", {"ten"}}, {"D_B", "?", {"2026-01-01"}}, {"QT_TJ", "x=?", {7}}};
    QVariantList bound;
    QCOMPARE(BindPlaceholders(sql, fragments, "pre_", &bound), expected);
    QCOMPARE(bound, params);
}

// MKEY_NUM sets how many MKEYn entries are read; a missing MKEY1 also means no keys; an empty name
// is skipped while later keys keep their own number (@2); a key column the row lacks fails with a
// message naming the section and the column.
void TestReportRunner::keysOfRow_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QString>("error");
    // The row holds ID and Name, so matching NAME shows that key columns are found regardless of
    // letter case.
    QTest::newRow("two keys") << "[R]\nMKEY_NUM=2\nMKEY1=ID\nMKEY2=NAME\n" << QStringList{"@1", "@2"} << "";
    QTest::newRow("no keys: MKEY_NUM 0") << "[R]\nMKEY_NUM=0\n" << QStringList{} << "";
    QTest::newRow("no keys: MKEY1 absent") << "[R]\nSQL1=select 1\n" << QStringList{} << "";
    QTest::newRow("empty MKEY1 skipped") << "[R]\nMKEY_NUM=2\nMKEY1=\nMKEY2=ID\n" << QStringList{"@2"} << "";
    QTest::newRow("missing column named")
        << "[R]\nMKEY_NUM=1\nMKEY1=SaHead_Id\n"
        << QStringList{} << "报表〖R〗的关键字段〖SaHead_Id〗不在当前资料中，无法打印！";
}

void TestReportRunner::keysOfRow() {
    QFETCH(QString, section);
    QFETCH(QStringList, tokens);
    QFETCH(QString, error);
    TestHome home;
    home.writeFile("Report/Report.ini", section.toUtf8());
    TVnQuery row;
    row.SetData({"ID", "Name"}, {{42, "O'Brien"}});
    QList<TSqlFragment> keys;
    QString reason;
    // Succeeds exactly when no error is expected, and reason stays empty on success.
    QCOMPARE(KeyValuesOfRow(ReportIni(), "R", row, &keys, &reason), error.isEmpty());
    QCOMPARE(reason, error);
    QStringList got;
    for (const TSqlFragment& k : keys)
        got << k.token;
    QCOMPARE(got, tokens);
}

void TestReportRunner::keyValuesReachSqlAsParameters() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(SqlDialect::Engine(engine));
    QVERIFY(t.ok());
    t.db().Exec("create table Jb_Client(Client_Id integer, ClientName varchar(50))");
    // The third client's name equals, character for character, the second key value used below,
    // quotes included.
    t.db().Exec("insert into Jb_Client values(1, 'O''Brien'), (2, 'Smith'), (3, 'x'' or ''1''=''1')");
    home.writeFile("Report/Report.ini",
                   "[客户]\nDS_NUM=3\nSQL1=select ClientName from $SOFT_DATA.Jb_Client where "
                   "ClientName='@1'\nDS_ALIAS1=C\nSQL2= \nDS_ALIAS2=Blank\n"
                   "SQL3=select count(*) as N from Jb_Client where ClientName=@2\n"
                   "DS_ALIAS3=Count\nMKEY_NUM=2\nMKEY1=Name\nMKEY2=Other\n");
    TVnQuery row;
    row.SetData({"Name", "Other"}, {{"O'Brien", "x' or '1'='1"}});
    QList<TSqlFragment> keys;
    QVERIFY(KeyValuesOfRow(ReportIni(), "客户", row, &keys, nullptr));
    QList<TReportDataSet> sets;
    QString error;
    QVERIFY2(ReportDataSets(&t.db(), "客户", keys, &sets, &error), qPrintable(error));
    // The blank SQL2 produces no set, and VnCs always comes first.
    QCOMPARE(sets.size(), 3); // VnCs, C, Count: the blank SQL2 is skipped
    QCOMPARE(sets[0].name, QString("VnCs"));
    QCOMPARE(sets[1].name, QString("C"));
    QCOMPARE(sets[1].rows.size(), 1);
    QCOMPARE(sets[1].rows[0][0].toString(), QString("O'Brien"));
    // A count of 1 means the value with quotes and an or clause was compared as plain text and
    // matched only its own row.
    QCOMPARE(sets[2].rows[0][0].toInt(), 1); // the quote in the value matched only itself
}

// Three sections: a delete, a select followed by a second statement, and a select of an unknown
// column.
void TestReportRunner::statementThatIsNotOneSelectIsRefused() {
    TestHome home;
    TestDatabase t(SqlDialect::SQLite);
    QVERIFY(t.ok());
    t.db().Exec("create table T(a integer)");
    home.writeFile("Report/Report.ini",
                   "[坏报表]\nSQL1=delete from T\nDS_ALIAS1=X\nMKEY_NUM=0\n"
                   "[写报表]\nSQL1=select a from T; insert into T values(1)\nMKEY_NUM=0\n"
                   "[错报表]\nSQL1=select nosuch from T\nDS_ALIAS1=Y\nMKEY_NUM=0\n");
    QString error;
    // A null sets pointer is accepted when only the outcome and error are wanted.
    QVERIFY(!ReportDataSets(&t.db(), "坏报表", {}, nullptr, &error));
    // A refused statement's error names the report, the data set number and its alias.
    QVERIFY2(error.startsWith("报表〖坏报表〗的数据集1（X）已拒绝执行"), qPrintable(error));
    QVERIFY(!ReportDataSets(&t.db(), "写报表", {}, nullptr, &error));
    QVERIFY(!ReportDataSets(&t.db(), "错报表", {}, nullptr, &error));
    // A statement that was allowed but fails to run reports that the data set could not be opened.
    QVERIFY2(error.startsWith("报表〖错报表〗的数据集1（Y）无法打开"), qPrintable(error));
    // The table is still empty, so neither the delete nor the insert after the select ran.
    QCOMPARE(t.db().ScalarQuery("select count(*) from T").AsInteger(), 0);
}

void TestReportRunner::companyDataSetFromOptionList() {
    TestHome home;
    home.writeFile("Config/OptionList.ini",
                   "[帐套用户资料]\n公司名称=甲公司\n公司地址=北京路1号\n联系电话=123\n"
                   "传真号码=456\n电子邮箱=a@b.cn\n网页地址=www.a.cn\n单据表头名称=销售单\n");
    // Extra name and value pairs are appended after the fixed fields, here TjQx with its period
    // text.
    const TReportDataSet cs = CompanyDataSet("销售单", {{"TjQx", "2026-01-01至2026-01-31"}});
    QCOMPARE(cs.name, QString("VnCs"));
    QCOMPARE(cs.fields, (QStringList{"ReportName", "Company", "Address", "PhoneCode", "Fax", "EMail", "Web",
                                     "ReportTitle", "TIPS", "CURDATE", "TjQx"}));
    QCOMPARE(cs.rows.size(), 1);
    // Company fields come from the [帐套用户资料] section of OptionList.ini; TIPS and CURDATE come back
    // as empty strings with this option list.
    QCOMPARE(cs.rows[0], (QVariantList{"销售单", "甲公司", "北京路1号", "123", "456", "a@b.cn", "www.a.cn",
                                       "销售单", QString(), QString(), "2026-01-01至2026-01-31"}));
}

// Report.ini has a section for the report, but no template file exists for it in the report
// folder.
void TestReportRunner::missingTemplateIsNamed() {
    TestHome home;
    TestDatabase t(SqlDialect::SQLite);
    QVERIFY(t.ok());
    home.writeFile("Report/Report.ini", "[没有模板]\nMKEY_NUM=0\nSQL1=select 1 as a\n");
    QString error;
    TRenderedReport out;
    QVERIFY(!RunReport(&t.db(), "没有模板", {}, &out, &error));
    QCOMPARE(error, QString("对不起，报表模板〖没有模板〗不存在！"));
    // Rendering the template path directly gives the same message, and out is left without pages.
    QVERIFY(!RenderReport(TemplatePath(ReportFolder(), "没有模板"), {}, &out, &error));
    QCOMPARE(error, QString("对不起，报表模板〖没有模板〗不存在！"));
    QVERIFY(out.pages.isEmpty());
}

void TestReportRunner::templatePathStaysInsideFolder() {
    TestHome home;
    const QString folder = ReportFolder();
    QCOMPARE(TemplatePath(folder, "销售单"), QDir(folder).absolutePath() + "/销售单.fr3");
    // A name that climbs with ../ still yields a non-empty path whose folder is the report folder
    // itself.
    const QString escaped = TemplatePath(folder, "../../etc/passwd");
    QVERIFY(!escaped.isEmpty());
    QCOMPARE(QFileInfo(escaped).absolutePath(), QDir(folder).absolutePath());
}

QTEST_MAIN(TestReportRunner)
#include "tst_reportrunner.moc"
