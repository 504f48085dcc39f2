/*
 * Tests numbering rules stored in the APP_Numbering table. It covers the Delphi-style date
 * formatter, the per-cycle date comparison and zero padding, then draws real numbers through
 * TNumbering on each database engine. The helpers in the anonymous namespace write a rule's
 * counter and dates directly and read them back. Each database test therefore sets a starting
 * state, draws with GetNumber/UpdateNumber or the static DrawNumber, and checks both the returned
 * string and what was stored. The last test runs two worker processes on one rule at once to prove
 * that no number is handed out twice.
 */
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include "VnNumbering.h"
#include "WorkerProcesses.h"
#include <QProcess>
#include <QSet>
#include <QtTest>

namespace {

// Every helper builds its SQL on this table name, so it must match the installed schema.
const QString kTable = QStringLiteral("APP_Numbering");

// A rule of our own, with both date columns set to `when`.
void insertRule(TDBAction& db, const QString& flag, const QString& prefix, const QString& postfix,
                const QString& pattern, int cycle, int length, int patchery, int valid, qint64 last,
                const QDate& when) {
    // Dates are stored as midnight text; for example, 2024-03-05 becomes "2024-03-05 00:00:00", so
    // a later read back as QDate compares by day only.
    const QString date = when.toString("yyyy-MM-dd") + " 00:00:00";
    // The row always gets Numbering_ID 900 and a fixed name, so each test inserts at most one such
    // rule; the parameters follow the column list in order.
    db.Exec("insert into " + kTable +
                "(Numbering_ID,Numbering_Flag,Numbering_Name,Numbering_Desc,Numbering_Valid,"
                "Numbering_Prefix,Numbering_Postfix,DateFormatString,Numbering_Cycle,LastNumber,"
                "NumberLength,Patchery,ResetDate,LastDate) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {900, flag, "测试编号", "", valid, prefix, postfix, pattern, cycle, last, length, patchery, date,
             date});
}

// Only the three columns a draw can change; the dates drop their time so they compare as whole
// days.
struct RuleState {
    qint64 lastNumber = 0;
    QDate lastDate;
    QDate resetDate;
};

// Reads the first matching row, so callers pass only flags that exist in the table.
RuleState ruleState(TDBAction& db, const QString& flag) {
    TVnQuery q;
    db.Query("select LastNumber, LastDate, ResetDate from " + kTable + " where Numbering_Flag=?", {flag}, q);
    q.First();
    return {q.FieldByName("LastNumber").AsLargeInt(), q.FieldByName("LastDate").AsDateTime().date(),
            q.FieldByName("ResetDate").AsDateTime().date()};
}

// Every rule's counter and dates, to prove that nothing was written.
QStringList allRules(TDBAction& db) {
    TVnQuery q;
    db.Query("select Numbering_Flag, LastNumber, LastDate, ResetDate from " + kTable +
                 " order by Numbering_Flag",
             {}, q);
    // Each rule becomes "flag|LastNumber|LastDate|ResetDate"; ordering by flag makes two snapshots
    // comparable as plain lists.
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next())
        rows << QStringList{q.Field(0).AsString(), q.Field(1).AsString(), q.Field(2).AsString(),
                            q.Field(3).AsString()}
                    .join('|');
    return rows;
}

// Overwrites the counter and sets both dates to the same day, leaving every other column of the
// installed rule as it was.
void setDates(TDBAction& db, const QString& flag, qint64 last, const QDate& when) {
    const QString date = when.toString("yyyy-MM-dd") + " 00:00:00";
    db.Exec("update " + kTable + " set LastNumber=?, ResetDate=?, LastDate=? where Numbering_Flag=?",
            {last, date, date, flag});
}

// The column is named "engine" because the database tests read it with QFETCH(int, engine).
void addEngineColumn() {
    QTest::addColumn<int>("engine");
}

} // namespace

class TestNumbering : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void formatsDelphiPatterns_data();
    void formatsDelphiPatterns();
    void comparesDates_data();
    void comparesDates();
    void padsWithoutTruncating();
    void edgeCasesOfTheRules_data();
    void edgeCasesOfTheRules();
    // These tests read "engine" with QFETCH, so addEngineRows must supply that column.
    void missingRuleWritesNothing_data() { TestDatabase::addEngineRows(); }
    void missingRuleWritesNothing();
    void oneInstanceServesOneNumber_data() { TestDatabase::addEngineRows(); }
    void oneInstanceServesOneNumber();
    void restartOfALaterClockIsKept_data() { TestDatabase::addEngineRows(); }
    void restartOfALaterClockIsKept();
    void numbersAcrossMonthChange_data() { TestDatabase::addEngineRows(); }
    void numbersAcrossMonthChange();
    void twoProcessesNeverShareANumber_data() { TestDatabase::addEngineRows(); }
    void twoProcessesNeverShareANumber();
};

void TestNumbering::formatsDelphiPatterns_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("yyyymmdd") << "yyyymmdd"
                              << "20240305";
    QTest::newRow("yymmdd") << "yymmdd"
                            << "240305";
    // Single letters print without padding: 2024-03-05 becomes "24", "3", "5".
    QTest::newRow("yymd") << "yymd"
                          << "2435";
    QTest::newRow("upper case") << "YYYYMMDD"
                                << "20240305";
    // Both "y" and "yy" give two digits, while "yyy" gives all four.
    QTest::newRow("y and yyy") << "y-yyy"
                               << "24-2024";
    // The same letters "mm" mean minutes right after an hour and month elsewhere.
    QTest::newRow("mm after hour is minutes") << "hh:mm"
                                              << "07:08";
    QTest::newRow("date then time") << "yyyy-mm-dd hh:mm:ss"
                                    << "2024-03-05 07:08:09";
    QTest::newRow("hhmm") << "hhmm"
                          << "0708";
    // The "d" between the hour and "mm" ends the hour context, so "mm" is the month: "07" + "5" +
    // "03".
    QTest::newRow("a letter ends the hour") << "hhdmm"
                                            << "07503";
    // "nn" is always minutes, whatever precedes it.
    QTest::newRow("nn") << "nn"
                        << "08";
    QTest::newRow("h:n:s") << "h:n:s"
                           << "7:8:9";
    // Quoted text is copied without its quotes, and its letters are not read as date parts.
    QTest::newRow("double quoted literal") << "\"mm-dd\"yyyy"
                                           << "mm-dd2024";
    QTest::newRow("single quoted literal") << "'NO.'yymm"
                                           << "NO.2403";
    // An unclosed quote copies the rest of the pattern literally, so "dd" stays as text.
    QTest::newRow("unclosed quote") << "yy'dd"
                                    << "24dd";
    QTest::newRow("other characters copied") << "yyyy年m月d日/#"
                                             << "2024年3月5日/#";
    // A wide character ends the hour context just as a Latin letter does, so "mm" prints the
    // month.
    QTest::newRow("wide character ends the hour") << "hh时mm"
                                                  << "07时03";
    QTest::newRow("empty") << ""
                           << "";
}

void TestNumbering::formatsDelphiPatterns() {
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // Each field of this fixed moment has distinct digits, so every expected string shows which
    // field a letter produced.
    const QDateTime at(QDate(2024, 3, 5), QTime(7, 8, 9));
    QCOMPARE(TNumbering::FormatDelphiDateTime(pattern, at), expected);
}

void TestNumbering::comparesDates_data() {
    QTest::addColumn<int>("cycle");
    QTest::addColumn<QDateTime>("a");
    QTest::addColumn<QDateTime>("b");
    QTest::addColumn<bool>("differ");
    const auto at = [](int y, int m, int d, int h = 0) { return QDateTime(QDate(y, m, d), QTime(h, 0)); };
    // Cycle 1 compares years, 2 compares year and month, 3 compares the full date; 0 and 8 never
    // differ by date.
    QTest::newRow("yearly, same year") << 1 << at(2024, 12, 31) << at(2024, 1, 1) << false;
    QTest::newRow("yearly, new year") << 1 << at(2024, 1, 1) << at(2023, 12, 31) << true;
    QTest::newRow("monthly, Feb to Mar") << 2 << at(2024, 3, 1) << at(2024, 2, 29) << true;
    QTest::newRow("monthly, same month") << 2 << at(2024, 3, 31) << at(2024, 3, 1) << false;
    // Monthly compares the year too, so the same month one year later counts as a change.
    QTest::newRow("monthly, same month a year on") << 2 << at(2025, 3, 5) << at(2024, 3, 5) << true;
    QTest::newRow("daily, same day") << 3 << at(2024, 3, 5, 23) << at(2024, 3, 5, 0) << false;
    QTest::newRow("daily, same day next month") << 3 << at(2024, 4, 5) << at(2024, 3, 5) << true;
    QTest::newRow("daily, same day next year") << 3 << at(2025, 3, 5) << at(2024, 3, 5) << true;
    QTest::newRow("cycle 8 never by date") << 8 << at(2025, 3, 5) << at(2024, 1, 1) << false;
    QTest::newRow("cycle 0 never by date") << 0 << at(2025, 3, 5) << at(2024, 1, 1) << false;
}

void TestNumbering::comparesDates() {
    QFETCH(int, cycle);
    QFETCH(QDateTime, a);
    QFETCH(QDateTime, b);
    QFETCH(bool, differ);
    // Both argument orders are checked, so the result must not depend on which date comes first.
    QCOMPARE(TNumbering::DiffLastDate(cycle, a, b), differ);
    QCOMPARE(TNumbering::DiffLastDate(cycle, b, a), differ);
}

void TestNumbering::padsWithoutTruncating() {
    // Width 3 pads 7 to "007", but 1000 keeps all four digits; width 0 adds no padding.
    QCOMPARE(TNumbering::GetZeroNumber(3, 7), QString("007"));
    QCOMPARE(TNumbering::GetZeroNumber(3, 1000), QString("1000"));
    QCOMPARE(TNumbering::GetZeroNumber(0, 42), QString("42"));
}

void TestNumbering::edgeCasesOfTheRules_data() {
    addEngineColumn();
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("postfix");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("qtPattern"); // the same date part, for the expected number
    QTest::addColumn<int>("cycle");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("patchery");
    QTest::addColumn<int>("valid");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<bool>("resetLastMonth"); // else ResetDate is today
    QTest::addColumn<QString>("first");       // counter and suffix of the first number
    QTest::addColumn<bool>("restarts");       // the first draw restarts the counter
    QTest::addColumn<QString>("second");
    QTest::addColumn<qint64>("lastAfter"); // LastNumber after both draws

    // One row set per engine; the dialect name prefixes each row name so names stay unique across
    // engines.
    for (auto e : TestDatabase::engines()) {
        const QString en = SqlDialect(e).name() + ": ";
        // Each row starts with the engine value, and the remaining values follow the column order
        // above.
        auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(en + name)) << int(e);
        };
        // ResetDate is last month, so the first draw restarts and returns 0001 with 1 stored; the
        // second draw gives 0002.
        row("monthly, new month restarts")
            << "INV"
            << ""
            << "yyyymm"
            << "yyyyMM" << 2 << 4 << 1 << 1 << qint64(57) << true << "0001" << true << "0002" << qint64(2);
        row("monthly, same month goes on")
            << "INV"
            << ""
            << "yyyymm"
            << "yyyyMM" << 2 << 4 << 1 << 1 << qint64(57) << false << "0058" << false << "0059" << qint64(59);
        // With cycle 0, a counter wider than the length is neither truncated nor restarted: 1000
        // becomes 1001.
        row("cycle 0 never restarts past width")
            << "KH"
            << ""
            << ""
            << "" << 0 << 3 << 1 << 1 << qint64(1000) << true << "1001" << false << "1002" << qint64(1002);
        row("cycle 0 ignores the date")
            << "X"
            << ""
            << "yyyymm"
            << "yyyyMM" << 0 << 4 << 1 << 1 << qint64(5) << true << "0006" << false << "0007" << qint64(7);
        // Cycle 3 has no date part here, so a stale ResetDate alone does not restart the counter:
        // 5 becomes 006.
        row("cycle 3 without pattern, no daily restart")
            << ""
            << ""
            << ""
            << "" << 3 << 3 << 1 << 1 << qint64(5) << true << "006" << false << "007" << qint64(7);
        // At 1000 with width 3, the counter has already overflowed, so this draw restarts at 001.
        row("cycle 3 without pattern, overflow restarts")
            << ""
            << ""
            << ""
            << "" << 3 << 3 << 1 << 1 << qint64(1000) << true << "001" << true << "002" << qint64(2);
        // At 999, the first draw still yields 1000; only the next draw sees the overflow and
        // restarts at 001, leaving 1 stored.
        row("length 3 at 999, cycle 8")
            << ""
            << ""
            << ""
            << "" << 8 << 3 << 1 << 1 << qint64(999) << false << "1000" << false << "001" << qint64(1);
        // Cycle 0 never restarts on overflow, so 999 goes on to 1000 and 1001.
        row("length 3 at 999, cycle 0")
            << ""
            << ""
            << ""
            << "" << 0 << 3 << 1 << 1 << qint64(999) << false << "1000" << false << "1001" << qint64(1001);
        row("length 3 at 999, daily with date") << "XS"
                                                << ""
                                                << "yyyymmdd"
                                                << "yyyyMMdd" << 3 << 3 << 1 << 1 << qint64(999) << false
                                                << "1000" << false << "001" << qint64(1);
        // With patchery 0, no zeros are added even though the length is 5.
        row("padding off") << ""
                           << ""
                           << ""
                           << "" << 0 << 5 << 0 << 1 << qint64(6) << false << "7" << false << "8"
                           << qint64(8);
        // The postfix follows the counter.
        row("suffix -B") << ""
                         << "-B"
                         << ""
                         << "" << 0 << 4 << 0 << 1 << qint64(41) << false << "42-B" << false << "43-B"
                         << qint64(43);
        // Valid 0 only changes Valid(); numbers are still drawn and padded.
        row("valid 0 still numbers") << "XS"
                                     << ""
                                     << "yyyymmdd"
                                     << "yyyyMMdd" << 3 << 4 << 1 << 0 << qint64(6) << false << "0007"
                                     << false << "0008" << qint64(8);
    }
}

void TestNumbering::edgeCasesOfTheRules() {
    QFETCH(int, engine);
    QFETCH(QString, prefix);
    QFETCH(QString, postfix);
    QFETCH(QString, pattern);
    QFETCH(QString, qtPattern);
    QFETCH(int, cycle);
    QFETCH(int, length);
    QFETCH(int, patchery);
    QFETCH(int, valid);
    QFETCH(qint64, last);
    QFETCH(bool, resetLastMonth);
    QFETCH(QString, first);
    QFETCH(bool, restarts);
    QFETCH(QString, second);
    QFETCH(qint64, lastAfter);
    TestHome home;
    RecordingMessageService msgs;
    TestDatabase t{SqlDialect::Engine(engine)};
    QVERIFY(t.ok());
    t.install();
    // Dates come from the server clock, the same source the rule's stored dates are compared with.
    const QDate today = t.db().GetServerTime().date();
    const QDate resetDate = resetLastMonth ? today.addMonths(-1) : today;
    insertRule(t.db(), "T_EDGE", prefix, postfix, pattern, cycle, length, patchery, valid, last, resetDate);
    // An empty qtPattern means no date part appears in the expected number.
    const QString datePart = qtPattern.isEmpty() ? QString() : today.toString(qtPattern);

    TNumbering numbering;
    QCOMPARE(numbering.GetNumber("T_EDGE"), prefix + datePart + first);
    // LastNumber() reports the counter before this draw: 0 after a restart, otherwise the stored
    // value.
    QCOMPARE(numbering.LastNumber(), restarts ? 0 : last);
    QCOMPARE(numbering.Valid(), valid == 1);
    // The draw is written at once: the restart with both dates, or the reservation.
    RuleState s = ruleState(t.db(), "T_EDGE");
    // A restart stores 1 and sets both dates to today; otherwise only the counter moves to last +
    // 1, and the dates stay at resetDate.
    QCOMPARE(s.lastNumber, restarts ? 1 : last + 1);
    QCOMPARE(s.resetDate, restarts ? today : resetDate);
    QCOMPARE(s.lastDate, restarts ? today : resetDate);

    // Confirming leaves the counter alone but moves LastDate to today.
    numbering.UpdateNumber();
    s = ruleState(t.db(), "T_EDGE");
    QCOMPARE(s.lastNumber, restarts ? 1 : last + 1); // after a restart it stays 1
    QCOMPARE(s.lastDate, today);

    // The static DrawNumber draws the following number in a single call, without an instance.
    QCOMPARE(TNumbering::DrawNumber("T_EDGE"), prefix + datePart + second);
    QCOMPARE(ruleState(t.db(), "T_EDGE").lastNumber, lastAfter);
    // No rule here may produce a message, not even the inactive one.
    QVERIFY(msgs.messages.isEmpty());
}

void TestNumbering::missingRuleWritesNothing() {
    QFETCH(int, engine);
    TestHome home;
    RecordingMessageService msgs;
    TestDatabase t{SqlDialect::Engine(engine)};
    QVERIFY(t.ok());
    t.install();
    const QStringList before = allRules(t.db());
    // The installed rules must be present, or the final comparison would pass trivially.
    QVERIFY(!before.isEmpty());
    const QString text = QStringLiteral("没有指定标识为“NO_SUCH”编号");

    TNumbering numbering;
    // An unknown flag yields an empty number, no rule data, and one error message with this text
    // and caption.
    QCOMPARE(numbering.GetNumber("NO_SUCH"), QString());
    QVERIFY(!numbering.HasNumberData());
    QCOMPARE(msgs.messages.size(), 1);
    QCOMPARE(msgs.messages[0].text, text);
    QCOMPARE(msgs.messages[0].caption, QString("提示"));
    QCOMPARE(msgs.messages[0].icon, MsgIcon::Error);
    numbering.UpdateNumber(); // no number drawn: must not touch any counter

    // The static path reports the same message again, making two in total.
    QCOMPARE(TNumbering::DrawNumber("NO_SUCH"), QString());
    QCOMPARE(msgs.messages.size(), 2);
    QCOMPARE(msgs.lastText(), text);
    // After the failure, no transaction may be left open.
    QVERIFY(!t.db().InTransaction());
    QCOMPARE(allRules(t.db()), before);
}

void TestNumbering::oneInstanceServesOneNumber() {
    QFETCH(int, engine);
    TestHome home;
    RecordingMessageService msgs;
    TestDatabase t{SqlDialect::Engine(engine)};
    QVERIFY(t.ok());
    t.install();
    // Starting from 6, the KHBH draw must give 7, formatted by the installed rule as KH0007.
    setDates(t.db(), "KHBH", 6, QDate(2024, 1, 1));
    setDates(t.db(), "YGBH", 3, QDate(2024, 1, 1));
    TNumbering numbering;
    QCOMPARE(numbering.GetNumber("KHBH"), QString("KH0007"));
    // ID and name come from the installed KHBH row.
    QCOMPARE(numbering.ID(), QString("8"));
    QCOMPARE(numbering.Name(), QString("客户编号"));
    // An instance that already holds a number returns an empty string for a second rule.
    QCOMPARE(numbering.GetNumber("YGBH"), QString());
    numbering.UpdateNumber(); // confirms the number it drew, not the rule asked for later
    QCOMPARE(ruleState(t.db(), "KHBH").lastNumber, 7);
    QCOMPARE(ruleState(t.db(), "KHBH").lastDate, t.db().GetServerTime().date());
    // YGBH keeps its counter and date, showing that UpdateNumber touched only KHBH.
    QCOMPARE(ruleState(t.db(), "YGBH").lastNumber, 3);
    QCOMPARE(ruleState(t.db(), "YGBH").lastDate, QDate(2024, 1, 1));
    QVERIFY(msgs.messages.isEmpty());
}

void TestNumbering::restartOfALaterClockIsKept() {
    QFETCH(int, engine);
    TestHome home;
    RecordingMessageService msgs;
    TestDatabase t{SqlDialect::Engine(engine)};
    QVERIFY(t.ok());
    t.install();
    // As if another workstation restarted the rule for the next day while
    // this one waited for the lock with a clock read before midnight:
    // restarting again would repeat today's first number.
    const QDate tomorrow = t.db().GetServerTime().date().addDays(1);
    // The counter is 1 and both dates are tomorrow, as if already restarted ahead of this clock.
    setDates(t.db(), "XSD", 1, tomorrow);
    // The draw continues at 0002 under tomorrow's date instead of restarting at 0001, and
    // ResetDate stays tomorrow.
    QCOMPARE(TNumbering::DrawNumber("XSD"), "XS" + tomorrow.toString("yyyyMMdd") + "0002");
    QCOMPARE(ruleState(t.db(), "XSD").resetDate, tomorrow);
}

void TestNumbering::numbersAcrossMonthChange() {
    QFETCH(int, engine);
    TestHome home;
    RecordingMessageService msgs;
    TestDatabase t{SqlDialect::Engine(engine)};
    QVERIFY(t.ok());
    t.install();
    const QDate today = t.db().GetServerTime().date();
    // The last day of the previous month; for example, today 2024-03-15 gives 2024-03-01 minus one
    // day, which is 2024-02-29.
    const QDate lastMonth = QDate(today.year(), today.month(), 1).addDays(-1);
    setDates(t.db(), "IMVNO", 12, lastMonth); // the invoice rule: INV, yyyymm, monthly, 4
    setDates(t.db(), "XSD", 30, lastMonth);   // the sales rule: XS, yyyymmdd, daily, 4

    const QString month = "INV" + today.toString("yyyyMM");
    // The month changed, so the first draw restarts at 0001 and the next continues at 0002.
    QCOMPARE(TNumbering::DrawNumber("IMVNO"), month + "0001");
    QCOMPARE(TNumbering::DrawNumber("IMVNO"), month + "0002");
    const RuleState s = ruleState(t.db(), "IMVNO");
    QCOMPARE(s.lastNumber, 2);
    QCOMPARE(s.resetDate, today);
    QCOMPARE(s.lastDate, today);
    // The daily rule also restarts, because its stored day is in the previous month.
    QCOMPARE(TNumbering::DrawNumber("XSD"), "XS" + today.toString("yyyyMMdd") + "0001");
    QVERIFY(msgs.messages.isEmpty());
}

void TestNumbering::twoProcessesNeverShareANumber() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    QVERIFY(t.ok());
    t.install();
    const QDate today = t.db().GetServerTime().date();
    // Both processes race for the restart of a new day, too.
    setDates(t.db(), "XSD", 77, today.addDays(-1));
    bool ok = false;
    const QStringList drawn =
        RunWorkersAtOnce(QCoreApplication::applicationDirPath() + "/numberworker",
                         {{home.path(), "XSD", "200", "draw"}, {home.path(), "XSD", "200", "split"}}, &ok);
    QVERIFY(ok);
    QCOMPARE(drawn.size(), 400);
    // 400 drawn strings that form a set equal to 1..400 prove there are no duplicates and no gaps,
    // and that the counter restarted exactly once instead of continuing from 78.
    const QSet<QString> numbers(drawn.begin(), drawn.end());
    QSet<QString> expected;
    for (int i = 1; i <= 400; ++i)
        expected.insert("XS" + today.toString("yyyyMMdd") + TNumbering::GetZeroNumber(4, i));
    QCOMPARE(numbers, expected); // no duplicate, no gap, one restart
    // The stored counter ends at exactly the number of draws.
    QCOMPARE(ruleState(t.db(), "XSD").lastNumber, 400);
}

// The class is declared in this .cpp with Q_OBJECT, so the generated moc file must be included
// here.
QTEST_MAIN(TestNumbering)
#include "tst_numbering.moc"
