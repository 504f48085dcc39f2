/*
 * Drives the statistics-report dialog end to end against a freshly installed demo database, once
 * per available SQL engine. Each test builds an Env. Env copies the shipped home, installs the
 * demo data and approves its documents, sets the administrator password and logs in through
 * TMySoft. It then opens TfrmExecTjbb dialogs whose preview runner only records the rendered
 * report and its title. Tests pick a report, may tick conditions, call RunTjbb, and then check
 * LastDataSets, the recorded previews, the messages captured by RecordingMessageService and the
 * dialog result. Data rows are repeated per engine by addEngineCase or
 * TestDatabase::addEngineRows.
 */
#include "DocumentApproval.h"
#include "IniInfo.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "ReportRunner.h"
#include "SafeFileName.h"
#include "SchemaInstaller.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "TjbbCondition.h"
#include "TvDbgCombobox.h"
#include "VnSoft.h"
#include "frm_ExecTjbb.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using namespace VnReport;

namespace {

// Env stores the hash of this value for user -1 and then logs in with it, so both uses must stay
// the same string.
const QString kPassword = QStringLiteral("pw");
// Every dialog starts on this period; shippedReportsRun expects the same start and end back in the
// VnCs TjQx field and in the rendered text.
const QDate kJanuary1(2026, 1, 1);
const QDate kJanuary31(2026, 1, 31);

// Sales amount of approved documents as the statistics define it.
const QString kApprovedSalesSum = "select sum(d.SaNum * coalesce(d.DisCount_Detail, 1) * d.Sa_Price * "
                                  "coalesce(h.DisCount, 1)) from Yw_SaHead h "
                                  "join Yw_SaDetail d on d.SaMain_Id = h.SaHead_Id where h.SaFlag = 1";

// The shipped installation data over the demo database, its documents
// approved as "vnadmin init --demo" does, the administrator logged in.
struct Env {
    // The home is copied from the shipped distribution first, so the HqTjbb settings exist before
    // any dialog reads them; tests overwrite files there.
    TestHome home;
    std::unique_ptr<TestDatabase> t;
    RecordingMessageService messages;
    std::unique_ptr<TMySoft> soft;

    // The database is installed before the demo approvals and the password update. CurSoft is set
    // before CheckLogin runs. The final messages.clear() leaves only the messages a test itself
    // causes.
    explicit Env(int engine) {
        home.copyDist();
        t = std::make_unique<TestDatabase>(SqlDialect::Engine(engine));
        t->install(true);
        approveDemoDocuments();
        // Replaces the stored password of user -1 with the hash of kPassword; the admin login
        // below relies on it.
        t->db().Exec("update APP_User set UserPassword=? where User_Id=-1", {PasswordHash::hash(kPassword)});
        soft = std::make_unique<TMySoft>();
        CurSoft = soft.get();
        // qFatal aborts the whole test binary, not just the current row, when setup cannot log in.
        if (!soft->CheckLogin("admin", kPassword))
            qFatal("login failed");
        messages.clear();
    }
    // Clears the global CurSoft before destroying the object it points at, so no dangling global
    // pointer survives into the next test row.
    ~Env() {
        CurSoft = nullptr;
        soft.reset();
    }
    // Reads demo.sql from the source tree named by VNDESK_SOURCE_DIR and takes its approval steps
    // from TSchemaInstaller::ApprovalsOf. Each step is applied in order with ApplyDemoStep. A
    // missing file or any failed step aborts through qFatal with the step's message.
    void approveDemoDocuments() {
        QFile demo(qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/schema/demo.sql");
        if (!demo.open(QIODevice::ReadOnly))
            qFatal("demo.sql missing");
        for (const auto& s : TSchemaInstaller::ApprovalsOf(QString::fromUtf8(demo.readAll()))) {
            QString message;
            if (!ApplyDemoStep(s.action, s.kind, s.headId, &message))
                qFatal("demo step failed: %s", qPrintable(message));
        }
    }
    TDBAction& db() { return t->db(); }
    // Runs a scalar query and reads the result as a float; it supplies the reference sums that
    // report totals are compared with.
    double number(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).AsFloat();
    }

    // The dialog for `flag` with a report picked, over January 2026; the
    // preview only records what it was given.
    std::unique_ptr<TfrmExecTjbb> dialog(const QString& flag, const QString& report = QString()) {
        // The dialog runs on this Env's database. The preview lambda captures this, so the Env
        // must outlive every dialog it creates.
        auto d = std::make_unique<TfrmExecTjbb>(nullptr, &db(), flag);
        d->SetPreviewRunner([this](const TRenderedReport& r, const QString& title) {
            previews << r;
            titles << title;
        });
        // A fixed period keeps results independent of the day the tests run.
        d->dtpB->setDate(kJanuary1);
        d->dtpE->setDate(kJanuary31);
        // An empty report name lets a test pick the report itself through the tree or the name
        // field.
        if (!report.isEmpty())
            d->TbBbNameW->setText(report);
        return d;
    }
    // The preview runner appends one entry per preview; tests use the size to tell whether a run
    // reached rendering.
    QList<TRenderedReport> previews;
    QStringList titles;
};

// Matches the data set name without regard to case. It returns a pointer into sets, so the list
// must outlive it, and nullptr when no set matches.
const TReportDataSet* dataSet(const QList<TReportDataSet>& sets, const QString& name) {
    for (const TReportDataSet& set : sets)
        if (set.name.compare(name, Qt::CaseInsensitive) == 0)
            return &set;
    return nullptr;
}

// Adds up the column's value from each row as a double. A value that does not convert, or an index
// outside the row, gives an invalid QVariant and counts as 0, and an empty set sums to 0.
double columnSum(const TReportDataSet& set, const QString& field) {
    const int column = set.FieldIndex(field);
    double sum = 0;
    for (const QVariantList& row : set.rows)
        sum += row.value(column).toDouble();
    return sum;
}

// Returns true as soon as any page holds a non-null image item; shippedReportsRun uses this to
// detect the chart.
bool hasImage(const TRenderedReport& report) {
    for (const TRenderedPage& page : report.pages)
        for (const TRenderedItem& item : page.items)
            if (item.kind == TRenderedItem::Image && !item.image.isNull())
                return true;
    return false;
}

// Collects the text items of every page in page order and skips images and other item kinds.
QStringList pageTexts(const TRenderedReport& report) {
    QStringList texts;
    for (const TRenderedPage& page : report.pages)
        for (const TRenderedItem& item : page.items)
            if (item.kind == TRenderedItem::Text)
                texts << item.text;
    return texts;
}

// Returns the column-0 texts of the node's direct children only, not of deeper descendants.
QStringList childTexts(QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// Adds one data row per engine from TestDatabase::engines, named by an engine prefix plus name,
// with the engine as the first column. fill then appends the remaining columns in the order the
// _data function declared them.
void addEngineCase(const char* name, const std::function<void(QTestData&)>& fill) {
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        // Every engine other than PostgreSQL is labelled sqlite in the row name.
        const QString engine = e == SqlDialect::PostgreSQL ? "postgresql " : "sqlite ";
        QTestData& row = QTest::newRow(qPrintable(engine + name)) << int(e);
        fill(row);
    }
}

} // namespace

// Slots whose _data function calls TestDatabase::addEngineRows get only the engine column; the
// others declare more columns and fill them through addEngineCase.
class TestStatistics : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void shippedReportsRun_data();
    void shippedReportsRun();
    void salesSumMatchesTheDocuments_data() { TestDatabase::addEngineRows(); }
    void salesSumMatchesTheDocuments();
    void endDayCountsWhole_data();
    void endDayCountsWhole();
    void catalogueTree_data() { TestDatabase::addEngineRows(); }
    void catalogueTree();
    void conditionsFollowThePickedReport_data() { TestDatabase::addEngineRows(); }
    void conditionsFollowThePickedReport();
    void conditionValuesAreBound_data() { TestDatabase::addEngineRows(); }
    void conditionValuesAreBound();
    void badConditionRefusesTheRun_data() { TestDatabase::addEngineRows(); }
    void badConditionRefusesTheRun();
    void emptyConditionWarnsAndRuns_data() { TestDatabase::addEngineRows(); }
    void emptyConditionWarnsAndRuns();
    void failingStatementIsReportedAndLogged_data() { TestDatabase::addEngineRows(); }
    void failingStatementIsReportedAndLogged();
};

// Each row gives a module flag, a report in it, and a label field with one value the demo data
// must produce. An empty label, as in the goods row, only skips the label check. The agency row
// reuses the supplier report name under another flag.
void TestStatistics::shippedReportsRun_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("labelField");
    QTest::addColumn<QString>("label");
    addEngineCase("sales by customer", [](QTestData& r) {
        r << "销售管理"
          << "客户销售统计"
          << "ClientName"
          << "鲜味坊超市";
    });
    addEngineCase("sales by goods", [](QTestData& r) {
        r << "销售管理"
          << "商品销售统计"
          << "GoodsName" << QString();
    });
    addEngineCase("sales by month", [](QTestData& r) {
        r << "销售管理"
          << "月度销售统计"
          << "SaMonth"
          << "2026-01";
    });
    addEngineCase("purchases by supplier", [](QTestData& r) {
        r << "原料进货管理"
          << "供应商进货统计"
          << "ClientName"
          << "华丰面粉厂";
    });
    addEngineCase("agency purchases by supplier", [](QTestData& r) {
        r << "代理产品进货管理"
          << "供应商进货统计"
          << "ClientName"
          << "清泉饮品贸易公司";
    });
    addEngineCase("stock value by warehouse", [](QTestData& r) {
        r << "库存管理"
          << "仓库库存金额统计"
          << "PosiName"
          << "原料仓";
    });
}

// Every shipped report is in its module's catalogue, runs over the demo data
// on this engine and renders its table and chart.
void TestStatistics::shippedReportsRun() {
    QFETCH(int, engine);
    QFETCH(QString, flag);
    QFETCH(QString, report);
    QFETCH(QString, labelField);
    QFETCH(QString, label);
    Env env(engine);
    auto d = env.dialog(flag);
    // The expected window title is the flag followed by the _统计 suffix.
    QCOMPARE(d->windowTitle(), flag + "_统计");
    // A module flag shows only its own group at the top level of the tree.
    QCOMPARE(d->TvTj->topLevelItemCount(), 1);
    QVERIFY(childTexts(d->TvTj->topLevelItem(0)).contains(report));

    d->TbBbNameW->setText(report);
    // lastText only supplies failure detail; the next check requires that no message at all was
    // raised.
    QVERIFY2(d->RunTjbb(false), qPrintable(env.messages.lastText()));
    QVERIFY2(env.messages.messages.isEmpty(), qPrintable(env.messages.lastText()));
    QCOMPARE(env.previews.size(), 1);
    QCOMPARE(env.titles.first(), report);
    const TReportDataSet* tj = dataSet(d->LastDataSets(), "TJ");
    QVERIFY(tj);
    QVERIFY(!tj->rows.isEmpty());
    // A positive Je total shows that the report summed amounts, not just listed rows.
    QVERIFY(columnSum(*tj, "Je") > 0);
    if (!label.isEmpty()) {
        QStringList labels;
        for (const QVariantList& row : tj->rows)
            labels << row.value(tj->FieldIndex(labelField)).toString();
        QVERIFY2(labels.contains(label), qPrintable(labels.join(',')));
    }
    // VnCs carries the period text TjQx, formed as start, 至, end from the dialog's two dates.
    const TReportDataSet* company = dataSet(d->LastDataSets(), "VnCs");
    QVERIFY(company);
    QCOMPARE(company->rows.value(0).value(company->FieldIndex("TjQx")).toString(),
             QString("2026-01-01 至 2026-01-31"));

    // The first recorded preview must hold a chart image, and its text must include both the
    // report name and the period.
    const TRenderedReport& rendered = env.previews.first();
    QVERIFY(!rendered.pages.isEmpty());
    QVERIFY2(hasImage(rendered), "the chart is missing");
    const QString texts = pageTexts(rendered).join('\n');
    QVERIFY2(texts.contains(report), qPrintable(texts));
    QVERIFY2(texts.contains("2026-01-01 至 2026-01-31"), qPrintable(texts));
}

// The customer report's total equals a direct sum over the approved
// documents, and the footer prints it with two decimals.
void TestStatistics::salesSumMatchesTheDocuments() {
    QFETCH(int, engine);
    Env env(engine);
    // The reference total comes straight from the tables: quantity times line discount times price
    // times head discount, with a null discount taken as 1.
    const double expected = env.number(kApprovedSalesSum);
    QVERIFY(expected > 0);
    // Cutting the query at " where" drops the approval filter. A strictly larger sum over all
    // documents proves the demo holds unapproved ones, so an exact match below also shows that the
    // report leaves them out.
    QVERIFY(expected < env.number(kApprovedSalesSum.left(kApprovedSalesSum.indexOf(" where"))));
    auto d = env.dialog("销售管理", "客户销售统计");
    QVERIFY2(d->RunTjbb(false), qPrintable(env.messages.lastText()));
    const TReportDataSet* tj = dataSet(d->LastDataSets(), "TJ");
    QVERIFY(tj);
    // The tolerance is half a cent, which is what a two-decimal footer can absorb.
    QVERIFY(qAbs(columnSum(*tj, "Je") - expected) < 0.005);
    // The C locale gives a dot separator and no grouping; for example, 1234.5 becomes 1234.50.
    const QString total = QLocale::c().toString(expected, 'f', 2);
    QVERIFY2(pageTexts(env.previews.first()).join('\n').contains(total), qPrintable(total));
}

// Document 1 is moved to late evening on one day. An end date equal to that day must include it;
// an end date one day earlier must not.
void TestStatistics::endDayCountsWhole_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("counted");
    addEngineCase("end day itself", [](QTestData& r) { r << QDate(2026, 1, 20) << true; });
    addEngineCase("day before", [](QTestData& r) { r << QDate(2026, 1, 19) << false; });
}

// A document dated late on the end day counts; one day earlier it does not.
void TestStatistics::endDayCountsWhole() {
    QFETCH(int, engine);
    QFETCH(QDate, end);
    QFETCH(bool, counted);
    Env env(engine);
    // 23:30:15 lies past the start of the end day, so the report must cover the day up to its last
    // second to count this document.
    env.db().Exec("update Yw_SaHead set Sa_Date='2026-01-20 23:30:15' where SaHead_Id=1");
    const double document1 = env.number(kApprovedSalesSum + " and h.SaHead_Id=1");
    QVERIFY(document1 > 0);
    auto d = env.dialog("销售管理", "客户销售统计");
    // The start is one day before the document's day; the final check expects document 1 to be the
    // only approved sale counted in this window.
    d->dtpB->setDate(QDate(2026, 1, 19));
    d->dtpE->setDate(end);
    QVERIFY2(d->RunTjbb(false), qPrintable(env.messages.lastText()));
    const TReportDataSet* tj = dataSet(d->LastDataSets(), "TJ");
    QVERIFY(tj);
    // Sums are compared in whole cents through qRound64 to avoid floating-point noise; the
    // excluded case must total exactly 0.
    QCOMPARE(qRound64(columnSum(*tj, "Je") * 100), counted ? qRound64(document1 * 100) : 0);
}

// The tree comes from the catalogue for the caller's module, every group
// without a flag, or from HqTjbb/<flag>.tv when the home has one; a flag
// with a quote is only a bound value.
void TestStatistics::catalogueTree() {
    QFETCH(int, engine);
    Env env(engine);
    auto sales = env.dialog("销售管理");
    QCOMPARE(sales->TvTj->topLevelItemCount(), 1);
    QCOMPARE(sales->TvTj->topLevelItem(0)->text(0), QString("销售管理"));
    QCOMPARE(childTexts(sales->TvTj->topLevelItem(0)),
             (QStringList{"客户销售统计", "商品销售统计", "月度销售统计"}));
    // The module's own group is shown expanded.
    QVERIFY(sales->TvTj->topLevelItem(0)->isExpanded());

    // An empty flag lists every group: five in the shipped catalogue, under the generic title.
    auto all = env.dialog("");
    QCOMPARE(all->windowTitle(), QString("统计报表"));
    QCOMPARE(all->TvTj->topLevelItemCount(), 5);

    // A flag containing quotes must match no group and raise no message, which shows it was bound
    // as a value and not spliced into SQL.
    auto quoted = env.dialog("销售' or '1'='1");
    QCOMPARE(quoted->TvTj->topLevelItemCount(), 0);
    QVERIFY(env.messages.messages.isEmpty());

    // The file is written under the SafeFileName::Map of this flag, so the dialog has to apply the
    // same mapping to find it.
    const QString flag = "销售/../管理";
    // In the .tv text, a line without a leading tab is a group and the tab-indented lines below it
    // are its reports.
    env.home.writeFile("HqTjbb/" + SafeFileName::Map(flag) + ".tv",
                       "我的统计\n\t客户销售统计\n\t月度销售统计\n");
    auto fromFile = env.dialog(flag);
    QCOMPARE(fromFile->TvTj->topLevelItemCount(), 1);
    QCOMPARE(childTexts(fromFile->TvTj->topLevelItem(0)), (QStringList{"客户销售统计", "月度销售统计"}));
}

// Picking a report fills the condition rows from its TjSearch.ini section;
// picking another report refills them; a group node clears the field.
void TestStatistics::conditionsFollowThePickedReport() {
    QFETCH(int, engine);
    Env env(engine);
    auto d = env.dialog("");
    QTreeWidgetItem* sales = d->TvTj->topLevelItem(0);
    // Picking a report node returns true and puts the report name into the field.
    QVERIFY(d->TbBbNameW->PickTreeNode(sales->child(0)));
    QCOMPARE(d->TbBbNameW->text(), QString("客户销售统计"));
    // sTjFlag holds the TjSearch.ini section actually used, which can differ from the report name
    // through the conversion section.
    QCOMPARE(d->sTjFlag, QString("销售统计条件"));
    QCOMPARE(d->cdition[0]->currentText(), QString("客户名称"));
    // The string field gets two operators and the number field seven, matching what Operators
    // returns for those types.
    QCOMPARE(d->EXp[0]->count(), 2);
    QCOMPARE(d->cdition[3]->currentText(), QString("金额"));
    QCOMPARE(d->EXp[3]->count(), 7);
    QCOMPARE(d->andor[1]->currentText(), QString("同时"));

    // A group node is refused with false.
    QVERIFY(!d->TbBbNameW->PickTreeNode(sales)); // groups are not reports
    QTreeWidgetItem* stock = d->TvTj->topLevelItem(3);
    QVERIFY(d->TbBbNameW->PickTreeNode(stock->child(0)));
    QCOMPARE(d->sTjFlag, QString("仓库库存金额统计"));
    QCOMPARE(d->cdition[2]->currentText(), QString("数量"));
    // After the refill, the fourth field combo has nothing selected, which shows that rows from
    // the previous report were not kept.
    QCOMPARE(d->cdition[3]->currentIndex(), -1);

    d->TvTj->setCurrentItem(stock);
    // With a group selected, the button clears the name; a run without a report name then fails
    // and previews nothing.
    d->TbBbNameW->BtnClick();
    QVERIFY(d->TbBbNameW->text().isEmpty());
    QVERIFY(!d->RunTjbb(false));
    QVERIFY(env.previews.isEmpty());
}

// A customer name with quotes reaches SQL as a value: it matches nothing and
// breaks nothing; the real name keeps its one customer.
void TestStatistics::conditionValuesAreBound() {
    QFETCH(int, engine);
    Env env(engine);
    auto d = env.dialog("销售管理", "客户销售统计");
    // cbFjtj turns the extra conditions on; row 0 is the customer-name field.
    d->cbFjtj->setChecked(true);
    d->input[0]->setText("鲜味坊超市' or '1'='1");
    QVERIFY2(d->RunTjbb(false), qPrintable(env.messages.lastText()));
    QVERIFY(env.messages.messages.isEmpty());
    QVERIFY(dataSet(d->LastDataSets(), "TJ")->rows.isEmpty());
    QCOMPARE(d->result(), int(QDialog::Accepted)); // a run with a condition closes the dialog

    auto again = env.dialog("销售管理", "客户销售统计");
    again->cbFjtj->setChecked(true);
    // With cbJq unticked, the partial name is expected to match its one full customer name.
    again->cbJq->setChecked(false);
    again->input[0]->setText("鲜味坊");
    QVERIFY2(again->RunTjbb(false), qPrintable(env.messages.lastText()));
    const TReportDataSet* tj = dataSet(again->LastDataSets(), "TJ");
    QCOMPARE(tj->rows.size(), 1);
    QCOMPARE(tj->rows[0].value(tj->FieldIndex("ClientName")).toString(), QString("鲜味坊超市"));
}

// A value that is not a number stops the run with a message naming the field.
void TestStatistics::badConditionRefusesTheRun() {
    QFETCH(int, engine);
    Env env(engine);
    auto d = env.dialog("销售管理", "客户销售统计");
    d->cbFjtj->setChecked(true);
    d->cdition[1]->setCurrentText("金额");
    d->EXp[1]->setCurrentText("大于");
    // A number field with trailing SQL fails the number check, so the run stops before any query
    // is made.
    d->input[1]->setText("100 or 1=1");
    QVERIFY(!d->RunTjbb(false));
    QVERIFY(env.previews.isEmpty());
    QCOMPARE(env.messages.messages.size(), 1);
    QVERIFY2(env.messages.lastText().contains("“金额”"), qPrintable(env.messages.lastText()));
    // A refused run leaves the dialog result at Rejected.
    QCOMPARE(d->result(), int(QDialog::Rejected));
}

// Ticked conditions without a value: the user is told, the report still runs
// without a condition and the dialog stays open.
void TestStatistics::emptyConditionWarnsAndRuns() {
    QFETCH(int, engine);
    Env env(engine);
    auto d = env.dialog("销售管理", "客户销售统计");
    d->cbFjtj->setChecked(true);
    // With conditions ticked and every input empty, one warning with its caption is shown, and the
    // report still runs unfiltered.
    QVERIFY2(d->RunTjbb(false), qPrintable(env.messages.lastText()));
    QCOMPARE(env.messages.messages.size(), 1);
    QCOMPARE(env.messages.lastText(), QString("  您还没有输入查询条件! "));
    QCOMPARE(env.messages.lastCaption(), QString("检索"));
    QCOMPARE(env.previews.size(), 1);
    QVERIFY(!dataSet(d->LastDataSets(), "TJ")->rows.isEmpty());
    // The Rejected result shows the dialog stayed open, unlike the run with a condition in
    // conditionValuesAreBound.
    QCOMPARE(d->result(), int(QDialog::Rejected));
}

// A report whose statement fails: the message names it, the statement goes
// to the operation log and Tjbb.ini is left exactly as it was.
void TestStatistics::failingStatementIsReportedAndLogged() {
    QFETCH(int, engine);
    Env env(engine);
    // A one-report settings file whose SQL names a missing column. D_B and QT_TJ are the tokens
    // replaced by the period and condition fragments, and DS_ALIAS1 names the data set TJ.
    const QByteArray settings = "[FLAG]\nShowDesign=N\n[坏报表]\nDS_NUM=1\n"
                                "SQL1=select NoSuchColumn from Yw_SaHead h where h.Sa_Date >= 'D_B' QT_TJ\n"
                                "DS_ALIAS1=TJ\n";
    env.home.writeFile("HqTjbb/Tjbb.ini", settings);
    auto d = env.dialog("", "坏报表");
    QVERIFY(!d->RunTjbb(false));
    QVERIFY(env.previews.isEmpty());
    QVERIFY2(env.messages.lastText().startsWith("统计报表设置错误：坏报表"),
             qPrintable(env.messages.lastText()));
    QFile file(env.home.file("HqTjbb/Tjbb.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Byte-for-byte equality shows that the failed run did not rewrite the settings file.
    QCOMPARE(file.readAll(), settings);
    TVnQuery log;
    // The log is looked up by its LogType and must hold exactly one entry that carries the failing
    // statement.
    env.db().Query("select LogRemark from APP_SysLog where LogType=?", {"统计报表错误"}, log);
    QCOMPARE(log.RecordCount(), 1);
    QVERIFY(log.FieldByName("LogRemark").AsString().contains("select NoSuchColumn from Yw_SaHead"));
    QCOMPARE(d->result(), int(QDialog::Rejected));
    // With ShowDesign=N in the settings, the design action must not be visible.
    QVERIFY(!d->AcDesign->isVisibleTo(d.get()));

    // The dialog stays usable: with the shipped settings back, a good report runs.
    QFile shipped(qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/dist/HqTjbb/Tjbb.ini");
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    // The same dialog runs the good report after the file is replaced, so it must read Tjbb.ini
    // again on each run.
    env.home.writeFile("HqTjbb/Tjbb.ini", shipped.readAll());
    d->TbBbNameW->setText("客户销售统计");
    QVERIFY2(d->RunTjbb(false), qPrintable(env.messages.lastText()));
    QCOMPARE(env.previews.size(), 1);
}

QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
