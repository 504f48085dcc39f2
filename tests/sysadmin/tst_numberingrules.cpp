/*
 * Tests numbering rules. NumberingRules::PreviewParts splits a number into prefix, date part,
 * counter and suffix, and the TfrmNumbering_Set dialog edits rows of APP_Numbering. OpenRule wires
 * the dialog to a one-row query through a TEntityManager, the way the list opens it. drawElsewhere
 * draws a number on a second connection by swapping the global CurDBAction. The tests check that
 * the dialog writes the counter only when it was typed, and only over the value it showed.
 */
#include "NumberingRuleService.h"
#include "ParameterFixture.h"
#include "VnEntityManager.h"
#include "VnNumbering.h"
#include "VnQuery.h"
#include "frm_Numbering_Set.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace {

const qint64 kRule = 3; // 原料进货单号, flag YLJH

// The editing dialog of rule kRule as the list opens it.
struct OpenRule {
    // Members are destroyed in reverse order: form before manager, manager before list. So neither
    // pointer set in the constructor dangles while the form is being destroyed.
    TVnQuery list;
    TEntityManager manager;
    TfrmNumbering_Set form;

    explicit OpenRule(ParameterFixture& f) {
        // Loads just the rule kRule, which the manager then uses as its DataSet and the form edits
        // in faEdit mode. All of this must be set before DoShow.
        f.db().Query("select * from APP_Numbering where Numbering_ID=?", {kRule}, list);
        manager.DataSet = &list;
        manager.SetCaption("编号管理");
        manager.GetIniParams();
        manager.Parameter = "0";
        form.FEntityManager = &manager;
        form.FAction = faEdit;
    }
};

// Another workstation draws one number from the rule on its own connection.
QString drawElsewhere(ParameterFixture& f) {
    TDBAction other;
    // Returns an empty string if the second connection does not open, and callers treat that as
    // failure.
    if (!other.Open(f.database().info()))
        return {};
    // DrawNumber works through the global CurDBAction, so it is pointed at the other connection
    // for the draw and restored afterwards.
    TDBAction* mine = CurDBAction;
    CurDBAction = &other;
    const QString number = TNumbering::DrawNumber("YLJH");
    CurDBAction = mine;
    return number;
}

} // namespace

class TestNumberingRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void preview_data();
    void preview();
    void counterIsComparedAndSet_data();
    void counterIsComparedAndSet();
    void ruleWithoutDate_data() { TestDatabase::addEngineRows(); }
    void ruleWithoutDate();
};

void TestNumberingRules::preview_data() {
    QTest::addColumn<bool>("useDate");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("padded");
    QTest::addColumn<QString>("expected");
    // XS, then 2026-03-05 as yyyymmdd gives 20260305, counter 7 padded to 4 gives 0007, then -A.
    // "yymd" gives 2635. Unpadded, the counter is just 7. With width 0 the counter is longer than
    // its width and stays 7.
    QTest::newRow("full date, padded") << true << "yyyymmdd" << 4 << true << "XS202603050007-A";
    QTest::newRow("short date") << true << "yymd" << 3 << true << "XS2635007-A";
    QTest::newRow("no date") << false << "yymmdd" << 4 << true << "XS0007-A";
    QTest::newRow("not padded") << true << "yymmdd" << 4 << false << "XS2603057-A";
    QTest::newRow("longer than its width") << false << "" << 0 << true << "XS7-A";
}

// The last number handed out: prefix, date part, counter, suffix.
void TestNumberingRules::preview() {
    QFETCH(bool, useDate);
    QFETCH(QString, format);
    QFETCH(int, length);
    QFETCH(bool, padded);
    QFETCH(QString, expected);
    NumberingRules::RuleText rule;
    rule.prefix = "XS";
    rule.useDate = useDate;
    rule.dateFormat = format;
    rule.numberLength = length;
    rule.lastNumber = 7;
    rule.padded = padded;
    rule.postfix = "-A";
    // The time 13:04 appears in no expected result.
    const QStringList parts = NumberingRules::PreviewParts(rule, QDateTime(QDate(2026, 3, 5), QTime(13, 4)));
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts.join(QString()), expected);
    // The date part is empty exactly when the rule uses no date.
    QCOMPARE(parts.at(1).isEmpty(), !useDate);
}

void TestNumberingRules::counterIsComparedAndSet_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("drawMeanwhile");
    QTest::addColumn<int>("typedCounter"); // -1: left as shown
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("storedCounter");
    // Four rows per engine, all starting from a stored counter of 5. A typed 100 is saved. Leaving
    // the counter keeps 5. A draw meanwhile makes it 6, and it stays 6 when left. Typing 100 after
    // a draw is refused, and 6 stays.
    for (auto engine : TestDatabase::engines()) {
        const QString e = SqlDialect(engine).name() + ": ";
        QTest::newRow(qPrintable(e + "counter typed")) << int(engine) << false << 100 << true << 100;
        QTest::newRow(qPrintable(e + "other edit, counter left")) << int(engine) << false << -1 << true << 5;
        QTest::newRow(qPrintable(e + "drawn meanwhile, counter left"))
            << int(engine) << true << -1 << true << 6;
        QTest::newRow(qPrintable(e + "drawn meanwhile, counter typed"))
            << int(engine) << true << 100 << false << 6;
    }
}

// A number drawn while the dialog is open is never handed out again: the
// counter is written only when typed, and only over the value shown.
void TestNumberingRules::counterIsComparedAndSet() {
    QFETCH(int, engine);
    QFETCH(bool, drawMeanwhile);
    QFETCH(int, typedCounter);
    QFETCH(bool, saved);
    QFETCH(int, storedCounter);
    ParameterFixture f(engine);
    QVERIFY(f.ok());
    // Each case starts from a stored counter of 5, which the dialog must show.
    f.db().Exec("update APP_Numbering set Numbering_Cycle=0, LastNumber=5 where Numbering_ID=?", {kRule});
    auto open = std::make_unique<OpenRule>(f);
    TfrmNumbering_Set& form = open->form;
    QVERIFY(form.DoShow());
    QCOMPARE(form.LastNumberW->value(), 5);
    if (drawMeanwhile)
        QVERIFY(!drawElsewhere(f).isEmpty());
    // The description changes in every case, so it shows whether the row was written at all.
    form.Numbering_DescW->setText("改过的说明");
    if (typedCounter >= 0)
        form.LastNumberW->setValue(typedCounter);
    f.messages.answers.enqueue(true);
    QCOMPARE(form.btnSaveClick(), saved);
    QCOMPARE(f.count("select LastNumber from APP_Numbering where Numbering_ID=?", {kRule}), storedCounter);
    const QString desc =
        f.scalar("select Numbering_Desc from APP_Numbering where Numbering_ID=?", {kRule}).toString();
    // When the save is refused, the stored description keeps its original text.
    QCOMPARE(desc, saved ? QString("改过的说明") : QString("原料进货管理的单据编号"));
    if (!saved)
        QCOMPARE(f.messages.lastText(), NumberingRules::CounterChangedMessage());
}

// Saved without a date the rule keeps no date format and restarts only when
// it outgrows its width (8); it opens again as it was saved.
void TestNumberingRules::ruleWithoutDate() {
    QFETCH(int, engine);
    ParameterFixture f(engine);
    QVERIFY(f.ok());
    {
        OpenRule open(f);
        QVERIFY(open.form.DoShow());
        QVERIFY(open.form.cbUseDate->isChecked());
        open.form.cbUseDate->setChecked(false);
        QVERIFY(open.form.cbCycle->isEnabled());
        open.form.cbCycle->setChecked(true);
        f.messages.answers.enqueue(true);
        QVERIFY(open.form.btnSaveClick());
        // The first message shown during the save must contain "【YL".
        QVERIFY(f.messages.messages.first().text.contains("【YL"));
    }
    QCOMPARE(f.count("select Numbering_Cycle from APP_Numbering where Numbering_ID=?", {kRule}), 8);
    // coalesce counts a NULL and an empty date format alike.
    QCOMPARE(
        f.count(
            "select count(*) from APP_Numbering where Numbering_ID=? and coalesce(DateFormatString,'')=''",
            {kRule}),
        1);
    OpenRule again(f);
    QVERIFY(again.form.DoShow());
    QVERIFY(!again.form.cbUseDate->isChecked());
    QVERIFY(again.form.cbCycle->isChecked());
}

QTEST_MAIN(TestNumberingRules)
#include "tst_numberingrules.moc"
