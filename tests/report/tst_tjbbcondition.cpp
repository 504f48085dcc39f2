/*
 * Unit-tests the TjbbCondition helpers with no database or widgets. PeriodRange maps a menu period
 * and a given day to a date range, and PeriodFragments turns dates into D_B and D_E tokens with
 * bound values. Operators, ConditionSection and ConditionFields describe what TjSearch.ini offers
 * for a report. BuildCondition combines condition rows over a field list into one QT_TJ fragment
 * with bound parameters, or refuses with an error that quotes the offending field.
 */
#include "TestHome.h"
#include "TjbbCondition.h"
#include <QTest>

using namespace VnReport;
using namespace VnReport::TjbbCondition;

// Registers the types so they can be used as QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(VnReport::TjbbCondition::TPeriod)
Q_DECLARE_METATYPE(VnReport::TjbbCondition::TBuildResult)

namespace {

using Rows = QList<TConditionRow>;

// Supplies one field per type; the BOOL field covers a type that BuildCondition leaves out, which
// gives an Empty result.
QList<TConditionField> sampleFields() {
    return {{"客户名称", "c.ClientName", "STRING"},
            {"金额", "d.SaNum*d.Sa_Price", "NUMBER"},
            {"日期", "h.Sa_Date", "DATE"},
            {"备注", "h.Bz_SaHead", "STRING"},
            {"旗标", "h.SaFlag", "BOOL"}};
}

} // namespace

class TestTjbbCondition : public QObject {
    Q_OBJECT
private slots:
    void periodRange_data();
    void periodRange();
    void periodFragments_endDayWhole();
    void operators();
    void conditionFields_fromSettingsInFileOrder();
    void buildCondition_data();
    void buildCondition();
    void buildCondition_refusesBadValues_data();
    void buildCondition_refusesBadValues();
};

// Weeks run Sunday to Saturday. A Wednesday gives the Sunday three days before through the
// Saturday three days after; a Sunday starts its own week and a Saturday ends it.
void TestTjbbCondition::periodRange_data() {
    QTest::addColumn<TPeriod>("period");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    // 2026-01-14 is a Wednesday; 2026-01-18 a Sunday, 2026-01-17 a Saturday.
    QTest::newRow("today") << TPeriod::Today << QDate(2026, 1, 14) << QDate(2026, 1, 14)
                           << QDate(2026, 1, 14);
    QTest::newRow("week from Sunday")
        << TPeriod::ThisWeek << QDate(2026, 1, 14) << QDate(2026, 1, 11) << QDate(2026, 1, 17);
    QTest::newRow("week on its Sunday")
        << TPeriod::ThisWeek << QDate(2026, 1, 18) << QDate(2026, 1, 18) << QDate(2026, 1, 24);
    QTest::newRow("week on its Saturday")
        << TPeriod::ThisWeek << QDate(2026, 1, 17) << QDate(2026, 1, 11) << QDate(2026, 1, 17);
    // Last week reaches back into the previous year when today falls in the first days of January.
    QTest::newRow("last week across the year")
        << TPeriod::LastWeek << QDate(2026, 1, 2) << QDate(2025, 12, 21) << QDate(2025, 12, 27);
    // Month ends follow the calendar, giving 29 days in a leap February and 28 otherwise.
    QTest::newRow("this month, leap February")
        << TPeriod::ThisMonth << QDate(2024, 2, 10) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("this month, plain February")
        << TPeriod::ThisMonth << QDate(2026, 2, 10) << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    QTest::newRow("last month in January")
        << TPeriod::LastMonth << QDate(2026, 1, 31) << QDate(2025, 12, 1) << QDate(2025, 12, 31);
    // Last month taken from a 31st is the whole previous month, ending on its real last day, not a
    // day that would overflow it.
    QTest::newRow("last month from March 31")
        << TPeriod::LastMonth << QDate(2024, 3, 31) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    // At quarter edges, the last day of March stays in the first quarter and the first of April
    // starts the second.
    QTest::newRow("first quarter") << TPeriod::ThisQuarter << QDate(2026, 3, 31) << QDate(2026, 1, 1)
                                   << QDate(2026, 3, 31);
    QTest::newRow("second quarter") << TPeriod::ThisQuarter << QDate(2026, 4, 1) << QDate(2026, 4, 1)
                                    << QDate(2026, 6, 30);
    QTest::newRow("third quarter") << TPeriod::ThisQuarter << QDate(2026, 8, 15) << QDate(2026, 7, 1)
                                   << QDate(2026, 9, 30);
    QTest::newRow("fourth quarter") << TPeriod::ThisQuarter << QDate(2026, 12, 31) << QDate(2026, 10, 1)
                                    << QDate(2026, 12, 31);
    QTest::newRow("year") << TPeriod::ThisYear << QDate(2026, 6, 5) << QDate(2026, 1, 1)
                          << QDate(2026, 12, 31);
}

void TestTjbbCondition::periodRange() {
    QFETCH(TPeriod, period);
    QFETCH(QDate, today);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    // today is passed in, so the result never depends on the system clock.
    const TDateRange range = PeriodRange(period, today);
    QCOMPARE(range.start, start);
    QCOMPARE(range.end, end);
}

void TestTjbbCondition::periodFragments_endDayWhole() {
    // Each fragment pairs a token with a ? placeholder and its bound value; D_E carries 23:59:59
    // so that the whole end day counts.
    const auto fragments = PeriodFragments(QDate(2026, 1, 1), QDate(2026, 1, 31));
    QCOMPARE(fragments.size(), 2);
    QCOMPARE(fragments[0].token, QString("D_B"));
    QCOMPARE(fragments[0].sql, QString("?"));
    QCOMPARE(fragments[0].params, QVariantList{"2026-01-01"});
    QCOMPARE(fragments[1].token, QString("D_E"));
    QCOMPARE(fragments[1].params, QVariantList{"2026-01-31 23:59:59"});
    QCOMPARE(PeriodText(QDate(2026, 1, 1), QDate(2026, 1, 31)), QString("2026-01-01 至 2026-01-31"));
    // The period menu has seven entries, and the entry at index 4 is checked by its label.
    QCOMPARE(PeriodMenu().size(), 7);
    QCOMPARE(PeriodMenu().at(4).second, QString("上 月 份"));
}

// Number and date types share the seven operators, and a lower-case "date" matches too. Any other
// type, including an unknown one, falls back to the two string operators.
void TestTjbbCondition::operators() {
    const QStringList ranged{"等于", "包含于", "不包含于", "大于", "大于等于", "小于", "小于等于"};
    QCOMPARE(Operators("NUMBER"), ranged);
    QCOMPARE(Operators("date"), ranged);
    QCOMPARE(Operators("STRING"), (QStringList{"等于", "不等于"}));
    QCOMPARE(Operators("whatever"), (QStringList{"等于", "不等于"}));
}

void TestTjbbCondition::conditionFields_fromSettingsInFileOrder() {
    TestHome home;
    // The conversion section maps a report to another section name; a report without an entry uses
    // its own name as the section.
    home.writeFile("HqTjbb/TjSearch.ini", "[附加条件转换]\n客户销售统计=销售条件\n"
                                          "[销售条件]\n客户名称=c.ClientName$string\n金额=d.Je$Number\n"
                                          "日期=h.Sa_Date$DATE\n无类型=h.Bz\n"
                                          "[商品销售统计]\n商品名称=g.GoodsName$STRING\n");
    const QString ini = home.file("HqTjbb/TjSearch.ini");
    QCOMPARE(ConditionSection(ini, "客户销售统计"), QString("销售条件"));
    QCOMPARE(ConditionSection(ini, "商品销售统计"), QString("商品销售统计"));
    const auto fields = ConditionFields(ini, "客户销售统计");
    // Fields keep file order and their types come back upper-cased; a field without a $type suffix
    // defaults to STRING.
    QCOMPARE(fields.size(), 4);
    QCOMPARE(fields[0].caption, QString("客户名称"));
    QCOMPARE(fields[0].column, QString("c.ClientName"));
    QCOMPARE(fields[0].type, QString("STRING"));
    QCOMPARE(fields[1].type, QString("NUMBER"));
    QCOMPARE(fields[2].caption, QString("日期"));
    QCOMPARE(fields[3].column, QString("h.Bz"));
    QCOMPARE(fields[3].type, QString("STRING"));
    // An unknown report yields no fields rather than an error.
    QVERIFY(ConditionFields(ini, "没有的报表").isEmpty());
}

// Strings are trimmed. Exact matching uses = or <>; otherwise like is used, with % around the
// value and % and _ escaped by a backslash, so 10%_ is bound as %10\%\_%.
void TestTjbbCondition::buildCondition_data() {
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<TBuildResult>("result");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");

    QTest::newRow("string exact equal")
        << Rows{{"客户名称", "等于", " 华东公司 "}} << true << TBuildResult::Built << " and (c.ClientName=?)"
        << QVariantList{"华东公司"};
    QTest::newRow("string exact not equal")
        << Rows{{"客户名称", "不等于", "华东"}} << true << TBuildResult::Built << " and (c.ClientName<>?)"
        << QVariantList{"华东"};
    QTest::newRow("string like") << Rows{{"客户名称", "等于", "华东"}} << false << TBuildResult::Built
                                 << " and (c.ClientName like ? escape '\\')" << QVariantList{"%华东%"};
    QTest::newRow("string not like, wildcard kept literal")
        << Rows{{"客户名称", "不等于", "10%_"}} << false << TBuildResult::Built
        << " and (c.ClientName not like ? escape '\\')" << QVariantList{"%10\\%\\_%"};
    QTest::newRow("quote stays a bound value")
        << Rows{{"客户名称", "等于", "O'Brien'); drop table x;--"}} << true << TBuildResult::Built
        << " and (c.ClientName=?)" << QVariantList{"O'Brien'); drop table x;--"};
    // Number values are bound as doubles. 包含于 with a single value uses it for both bounds; with
    // two values it splits at the first comma.
    QTest::newRow("number equal") << Rows{{"金额", "等于", "15"}} << true << TBuildResult::Built
                                  << " and (d.SaNum*d.Sa_Price=?)" << QVariantList{15.0};
    QTest::newRow("number between pair")
        << Rows{{"金额", "包含于", "10,20"}} << true << TBuildResult::Built
        << " and (d.SaNum*d.Sa_Price between ? and ?)" << QVariantList{10.0, 20.0};
    QTest::newRow("number between single")
        << Rows{{"金额", "包含于", "15"}} << true << TBuildResult::Built
        << " and (d.SaNum*d.Sa_Price between ? and ?)" << QVariantList{15.0, 15.0};
    QTest::newRow("number not between, split at first comma")
        << Rows{{"金额", "不包含于", "1.5, 2.5"}} << true << TBuildResult::Built
        << " and (d.SaNum*d.Sa_Price not between ? and ?)" << QVariantList{1.5, 2.5};
    QTest::newRow("number less or equal") << Rows{{"金额", "小于等于", "-3"}} << true << TBuildResult::Built
                                          << " and (d.SaNum*d.Sa_Price<=?)" << QVariantList{-3.0};
    // Dates cover whole days: equality is a between from the day to its 23:59:59, greater means
    // after the day's last second, and less means before the day begins.
    QTest::newRow("date equal takes the whole day")
        << Rows{{"日期", "等于", "2026-01-05"}} << true << TBuildResult::Built
        << " and (h.Sa_Date between ? and ?)" << QVariantList{"2026-01-05", "2026-01-05 23:59:59"};
    QTest::newRow("date between") << Rows{{"日期", "包含于", "2026-01-01,2026-01-31"}} << true
                                  << TBuildResult::Built << " and (h.Sa_Date between ? and ?)"
                                  << QVariantList{"2026-01-01", "2026-01-31 23:59:59"};
    QTest::newRow("date greater starts after the day")
        << Rows{{"日期", "大于", "2026-01-05"}} << true << TBuildResult::Built << " and (h.Sa_Date>?)"
        << QVariantList{"2026-01-05 23:59:59"};
    QTest::newRow("date less ends before the day")
        << Rows{{"日期", "小于", "2026-01-05"}} << true << TBuildResult::Built << " and (h.Sa_Date<?)"
        << QVariantList{"2026-01-05"};
    // A row's fourth value picks the connector placed before it: false joins with and, true with
    // or. The empty 备注 row adds nothing, and its parameter is skipped too.
    QTest::newRow("rows joined by their connectors")
        << Rows{{"客户名称", "等于", "华东"},
                {"金额", "大于", "100", false},
                {"备注", "等于", "", true},
                {"日期", "大于等于", "2026-02-01", true}}
        << true << TBuildResult::Built << " and (c.ClientName=? and d.SaNum*d.Sa_Price>? or h.Sa_Date>=?)"
        << QVariantList{"华东", 100.0, "2026-02-01"};
    // When the first row is empty, the first real part takes no connector even though its flag is
    // set.
    QTest::newRow("first empty row: next part starts without connector")
        << Rows{{"客户名称", "等于", " "}, {"金额", "大于", "5", true}} << true << TBuildResult::Built
        << " and (d.SaNum*d.Sa_Price>?)" << QVariantList{5.0};
    // An unhandled type, or a caption that is not among the fields, yields Empty with no SQL, so
    // the caption text does not reach the statement.
    QTest::newRow("unknown type gives nothing")
        << Rows{{"旗标", "等于", "1"}} << true << TBuildResult::Empty << QString() << QVariantList{};
    QTest::newRow("field not in settings gives nothing")
        << Rows{{"c.ClientName; drop table x", "等于", "1"}} << true << TBuildResult::Empty << QString()
        << QVariantList{};
    QTest::newRow("all empty") << Rows{{"客户名称", "等于", ""}, {"金额", "大于", "  "}} << true
                               << TBuildResult::Empty << QString() << QVariantList{};
}

void TestTjbbCondition::buildCondition() {
    QFETCH(Rows, rows);
    QFETCH(bool, exact);
    QFETCH(TBuildResult, result);
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    // The token must be QT_TJ even for Empty results, and the error must stay empty for any result
    // that is not a refusal.
    ReportRunner::TSqlFragment condition;
    QString error;
    QCOMPARE(BuildCondition(sampleFields(), rows, exact, &condition, &error), result);
    QCOMPARE(condition.token, QString("QT_TJ"));
    QCOMPARE(condition.sql, sql);
    QCOMPARE(condition.params, params);
    QVERIFY(error.isEmpty());
}

// Each row names the field that the error must quote inside “ ” marks; impossible calendar dates
// and stray quotes are refused just like non-numbers.
void TestTjbbCondition::buildCondition_refusesBadValues_data() {
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("named");
    QTest::newRow("not a number") << Rows{{"金额", "大于", "12a"}} << "金额";
    QTest::newRow("second bound not a number") << Rows{{"金额", "包含于", "10,x"}} << "金额";
    QTest::newRow("number as SQL") << Rows{{"金额", "等于", "1 or 1=1"}} << "金额";
    QTest::newRow("not a date") << Rows{{"日期", "等于", "2026-02-30"}} << "日期";
    QTest::newRow("date with a quote") << Rows{{"日期", "包含于", "2026-01-01,2026-01-31'"}} << "日期";
    // A bad row after a good one still refuses the whole build.
    QTest::newRow("bad row after a good one")
        << Rows{{"客户名称", "等于", "华东"}, {"金额", "小于", "abc"}} << "金额";
}

void TestTjbbCondition::buildCondition_refusesBadValues() {
    QFETCH(Rows, rows);
    QFETCH(QString, named);
    ReportRunner::TSqlFragment condition;
    QString error;
    QCOMPARE(BuildCondition(sampleFields(), rows, true, &condition, &error), TBuildResult::Refused);
    QVERIFY2(error.contains("“" + named + "”"), qPrintable(error));
    // A refusal leaves the fragment with no SQL and none of the parameters from rows built before
    // the bad one.
    QVERIFY(condition.sql.isEmpty());
    QVERIFY(condition.params.isEmpty());
}

QTEST_GUILESS_MAIN(TestTjbbCondition)
#include "tst_tjbbcondition.moc"
