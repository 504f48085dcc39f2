/*
 * Runs the shipped reports end to end on a demo installation made by vnadmin init --demo, once for
 * each database engine. DemoHome builds that installation and copies the company details into
 * OptionList.ini; firstListRow fetches the first row of a module's list the way the module hands
 * it to printing. The tests run each module's reports for that row and require every template to
 * be reached, export documents to PDF and read them back through pdftotext, and drive the vnadmin
 * report command with keys, a keys file, CSV output and print rights.
 */
#include "IniInfo.h"
#include "PasswordHash.h"
#include "ReportExport.h"
#include "ReportRunner.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include "VnadminRun.h"
#include "uPrnReportFunction.h"
#include <QDirIterator>
#include <QProcess>
#include <QSet>
#include <QtTest>

using namespace VnReport;
using namespace VnReport::ReportRunner;

namespace {

QString databaseArgument(const DbConnectionInfo& info) {
    if (info.engine == SqlDialect::SQLite)
        return info.database;
    return QString("postgresql://%1:%2@%3:%4/%5")
        .arg(info.user, info.password, info.host)
        .arg(info.port)
        .arg(info.database);
}

QString pdfText(const QString& pdf) {
    QProcess p;
    // Writes the PDF's text as UTF-8 to standard output, which is read once the process ends.
    p.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    // A run longer than 60 seconds gives an empty string, so the following contains checks fail.
    if (!p.waitForFinished(60000))
        return QString();
    // The CJK fonts map some characters to radical forms (⾦ for 金, ⻆ for 角).
    return QString::fromUtf8(p.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .replace(QChar(0x2EC6), QChar(0x89D2));
}

// The demo installation as `vnadmin init --demo` leaves it, with the company
// data where the program's login puts it.
struct DemoHome {
    TestHome home;
    TestDatabase db;
    // Set only after init succeeded and Report.ini exists; each test checks it before going on.
    bool ok = false;

    explicit DemoHome(SqlDialect::Engine engine) : db(engine) {
        const QString engineName = engine == SqlDialect::SQLite ? "sqlite" : "postgresql";
        const VnadminRun init = RunVnadmin(home,
                                           {"init", "--engine", engineName, "--database",
                                            databaseArgument(db.info()), "--demo", "--admin-password", "pw"},
                                           "pw");
        // On failure the command's output is logged and ok stays false.
        if (init.code != 0) {
            qWarning("%s", qPrintable(init.out + init.err));
            return;
        }
        TVnQuery company;
        // Each PuFlag and PuValue pair of the company group becomes a key and value in
        // OptionList.ini, where CompanyDataSet reads it.
        db.db().Query("select PuFlag, PuValue from APP_PuFlag where Fz_Flag=?", {"帐套用户资料"}, company);
        for (company.First(); !company.Eof(); company.Next())
            IniInfo::WriteString(IniInfo::OptionListIni(), "帐套用户资料",
                                 company.FieldByName("PuFlag").AsString(),
                                 company.FieldByName("PuValue").AsString());
        ok = QFile::exists(ReportIni());
    }
};

// The first row of a module's list, as the module hands it to 打印.
bool firstListRow(TDBAction& db, const QString& module, TVnQuery* row) {
    // Modules with no OUTLOOKSQL entry, or a blank one, have no list and return false.
    const QString sql = IniInfo::ReadString(IniInfo::MainIni(), "OUTLOOKSQL", module);
    if (sql.trimmed().isEmpty())
        return false;
    TVnQuery all;
    db.Query(TDBAction::ApplyPrefix(sql), {}, all);
    QList<QVariantList> rows;
    // Only the first row is kept; an empty list still sets the field names with no rows and
    // returns true, so callers must check IsEmpty.
    if (!all.IsEmpty()) {
        QVariantList first;
        for (int c = 0; c < all.FieldCount(); ++c)
            first << all.Value(0, c);
        rows << first;
    }
    row->SetData(all.FieldNames(), rows);
    return true;
}

// Concatenates every item's text from all pages, one per line, for a plain contains check.
QString rendered(const TRenderedReport& report) {
    QStringList texts;
    for (const TRenderedPage& page : report.pages)
        for (const TRenderedItem& item : page.items)
            texts << item.text;
    return texts.join('\n');
}

} // namespace

class TestShippedReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void everyModuleReportRunsForItsListRow_data() { TestDatabase::addEngineRows(); }
    void everyModuleReportRunsForItsListRow();
    void documentsHoldNumberTotalAndCapitals_data() { TestDatabase::addEngineRows(); }
    void documentsHoldNumberTotalAndCapitals();
    void vnadminReport_data() { TestDatabase::addEngineRows(); }
    void vnadminReport();
};

// Each module's print list, run for the first row of the module's own list:
// the keys name columns of that row, the SQL runs and the template renders
// without a failed expression. Every shipped template is reached this way.
void TestShippedReports::everyModuleReportRunsForItsListRow() {
    QFETCH(int, engine);
    DemoHome demo{SqlDialect::Engine(engine)};
    QVERIFY(demo.ok);
    QSet<QString> reached;
    for (const QString& module : IniInfo::ReadSections(ReportIni())) {
        // These two sections are skipped: they are not module print lists.
        if (module == "FLAG" || module == "打印转换")
            continue;
        TVnQuery row;
        if (!firstListRow(demo.db.db(), module, &row))
            continue; // a template section, or the till (its list is never printed)
        for (const QString& report : IniInfo::ReadSection(ReportIni(), module)) {
            const QString label = module + " / " + report;
            QList<TSqlFragment> keys;
            QString error;
            // With a row, every report's key columns must exist in it; with an empty list, a
            // report that needs keys cannot print and is skipped.
            if (!row.IsEmpty())
                QVERIFY2(KeyValuesOfRow(ReportIni(), report, row, &keys, &error),
                         qPrintable(label + ": " + error));
            else if (KeyCount(ReportIni(), report) > 0)
                continue; // an empty list prints nothing
            TRenderedReport out;
            QVERIFY2(RunReport(&demo.db.db(), report, keys, &out, &error), qPrintable(label + ": " + error));
            QVERIFY2(out.warnings.isEmpty(), qPrintable(label + ": " + out.warnings.join("; ")));
            // The demo company's name comes from the VnCs set, so its presence shows the company
            // data reached the template.
            QVERIFY2(rendered(out).contains("示范烘焙食品有限公司"), qPrintable(label));
            reached.insert(report);
        }
    }
    // Every .fr3 template in the report folder must have been run under some module, matched by
    // its name without extension.
    QDirIterator it(ReportFolder(), {"*.fr3"});
    while (it.hasNext())
        QVERIFY2(reached.contains(QFileInfo(it.next()).completeBaseName()), qPrintable(it.fileName()));
}

// The PDF of each document holds its number, its total and, where it has
// amounts, the total in capitals.
void TestShippedReports::documentsHoldNumberTotalAndCapitals() {
    QFETCH(int, engine);
    DemoHome demo{SqlDialect::Engine(engine)};
    QVERIFY(demo.ok);
    // Each case names a report and a query returning the document key, its number and its total;
    // money marks documents whose total is an amount.
    const struct {
        const char* report;
        const char* sql;
        bool money;
    } cases[] = {
        {"销售单", "select SaHead_Id, Sa_AutoNum, TSsPrice from V_Yw_SaHead order by SaHead_Id", true},
        {"进货单",
         "select InHead_ID, In_AutoNum, TPrice from V_Yw_InHead where Yw_Type<>1 order by InHead_ID", true},
        {"生产入库单",
         "select InHead_ID, In_AutoNum, TPrice from V_Yw_InHead where Yw_Type=1 order by InHead_ID", true},
        {"调拨单", "select DbMain_ID, Db_AutoNo, TNum from V_Yw_DbMain order by DbMain_ID", false},
        {"生产计划单", "select ScHead_ID, Sc_AutoNum, TNum from V_Yw_ScPlanHead order by ScHead_ID", false},
    };
    for (const auto& c : cases) {
        TVnQuery docs;
        demo.db.db().Query(c.sql, {}, docs);
        QVERIFY2(!docs.IsEmpty(), c.report);
        for (docs.First(); !docs.Eof(); docs.Next()) {
            const QString number = docs.Field(1).AsString();
            const double total = docs.Field(2).AsFloat();
            TRenderedReport out;
            QString error;
            // The document's key is the only key fragment passed to the report.
            QVERIFY2(RunReport(&demo.db.db(), c.report, KeyFragments({docs.Field(0).Value()}), &out, &error),
                     qPrintable(error));
            // One PDF per document, named after its number.
            const QString pdf = demo.home.file(number + ".pdf");
            QVERIFY2(ReportExport::ToPdf(out, pdf, &error), qPrintable(error));
            const QString text = pdfText(pdf);
            const QString label = QString("%1 %2:\n%3").arg(c.report, number, text);
            QVERIFY2(text.contains(number), qPrintable(label));
            if (c.money) {
                // An amount must appear with two decimals, and MoneyCn of that same string must
                // appear as the total in capitals.
                QVERIFY2(text.contains(QString::number(total, 'f', 2)), qPrintable(label));
                QVERIFY2(text.contains(MoneyCn(QString::number(total, 'f', 2))), qPrintable(label));
            } else {
                // Quantities use up to 15 significant digits without trailing zeros, so 12 prints
                // as 12 and 2.5 as 2.5.
                QVERIFY2(text.contains(QString::number(total, 'g', 15)), qPrintable(label));
            }
        }
    }
}

// Documents by key into one file, behind the module's print right.
void TestShippedReports::vnadminReport() {
    QFETCH(int, engine);
    DemoHome demo{SqlDialect::Engine(engine)};
    QVERIFY(demo.ok);
    TVnQuery docs;
    demo.db.db().Query("select SaHead_Id, Sa_AutoNum, TSsPrice from V_Yw_SaHead order by SaHead_Id", {},
                       docs);
    // Two documents are needed to show that one key prints only its own document.
    QVERIFY(docs.RecordCount() >= 2);
    const QString id1 = docs.Value(0, 0).toString(), id2 = docs.Value(1, 0).toString();
    const QString no1 = docs.Value(0, 1).toString(), no2 = docs.Value(1, 1).toString();
    const QString total1 = QString::number(docs.Value(0, 2).toDouble(), 'f', 2);

    const QString one = demo.home.file("one.pdf");
    VnadminRun run =
        RunVnadmin(demo.home, {"--user", "admin", "report", "销售单", "--key", id1, "--pdf", one}, "pw");
    QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
    QString text = pdfText(one);
    QVERIFY2(text.contains(no1) && text.contains(total1) && text.contains(MoneyCn(total1)), qPrintable(text));
    // The PDF for id1 must not contain the second document's number.
    QVERIFY(!text.contains(no2));

    const QString keys = demo.home.file("keys.txt");
    QFile f(keys);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write((id2 + "\n").toUtf8());
    f.close();
    const QString two = demo.home.file("two.pdf");
    // id2 from the keys file comes after the --key value, and the PDF keeps that order: no1
    // appears before no2.
    run = RunVnadmin(demo.home,
                     {"--user", "admin", "report", "销售单", "--key", id1, "--keys-file", keys, "--pdf", two},
                     "pw");
    QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
    text = pdfText(two);
    QVERIFY2(text.indexOf(no1) >= 0 && text.indexOf(no2) > text.indexOf(no1), qPrintable(text));

    const QString list = demo.home.file("list.csv");
    // A list report needs no key and writes CSV instead of PDF.
    run = RunVnadmin(demo.home, {"--user", "admin", "report", "客户资料表", "--csv", list}, "pw");
    QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
    QVERIFY(QFileInfo(list).size() > 0);

    demo.db.db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(5,'仓管员')");
    // The new user's password is stored as the hash of pw, the same text every RunVnadmin call
    // here passes.
    demo.db.db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) "
                      "values(5,'clerk','仓管员甲',?,5)",
                      {PasswordHash::hash("pw")});
    // Role 5 receives only the rights flagged 调拨管理_打印.
    demo.db.db().Exec(
        "insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) select 9000+Right_Id,5,Right_Id "
        "from APP_SysRight where Right_Flag='调拨管理_打印'");
    const QString refused = demo.home.file("refused.pdf");
    run =
        RunVnadmin(demo.home, {"--user", "clerk", "report", "销售单", "--key", id1, "--pdf", refused}, "pw");
    // Without the sales print right the command exits with 1, names the report in its error and
    // writes no file.
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains("对不起，您没有打印报表〖销售单〗的权限"), qPrintable(run.err));
    QVERIFY(!QFile::exists(refused));
    run = RunVnadmin(demo.home,
                     {"--user", "clerk", "report", "调拨单", "--key", "1", "--pdf", demo.home.file("db.pdf")},
                     "pw");
    // The same user may print the transfer report, whose right the role holds.
    QVERIFY2(run.code == 0, qPrintable(run.out + run.err));

    // A key that matches no document also exits with 1 and leaves no PDF behind.
    run = RunVnadmin(demo.home, {"--user", "admin", "report", "销售单", "--key", "999999", "--pdf", refused},
                     "pw");
    QCOMPARE(run.code, 1);
    QVERIFY(!QFile::exists(refused));
}

QTEST_MAIN(TestShippedReports)
#include "tst_shippedreports.moc"
