/*
 * Exercises the search panel, the multi-condition dialog, the search settings dialog and the
 * statement builder. They run against a small SrchItem table held in a SQLite database and, where
 * available, a PostgreSQL one. Before each test, init rewrites Search.ini and OptionList.ini from
 * the constants below and erases the stored default switches, so every test sees the same field
 * list; CurDBAction points at SQLite unless a test calls useEngine. Panel tests fill combo boxes
 * and edits, then compare the SQL that PreSearch or the open callback receives, the ids of
 * matching rows, and the texts held by RecordingMessageService. Modal dialogs are driven by timers
 * that whenShown schedules before the call that opens them.
 */
#include "IniInfo.h"
#include "RecordingMessageService.h"
#include "SearchStatement.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include "VnForm.h"
#include "VnSearchPanel.h"
#include "frm_VnMSearch.h"
#include "frm_VnSearchSet.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <atomic>
#include <memory>

using IdList = QList<int>;

namespace {

// Search.ini for every test. '数据库定义' maps a key to its FROM source, and a field value is
// COLUMN$TYPE with the type matched regardless of case. '无列' has no '$' and so no column. '查询转换'
// makes '货品别名' take its fields from SrchAlias while its source stays SrchItem, and '坏表' points at
// a table that does not exist.
const QByteArray kSearchIni = R"(
[查询转换]
货品别名=SrchAlias
[数据库定义]
SrchItem=SrchItem
货品别名=SrchItem
坏表=NoSuchTable
[SrchItem]
名称=ItemName$string
数量=Qty$Number
日期=MakeDate$date
时间=MakeDate$DATETIME
无列=string
[SrchAlias]
数量=Qty$number
名称=ItemName$STRING
[坏表]
名称=ItemName$string
)";

// Suggestions for fields named '名称', which the panel and the multi-search dialog offer; both
// entries contain a quote.
const QByteArray kOptionList = R"(
[名称]
O'Brien=
张's 店=默认
)";

// One fixture row; a null QVariant inserts SQL NULL.
struct Row {
    int id;
    QVariant name, qty, made;
};

// Quotes, wildcards, comment marks, empty and null values, and dates on
// month, year and midnight boundaries.
const QList<Row> kRows = {
    {1, "O'Brien", 5, "2024-03-05 10:00:00"},
    {2, "张's 店", 9, "2024-03-01 00:00:00"},
    {3, "100%", 10.5, "2024-02-29 12:00:00"},
    {4, "100 boxes", 20, "2024-03-31 08:00:00"},
    {5, "a_b", -3, "2023-12-31 18:00:00"},
    {6, "axb", 0, "2024-01-01 00:00:00"},
    {7, "'", 15, "2024-03-06 00:00:00"},
    {8, "--", 7, "2024-02-01 09:00:00"},
    {9, "", QVariant(), QVariant()},
    {10, QVariant(), QVariant(), QVariant()},
    {11, "O'BRIEN & Co", 12, "2024-03-05 23:00:00"},
};

// Creates and fills SrchItem once per engine. On PostgreSQL MakeDate is timestamp(0); on SQLite it
// is text, and its 'yyyy-MM-dd hh:mm:ss' strings compare in time order as text.
void createFixture(TDBAction& db) {
    const bool pg = db.Dialect().engine() == SqlDialect::PostgreSQL;
    db.Exec(
        QString(
            "create table SrchItem(Item_Id integer, ItemName varchar(50), Qty numeric(18,2), MakeDate %1)")
            .arg(pg ? "timestamp(0)" : "text"));
    for (const Row& r : kRows)
        db.Exec("insert into SrchItem(Item_Id,ItemName,Qty,MakeDate) values(?,?,?,?)",
                {r.id, r.name, r.qty, r.made});
}

// Reads Item_Id from every row and sorts the list, so results compare without regard to the
// statement's order by, which sorts on the searched column.
IdList idsOf(TVnQuery& q) {
    IdList ids;
    for (q.First(); !q.Eof(); q.Next())
        ids << q.FieldByName("Item_Id").AsInteger();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The statements are written in the SQLite form; PostgreSQL casts the LIKE column to text.
QString forEngine(SqlDialect::Engine engine, QString sql) {
    if (engine == SqlDialect::PostgreSQL)
        sql.replace(QRegularExpression(R"(lower\((\w+)\)( like|=))"), R"(lower(cast(\1 as text))\2)");
    return sql;
}

// Runs `act` on the modal dialog of type D once it is shown.
template <typename D> void whenShown(std::function<void(D*)> act, int tries = 100) {
    // Checks every 10 ms, up to 100 more times (about a second), from the event loop of the
    // dialog's exec. The dialog exists only once the test has called the function that shows it.
    QTimer::singleShot(10, [act, tries] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            act(d);
            if (d->isVisible()) // a failed check must not leave the dialog open
                d->reject();
            return;
        }
        // When the tries run out it gives up silently; the callers' 'checked' flags or later
        // compares catch an act that never ran.
        if (tries > 0)
            whenShown<D>(act, tries - 1);
    });
}

// QVERIFY2 returns only from this helper, so a missing item records a failure while the caller
// goes on.
void choose(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void quickSearchGrammar_data();
    void quickSearchGrammar();
    void searchAllQuestion_data();
    void searchAllQuestion();
    void refusedValues_data();
    void refusedValues();
    void undefinedFieldIsNotSearched();
    void operatorListsAndEditors_data();
    void operatorListsAndEditors();
    void aliasSectionKeepsFromSource();
    void enterAndButtonRaiseOnSearch();
    void failedStatementIsAFailure();
    void datePresets_data();
    void datePresets();
    void multiConditionJoin_data();
    void multiConditionJoin();
    void multiSearchDialogPreparesRows();
    void multiSearchDialogStatement_data() { TestDatabase::addEngineRows(); }
    void multiSearchDialogStatement();
    void multiSearchDialogStaysOpenWithoutCondition();
    void advancedButtonOpensWithoutOnSearch();
    void settingsReorderAndCancel();
    void settingsSaveWritesOrderAndSwitch();
    void defaultTargetRunsOneQueryReadOnly_data();
    void defaultTargetRunsOneQueryReadOnly();
    void stackedSearchSourceIsRefused();
    void settingsSaveIsOneReplacement();
    void shippedDialogQueries_data() { TestDatabase::addEngineRows(); }
    void shippedDialogQueries();

private:
    // Points CurDBAction at that engine's database and returns it; initTestCase must have created
    // that engine.
    TDBAction* useEngine(int engine);

    TestHome m_home;
    RecordingMessageService m_messages;
    // Indexed by SqlDialect::Engine; an entry stays null for an engine that
    // TestDatabase::engines() does not list.
    std::unique_ptr<TestDatabase> m_dbs[2];
};

// One database per available engine, filled once. All tests share the rows, so several recount
// them afterwards to show nothing was deleted.
void TestSearch::initTestCase() {
    TestDatabase::notePostgresMissing();
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        m_dbs[e] = std::make_unique<TestDatabase>(e);
        QVERIFY(m_dbs[e]->ok());
        createFixture(m_dbs[e]->db());
    }
}

// Runs before each test function. Rewriting the ini files drops settings saved by earlier tests,
// and erasing '默认查询' resets the stored switches. Recorded messages and queued answers are cleared,
// and SQLite becomes the current connection when it exists.
void TestSearch::init() {
    m_home.writeFile("Config/Search.ini", kSearchIni);
    m_home.writeFile("Config/OptionList.ini", kOptionList);
    IniInfo::EraseSection(IniInfo::MainIni(), "默认查询");
    m_messages.clear();
    m_messages.answers.clear();
    CurDBAction = m_dbs[SqlDialect::SQLite] ? &m_dbs[SqlDialect::SQLite]->db() : nullptr;
}

// Releases both databases at the end; reset on an empty entry does nothing.
void TestSearch::cleanupTestCase() {
    for (auto& db : m_dbs)
        db.reset();
}

TDBAction* TestSearch::useEngine(int engine) {
    CurDBAction = &m_dbs[engine]->db();
    return CurDBAction;
}

// Rows cover each operator for text, number and date fields on every engine. The where text is
// written in SQLite form and adapted by forEngine.
void TestSearch::quickSearchGrammar_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value"); // dates: "start" or "start,end"
    QTest::addColumn<bool>("partial");
    QTest::addColumn<QString>("where"); // after "select * from SrchItem", before " order by COL"
    QTest::addColumn<IdList>("ids");

    struct Case {
        const char* name;
        QString field, op, value;
        bool partial;
        QString where;
        IdList ids;
    };
    // Panel statements carry two spaces before 'where'; a case without a condition uses an empty
    // where.
    const QString any = "  where ";
    // Text is lower-cased on both sides and quotes are doubled; in LIKE, '%' and '_' are escaped
    // with a backslash. 'null' in any case becomes a null test. Exact matching trims the value, so
    // ' o'brien ' finds row 1 but not 'O'BRIEN & Co'. NOT on the NULL name of row 10 is unknown,
    // so that row drops out of both not-equal cases. Equal and within end at 23:59:00 of the last
    // day. Greater and less-or-equal compare with midnight of the day, while greater-or-equal and
    // less use the bare day.
    const QList<Case> cases = {
        {"text partial 张",
         "名称",
         "等于",
         "张",
         true,
         any + R"(lower(ItemName) like lower('%张%') escape '\')",
         {2}},
        {"text partial ignores case",
         "名称",
         "等于",
         "o'brien",
         true,
         any + R"(lower(ItemName) like lower('%o''brien%') escape '\')",
         {1, 11}},
        {"text exact quote",
         "名称",
         "等于",
         "O'Brien",
         false,
         any + "lower(ItemName)=lower('O''Brien')",
         {1}},
        {"text exact ignores case",
         "名称",
         "等于",
         " o'brien ",
         false,
         any + "lower(ItemName)=lower('o''brien')",
         {1}},
        {"text 100% is literal",
         "名称",
         "等于",
         "100%",
         true,
         any + R"(lower(ItemName) like lower('%100\%%') escape '\')",
         {3}},
        {"text underscore is literal",
         "名称",
         "等于",
         "_",
         true,
         any + R"(lower(ItemName) like lower('%\_%') escape '\')",
         {5}},
        {"text lone quote partial",
         "名称",
         "等于",
         "'",
         true,
         any + R"(lower(ItemName) like lower('%''%') escape '\')",
         {1, 2, 7, 11}},
        {"text lone quote exact", "名称", "等于", "'", false, any + "lower(ItemName)=lower('''')", {7}},
        {"text comment mark",
         "名称",
         "等于",
         "--",
         true,
         any + R"(lower(ItemName) like lower('%--%') escape '\')",
         {8}},
        {"text injection stays a value",
         "名称",
         "等于",
         "x'; delete from SrchItem; --",
         false,
         any + "lower(ItemName)=lower('x''; delete from SrchItem; --')",
         {}},
        {"text null", "名称", "等于", "null", true, any + "(ItemName is null) or(ItemName='')", {9, 10}},
        {"text not null",
         "名称",
         "不等于",
         "NuLL",
         false,
         any + "ItemName is not null",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}},
        {"text not equal",
         "名称",
         "不等于",
         "O'Brien",
         false,
         any + "not (lower(ItemName)=lower('O''Brien'))",
         {2, 3, 4, 5, 6, 7, 8, 9, 11}},
        {"text not like",
         "名称",
         "不等于",
         "o'brien",
         true,
         any + R"(not (lower(ItemName) like lower('%o''brien%') escape '\'))",
         {2, 3, 4, 5, 6, 7, 8, 9}},
        {"text search-all exact is literal %",
         "名称",
         "等于",
         "%",
         false,
         any + "lower(ItemName)=lower('%')",
         {}},
        {"text search-all partial",
         "名称",
         "等于",
         "%",
         true,
         any + R"(lower(ItemName) like lower('%') escape '\')",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}},
        {"number equal", "数量", "等于", "5", false, any + "Qty=5", {1}},
        {"number equal decimal", "数量", "等于", " 10.50 ", true, any + "Qty=10.5", {3}},
        {"number range", "数量", "包含于", "5,9", false, any + "Qty between 5 and 9", {1, 2, 8}},
        {"number range one value", "数量", "包含于", "15", false, any + "Qty between 15 and 15", {7}},
        {"number not in range, wide comma",
         "数量",
         "不包含于",
         "5，9",
         false,
         any + "Qty not between 5 and 9",
         {3, 4, 5, 6, 7, 11}},
        {"number greater", "数量", "大于", "10", false, any + "Qty>10", {3, 4, 7, 11}},
        {"number greater equal negative",
         "数量",
         "大于等于",
         "-3",
         false,
         any + "Qty>=-3",
         {1, 2, 3, 4, 5, 6, 7, 8, 11}},
        {"number less", "数量", "小于", "0", false, any + "Qty<0", {5}},
        {"number less equal", "数量", "小于等于", "0", false, any + "Qty<=0", {5, 6}},
        {"number search-all gives no condition",
         "数量",
         "等于",
         "%",
         false,
         "",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"date equal",
         "日期",
         "等于",
         "2024-03-05",
         false,
         any + "MakeDate between '2024-03-05' and '2024-03-05 23:59:00'",
         {1, 11}},
        {"date within",
         "日期",
         "包含于",
         "2024-03-01,2024-03-05",
         false,
         any + "MakeDate between '2024-03-01' and '2024-03-05 23:59:00'",
         {1, 2, 11}},
        {"date not within",
         "时间",
         "不包含于",
         "2024-03-01,2024-03-05",
         false,
         any + "MakeDate not between '2024-03-01' and '2024-03-05 23:59:00'",
         {3, 4, 5, 6, 7, 8}},
        {"date greater",
         "时间",
         "大于",
         "2024-03-05",
         false,
         any + "MakeDate>'2024-03-05 00:00:00'",
         {1, 4, 7, 11}},
        {"date greater than a midnight row",
         "日期",
         "大于",
         "2024-01-01",
         false,
         any + "MakeDate>'2024-01-01 00:00:00'",
         {1, 2, 3, 4, 7, 8, 11}},
        {"date greater equal",
         "日期",
         "大于等于",
         "2024-03-06",
         false,
         any + "MakeDate>='2024-03-06'",
         {4, 7}},
        {"date less", "日期", "小于", "2024-01-01", false, any + "MakeDate<'2024-01-01'", {5}},
        {"date less equal keeps a midnight row",
         "日期",
         "小于等于",
         "2024-01-01",
         false,
         any + "MakeDate<='2024-01-01 00:00:00'",
         {5, 6}},
    };
    // Every case runs once per available engine, and the engine's name leads the row name.
    for (int engine : TestDatabase::engines())
        for (const Case& c : cases)
            QTest::addRow("%s: %s", qPrintable(SqlDialect(SqlDialect::Engine(engine)).name()), c.name)
                << engine << c.field << c.op << c.value << c.partial << c.where << c.ids;
}

void TestSearch::quickSearchGrammar() {
    QFETCH(int, engine);
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(bool, partial);
    QFETCH(QString, where);
    QFETCH(IdList, ids);
    TDBAction* db = useEngine(engine);

    TVnSearchPanel panel;
    TVnQuery result;
    panel.TableName = "SrchItem";
    panel.SearchResult = &result;
    panel.Init();
    choose(panel.CBFieldName, field);
    choose(panel.CBExpresstion, op);
    panel.Mistiness->setChecked(partial);
    // The field definition is read again to get the column for the order by and to learn whether
    // the field uses the date editors.
    const TSearchField f = TSearchDefinition("SrchItem").Field(field);
    // Date fields hide the value box. The value is 'start' or 'start,end'; without an end, DateEnd
    // is not set.
    if (f.IsDate()) {
        QVERIFY(panel.SearchParam->isHidden());
        panel.DateStart->setDate(QDate::fromString(value.section(',', 0, 0), "yyyy-MM-dd"));
        if (value.contains(','))
            panel.DateEnd->setDate(QDate::fromString(value.section(',', 1), "yyyy-MM-dd"));
    } else {
        panel.SearchParam->setEditText(value);
    }
    QSignalSpy searched(&panel, &TVnSearchPanel::OnSearch);

    // PreSearch only builds the text; the click then runs it into result and must raise OnSearch
    // once.
    const QString statement = panel.PreSearch();
    QCOMPARE(statement, forEngine(SqlDialect::Engine(engine),
                                  "select * from SrchItem" + where + " order by " + f.column));
    panel.SearchButtonClick();
    QCOMPARE(searched.count(), 1);
    QCOMPARE(idsOf(result), ids);
    // A valid search shows no message.
    QVERIFY(m_messages.messages.isEmpty());
    // Values that look like SQL must not have changed the table.
    QCOMPARE(db->ScalarQuery("select count(*) from SrchItem").AsInteger(), int(kRows.size()));
}

// A blank value makes the panel ask whether to search everything. Declining opens nothing.
// Accepting puts '%' in the box; for a number field this drops the condition instead of writing
// 'Qty=%'.
void TestSearch::searchAllQuestion_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("statement"); // empty: declined, nothing opened
    QTest::newRow("declined") << "名称" << false << QString();
    QTest::newRow("text, partial")
        << "名称" << true
        << R"(select * from SrchItem  where lower(ItemName) like lower('%') escape '\' order by ItemName)";
    QTest::newRow("number: every row, no broken COL=%")
        << "数量" << true << "select * from SrchItem order by Qty";
}

void TestSearch::searchAllQuestion() {
    QFETCH(QString, field);
    QFETCH(bool, yes);
    QFETCH(QString, statement);
    TVnSearchPanel panel;
    QStringList opened;
    // A callback in place of the query target records each statement; returning true reports
    // success.
    panel.SetOpenStatement([&](const QString& sql) {
        opened << sql;
        return true;
    });
    panel.TableName = "SrchItem";
    panel.Init();
    choose(panel.CBFieldName, field);
    panel.SearchParam->setEditText("   ");
    // The recording service answers the next question with this value.
    m_messages.answers.enqueue(yes);
    panel.SearchButtonClick();

    QCOMPARE(m_messages.messages.size(), 1);
    QVERIFY(m_messages.messages[0].question);
    QCOMPARE(m_messages.messages[0].caption, QString("检索"));
    QCOMPARE(m_messages.messages[0].text,
             QString("您还没有输入检索条件。输入“%”表示检索所有资料！您是否确定查询所有资料？"));
    QCOMPARE(opened, statement.isEmpty() ? QStringList() : QStringList{statement});
    // Accepting replaces the blanks with '%'; declining leaves them as typed.
    QCOMPARE(panel.SearchParam->currentText(), yes ? QString("%") : QString("   "));
}

// Number values the panel rejects before any SQL is built: two numbers with an operator that takes
// one, a word, an expression, and a range whose high bound is bad or missing. For '5,x' the
// message names only 'x', while '5,' is named whole.
void TestSearch::refusedValues_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString single =
        "“%1”只能输入一个数字。要查询一个范围，请选择“包含于”或“不包含于”，并用逗号分开两个数字，如 5,9。";
    QTest::newRow("5,9 with equal") << "等于"
                                    << "5,9" << single.arg("等于");
    QTest::newRow("5,9 with greater") << "大于"
                                      << "5,9" << single.arg("大于");
    QTest::newRow("word") << "等于"
                          << "abc"
                          << "“abc”不是有效的数字，请重新输入！";
    QTest::newRow("injection") << "等于"
                               << "1 or 1=1"
                               << "“1 or 1=1”不是有效的数字，请重新输入！";
    QTest::newRow("bad high bound") << "包含于"
                                    << "5,x"
                                    << "“x”不是有效的数字，请重新输入！";
    QTest::newRow("missing high bound") << "不包含于"
                                        << "5,"
                                        << "“5,”不是有效的数字，请重新输入！";
}

void TestSearch::refusedValues() {
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, message);
    TVnSearchPanel panel;
    int opened = 0;
    // Counts the calls; the lambda returns true on every call.
    panel.SetOpenStatement([&](const QString&) { return ++opened > 0; });
    panel.TableName = "SrchItem";
    panel.Init();
    choose(panel.CBFieldName, "数量");
    choose(panel.CBExpresstion, op);
    panel.SearchParam->setEditText(value);
    QSignalSpy searched(&panel, &TVnSearchPanel::OnSearch);
    panel.SearchButtonClick();
    // A refused value reaches neither the callback nor OnSearch.
    QCOMPARE(opened, 0);
    QCOMPARE(searched.count(), 0);
    QCOMPARE(m_messages.lastText(), message);
    QCOMPARE(m_messages.lastCaption(), QString("查询"));
}

void TestSearch::undefinedFieldIsNotSearched() {
    TVnSearchPanel panel;
    int opened = 0;
    panel.SetOpenStatement([&](const QString&) { return ++opened > 0; });
    panel.TableName = "SrchItem";
    panel.Init();
    // A value without "$" has no column: string operators, but no statement.
    choose(panel.CBFieldName, "无列");
    QCOMPARE(panel.CBExpresstion->count(), 2);
    panel.SearchParam->setEditText("x");
    QVERIFY(panel.PreSearch().isEmpty());
    QCOMPARE(m_messages.lastText(), QString("查询项“无列”没有定义，请检查查询设置！"));
    // A field removed from the file after Init is not searched either.
    choose(panel.CBFieldName, "名称");
    // The search reads the definition again, so once the key is deleted the chosen field counts as
    // undefined.
    IniInfo::DeleteKey(IniInfo::SearchIni(), "SrchItem", "名称");
    panel.SearchParam->setEditText("x");
    panel.SearchButtonClick();
    QCOMPARE(opened, 0);
    QCOMPARE(m_messages.lastText(), QString("查询项“名称”没有定义，请检查查询设置！"));
    // In the multi-condition search such a row is skipped.
    TSearchStatement b;
    TSearchCondition missing{TSearchDefinition("SrchItem").Field("名称"), "等于", "x", false};
    TSearchCondition number{TSearchDefinition("SrchItem").Field("数量"), "等于", "5", false};
    // The first join is empty and the undefined row is dropped, so the number condition stands
    // alone with no leading 'and'.
    QCOMPARE(b.MultiSearch("SrchItem", {missing, number}, {"", "同时"}).text,
             QString("select * from SrchItem where Qty=5"));
}

// Text fields offer equal and not-equal, plus the option entries named after the field; numbers
// and dates offer the seven ordered operators. A date field defaults to '包含于' and shows start,
// label and end, while '大于' shows only the start.
void TestSearch::operatorListsAndEditors_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op"); // chosen after the field; empty keeps the default
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("editors"); // visible of: V(alue) S(tart) L(abel) E(nd)
    QTest::addColumn<QStringList>("suggestions");
    const QStringList text{"等于", "不等于"};
    const QStringList ordered{"等于", "包含于", "不包含于", "大于", "大于等于", "小于", "小于等于"};
    QTest::newRow("text") << "名称"
                          << "" << text << "等于"
                          << "V" << QStringList{"O'Brien", "张's 店"};
    QTest::newRow("number") << "数量"
                            << "" << ordered << "等于"
                            << "V" << QStringList();
    QTest::newRow("date default range") << "日期"
                                        << "" << ordered << "包含于"
                                        << "SLE" << QStringList();
    QTest::newRow("date single day") << "日期"
                                     << "大于" << ordered << "大于"
                                     << "S" << QStringList();
    QTest::newRow("datetime not within") << "时间"
                                         << "不包含于" << ordered << "不包含于"
                                         << "SLE" << QStringList();
}

void TestSearch::operatorListsAndEditors() {
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QStringList, ops);
    QFETCH(QString, selected);
    QFETCH(QString, editors);
    QFETCH(QStringList, suggestions);
    TVnSearchPanel panel;
    panel.TableName = "SrchItem";
    panel.Init();
    // Init selects the first field of the section.
    QCOMPARE(panel.CBFieldName->currentText(), QString("名称"));
    // Passing through the untyped field with a stale value shows that choosing a field clears the
    // value box, which the last compare checks.
    choose(panel.CBFieldName, "无列");
    panel.SearchParam->setEditText("stale");
    choose(panel.CBFieldName, field);
    if (!op.isEmpty())
        choose(panel.CBExpresstion, op);
    QStringList listed;
    for (int i = 0; i < panel.CBExpresstion->count(); ++i)
        listed << panel.CBExpresstion->itemText(i);
    QCOMPARE(listed, ops);
    QCOMPARE(panel.CBExpresstion->currentText(), selected);
    QString shown;
    if (!panel.SearchParam->isHidden())
        shown += 'V';
    if (!panel.DateStart->isHidden())
        shown += 'S';
    if (!panel.DateLabel->isHidden())
        shown += 'L';
    if (!panel.DateEnd->isHidden())
        shown += 'E';
    QCOMPARE(shown, editors);
    QStringList offered;
    for (int i = 0; i < panel.SearchParam->count(); ++i)
        offered << panel.SearchParam->itemText(i);
    QCOMPARE(offered, suggestions);
    QCOMPARE(panel.SearchParam->currentText(), QString()); // suggestions are offered, not chosen
}

void TestSearch::aliasSectionKeepsFromSource() {
    TVnSearchPanel panel;
    QStringList opened;
    panel.SetOpenStatement([&](const QString& sql) {
        opened << sql;
        return true;
    });
    // The fields come from SrchAlias in its own order, so '数量' comes first. The statement still
    // selects from SrchItem, the source of '货品别名' under '数据库定义', and '7' gives Qty=7.
    panel.TableName = "货品别名";
    panel.Init();
    QCOMPARE(panel.sTbTmp, QString("SrchAlias"));
    QCOMPARE(panel.CBFieldName->count(), 2);
    QCOMPARE(panel.CBFieldName->itemText(0), QString("数量"));
    panel.SearchParam->setEditText("7");
    panel.SearchButtonClick();
    QCOMPARE(opened, QStringList{"select * from SrchItem  where Qty=7 order by Qty"});
}

void TestSearch::enterAndButtonRaiseOnSearch() {
    TVnSearchPanel panel;
    QStringList opened;
    panel.SetOpenStatement([&](const QString& sql) {
        opened << sql;
        return true;
    });
    panel.TableName = "SrchItem";
    panel.Init();
    QSignalSpy searched(&panel, &TVnSearchPanel::OnSearch);
    panel.SearchParam->setEditText("张");
    // Return in the line edit and a click on the button both search, and each signal carries the
    // panel itself.
    QTest::keyClick(panel.SearchParam->lineEdit(), Qt::Key_Return);
    QTest::mouseClick(panel.SearchButton, Qt::LeftButton);
    QCOMPARE(searched.count(), 2);
    QCOMPARE(searched[0][0].value<TVnSearchPanel*>(), &panel);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[0], opened[1]);
    QCOMPARE(panel.SearchParam->count(), 2); // Enter does not add the text to the suggestions

    // On a form with Enter navigation, Enter in the value box still searches.
    TVnForm form;
    // The line edit below gives Enter navigation a field to move to.
    auto* onForm = new TVnSearchPanel(&form);
    auto* next = new QLineEdit(&form);
    next->move(0, 40);
    onForm->SetOpenStatement([&](const QString& sql) {
        opened << sql;
        return true;
    });
    onForm->TableName = "SrchItem";
    onForm->Init();
    form.show();
    // The form must be the active window for the key events to reach the focused editor.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    onForm->SearchParam->setFocus();
    onForm->SearchParam->setEditText("--");
    QSignalSpy formSearched(onForm, &TVnSearchPanel::OnSearch);
    QWidget* focused = QApplication::focusWidget(); // where the keys really go
    QVERIFY(focused == onForm->SearchParam || focused == onForm->SearchParam->lineEdit());
    QTest::keyClick(focused, Qt::Key_Return);
    QCOMPARE(formSearched.count(), 1);
    QCOMPARE(opened.size(), 3);
    // Other keys still reach the editor.
    QTest::keyClick(focused, Qt::Key_A);
    QCOMPARE(onForm->SearchParam->currentText(), QString("--a"));
}

void TestSearch::failedStatementIsAFailure() {
    // The bad-table search runs on the current connection, so one must be set.
    QVERIFY(CurDBAction);
    TVnSearchPanel panel;
    QSignalSpy searched(&panel, &TVnSearchPanel::OnSearch);
    panel.TableName = "坏表";
    panel.Init();
    panel.SearchParam->setEditText("x");

    // No target: a message instead of an exception escaping the event loop.
    panel.SearchButtonClick();
    QCOMPARE(m_messages.lastText(), QString("没有指定要返回的数据集。请先指定SearchResult属性。"));

    // A statement the database refuses is reported by the service and is a failure.
    TVnQuery result;
    // The target starts with one row, so the failed search can be seen to empty it.
    result.SetData({"X"}, {{1}});
    panel.SearchResult = &result;
    m_messages.clear();
    panel.SearchButtonClick();
    QCOMPARE(searched.count(), 0);
    QCOMPARE(m_messages.lastCaption(), QString("SQL语句错误"));
    QVERIFY(result.IsEmpty());
    // ExecuteSearch also returns false for the refused statement.
    QVERIFY(!panel.ExecuteSearch("select * from NoSuchTable"));

    // A target that throws gives "查询条件错误!".
    panel.SetOpenStatement([](const QString& sql) -> bool { throw TDbError("broken", sql); });
    m_messages.clear();
    QVERIFY(!panel.ExecuteSearch("select 1"));
    QCOMPARE(m_messages.lastText(), QString("查询条件错误!"));
    QCOMPARE(m_messages.lastCaption(), QString("查询"));
    QCOMPARE(m_messages.messages.last().icon, MsgIcon::Information);

    // A callback that reports failure without throwing also keeps OnSearch from being raised.
    panel.SetOpenStatement([](const QString&) { return false; });
    panel.SearchButtonClick();
    QCOMPARE(searched.count(), 0);
}

// Each row fixes 'now' at 15:30 and gives the preset's first and last day. Yesterday crosses a
// leap day and a year end, this month ends on its real last day, and last month is reached from
// January and from a 31st into months of 29 and 30 days.
void TestSearch::datePresets_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    const auto at = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(15, 30)); };
    const int today = int(TDatePreset::Today), yesterday = int(TDatePreset::Yesterday);
    const int month = int(TDatePreset::CurMonth), last = int(TDatePreset::LastMonth);
    QTest::newRow("today") << at(2024, 3, 5) << today << QDate(2024, 3, 5) << QDate(2024, 3, 5);
    QTest::newRow("yesterday over a leap day")
        << at(2024, 3, 1) << yesterday << QDate(2024, 2, 29) << QDate(2024, 2, 29);
    QTest::newRow("yesterday over the year end")
        << at(2024, 1, 1) << yesterday << QDate(2023, 12, 31) << QDate(2023, 12, 31);
    QTest::newRow("this month, leap February")
        << at(2024, 2, 10) << month << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("this month, plain February")
        << at(2023, 2, 28) << month << QDate(2023, 2, 1) << QDate(2023, 2, 28);
    QTest::newRow("this month on its last day")
        << at(2023, 12, 31) << month << QDate(2023, 12, 1) << QDate(2023, 12, 31);
    QTest::newRow("last month in January")
        << at(2024, 1, 15) << last << QDate(2023, 12, 1) << QDate(2023, 12, 31);
    QTest::newRow("last month from a month end")
        << at(2024, 3, 31) << last << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("last month of 30 days")
        << at(2024, 5, 31) << last << QDate(2024, 4, 1) << QDate(2024, 4, 30);
}

void TestSearch::datePresets() {
    QFETCH(QDateTime, now);
    QFETCH(int, preset);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    TVnSearchPanel panel;
    // Both editors start far from every expected day, so a preset that left one unchanged would
    // fail the compare.
    panel.DateStart->setDate(QDate(2000, 1, 1));
    panel.DateEnd->setDate(QDate(2000, 1, 1));
    panel.ApplyDatePreset(TDatePreset(preset), now);
    QCOMPARE(panel.DateStart->date(), start);
    QCOMPARE(panel.DateEnd->date(), end);
    // SearchDatePreset gives the range itself: for Today the start keeps the time of now, for the
    // others it starts at midnight.
    const auto range = SearchDatePreset(TDatePreset(preset), now);
    QCOMPARE(range.first.time(), preset == int(TDatePreset::Today) ? now.time() : QTime(0, 0));
    // The menu offers the four presets in this order.
    QStringList items;
    for (QAction* a : panel.DateSetMenu->actions())
        items << a->text();
    QCOMPARE(items, (QStringList{"今日", "昨日", "本月", "上月"}));
}

// The where text follows 'select * from SrchItem where ', and its spacing is exact, including a
// trailing and a doubled space. The first join is not written. A blank first value leaves neither
// a condition nor a join, and null rows become parenthesised null tests.
void TestSearch::multiConditionJoin_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("joins");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<QString>("where");
    QTest::addColumn<IdList>("ids");
    for (int engine : TestDatabase::engines()) {
        const QString e = SqlDialect(SqlDialect::Engine(engine)).name();
        QTest::addRow("%s: two texts with 或者", qPrintable(e))
            << engine << QStringList{"名称", "名称"} << QStringList{"等于", "等于"} << QStringList{"张", "--"}
            << QStringList{"", "或者"} << true
            << R"(lower(ItemName) like lower('%张%') escape '\' or lower(ItemName) like lower('%--%') escape '\')"
            << IdList{2, 8};
        QTest::addRow("%s: text and number with 同时", qPrintable(e))
            << engine << QStringList{"名称", "数量"} << QStringList{"等于", "包含于"}
            << QStringList{"o'brien", "5,9"} << QStringList{"", "同时"} << true
            << R"(lower(ItemName) like lower('%o''brien%') escape '\' and Qty between 5 and 9)" << IdList{1};
        QTest::addRow("%s: empty first row, no leading join", qPrintable(e))
            << engine << QStringList{"名称", "数量", "名称"} << QStringList{"等于", "大于", "不等于"}
            << QStringList{" ", "10", "null"} << QStringList{"", "或者", "同时"} << false
            << "Qty>10 and (ItemName is not null) " << IdList{3, 4, 7, 11};
        QTest::addRow("%s: null row and date range", qPrintable(e))
            << engine << QStringList{"名称", "日期"} << QStringList{"等于", "包含于"}
            << QStringList{"NULL", TSearchStatement::DateRangeValue(QDate(2024, 3, 1), QDate(2024, 3, 5))}
            << QStringList{"", "或者"} << false
            << "(ItemName is null or ItemName='')  or MakeDate between '2024-03-01' and '2024-03-05 23:59:00'"
            << IdList{1, 2, 9, 10, 11};
        QTest::addRow("%s: exact text ignores case", qPrintable(e))
            << engine << QStringList{"名称"} << QStringList{"等于"} << QStringList{"O'BRIEN"}
            << QStringList{""} << false << "lower(ItemName)=lower('O''BRIEN')" << IdList{1};
    }
}

// The builder behind "多重查询"; the dialog is driven below.
void TestSearch::multiConditionJoin() {
    QFETCH(int, engine);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, ops);
    QFETCH(QStringList, values);
    QFETCH(QStringList, joins);
    QFETCH(bool, partial);
    QFETCH(QString, where);
    QFETCH(IdList, ids);
    TDBAction* db = useEngine(engine);
    const TSearchDefinition def("SrchItem");
    QList<TSearchCondition> rows;
    for (int i = 0; i < fields.size(); ++i)
        rows << TSearchCondition{def.Field(fields[i]), ops[i], values[i], partial};
    // MultiSearch takes the definition's FROM, one condition per row and one join per row, writing
    // no join for the first.
    const TSearchText s = TSearchStatement(db->Dialect()).MultiSearch(def.From(), rows, joins);
    // None of these rows holds a rejected value, so nothing is refused.
    QVERIFY(!s.Refused());
    QCOMPARE(s.text, forEngine(SqlDialect::Engine(engine), "select * from SrchItem where " + where));
    TVnQuery q;
    QVERIFY(db->SelectTable(s.text, &q));
    QCOMPARE(idsOf(q), ids);
}

// The dialog opens with field n in row n, in section order. Row 1 has no join box and the others
// default to '同时'. Date rows show the date panel instead of the value box, and the range editors
// stay disabled, on today's date, until the row's box is ticked.
void TestSearch::multiSearchDialogPreparesRows() {
    bool checked = false;
    whenShown<TfrmVnMSearch>([&](TfrmVnMSearch* d) {
        QCOMPARE(d->windowTitle(), QString("多重查询"));
        QCOMPARE(d->lbTips->text(), QString("SrchItem"));
        QCOMPARE(d->JSK->currentText(), QString("SrchItem"));
        QVERIFY(d->cbMh->isChecked());
        const QStringList fields{"名称", "数量", "日期", "时间", "无列"};
        for (int n = 1; n <= TfrmVnMSearch::RowCount; ++n) {
            const auto& r = d->Row(n);
            QCOMPARE(r.cdition->count(), 5);
            QCOMPARE(r.cdition->currentText(), fields[n - 1]);
            QCOMPARE(r.EXp->currentIndex(), 0);
            QCOMPARE(r.andor == nullptr, n == 1);
            if (r.andor)
                QCOMPARE(r.andor->currentText(), QString("同时"));
            const bool date = n == 3 || n == 4;
            QCOMPARE(r.pnD->isHidden(), !date);
            QCOMPARE(r.input->isHidden(), date);
            QVERIFY(!r.dtpB->isEnabled());
            QCOMPARE(r.dtpB->date(), QDate::currentDate());
        }
        QCOMPARE(d->Row(1).input->count(), 2); // the option list named like the field
        QCOMPARE(d->Row(2).EXp->count(), 7);
        d->Row(3).cb->setChecked(true);
        QVERIFY(d->Row(3).dtpB->isEnabled() && d->Row(3).dtpE->isEnabled());
        // Changing a row's field prepares it again.
        choose(d->Row(3).cdition, "名称");
        QVERIFY(d->Row(3).pnD->isHidden());
        QCOMPARE(d->Row(3).EXp->count(), 2);
        checked = true;
        // Cancelling makes MSearch return an empty string.
        d->BitBtn2->click();
    });
    QCOMPARE(MSearch("SrchItem"), QString());
    QVERIFY(checked);

    // An alias gives the fields; rows beyond the list show the first field.
    checked = false;
    whenShown<TfrmVnMSearch>([&](TfrmVnMSearch* d) {
        QCOMPARE(d->JSK->currentText(), QString("SrchAlias"));
        QCOMPARE(d->Row(2).cdition->currentText(), QString("名称"));
        QCOMPARE(d->Row(3).cdition->currentText(), QString("数量"));
        QCOMPARE(d->Row(5).cdition->currentText(), QString("数量"));
        checked = true;
        d->reject();
    });
    QCOMPARE(MSearch("货品别名"), QString());
    QVERIFY(checked);
}

// Row 1 holds partial text, since the partial box starts ticked. Row 2 holds a number range and
// row 3 a ticked date range joined by '或者'. Row 4 is a date with '大于' but no ticked range, and row
// 5 is the untyped field, so only the first three reach the statement.
void TestSearch::multiSearchDialogStatement() {
    QFETCH(int, engine);
    TDBAction* db = useEngine(engine);
    whenShown<TfrmVnMSearch>([](TfrmVnMSearch* d) {
        d->Row(1).input->setEditText("o'brien");
        choose(d->Row(2).EXp, "包含于");
        d->Row(2).input->setEditText("5,9");
        choose(d->Row(3).andor, "或者");
        d->Row(3).cb->setChecked(true);
        d->Row(3).dtpB->setDate(QDate(2024, 3, 1));
        d->Row(3).dtpE->setDate(QDate(2024, 3, 5));
        choose(d->Row(4).EXp, "大于");     // a date row without a range gives nothing
        d->Row(5).input->setEditText("x"); // an undefined field is skipped
        // Searching writes row 3's range back as its value, from midnight to 23:59:00, and clears
        // row 4.
        d->SpeedButton1->click();
        QCOMPARE(d->Row(3).EXp->currentText(), QString("包含于"));
        QCOMPARE(d->Row(3).input->currentText(), QString("2024-03-01 00:00:00,2024-03-05 23:59:00"));
        QCOMPARE(d->Row(4).input->currentText(), QString());
    });
    const QString sql = MSearch("SrchItem");
    QCOMPARE(sql, forEngine(
                      SqlDialect::Engine(engine),
                      R"(select * from SrchItem where lower(ItemName) like lower('%o''brien%') escape '\')"
                      " and Qty between 5 and 9 or MakeDate between '2024-03-01' and '2024-03-05 23:59:00'"));
    TVnQuery q;
    QVERIFY(db->SelectTable(sql, &q));
    // Rows 1, 2 and 11 fall in the date range, and row 1 also meets the name and quantity pair;
    // 'and' binds before 'or'.
    QCOMPARE(idsOf(q), (IdList{1, 2, 11}));
    QVERIFY(m_messages.messages.isEmpty());
}

// A date typed without ticking the range is discarded, so the first search has no condition and
// leaves the dialog open. Each refused number that follows also leaves it open with its own
// message. The message texts must match exactly, leading and trailing spaces included.
void TestSearch::multiSearchDialogStaysOpenWithoutCondition() {
    QStringList seen;
    whenShown<TfrmVnMSearch>([&](TfrmVnMSearch* d) {
        d->Row(3).input->setEditText("2024-03-05"); // cleared: the range is not ticked
        d->SpeedButton1->click();
        seen << (d->isVisible() ? "open" : "closed") << m_messages.lastText() << m_messages.lastCaption();
        d->Row(2).input->setEditText("5,9"); // "等于" takes one number
        d->SpeedButton1->click();
        seen << (d->isVisible() ? "open" : "closed") << m_messages.lastText();
        d->Row(2).input->setEditText("abc");
        choose(d->Row(2).EXp, "大于");
        d->SpeedButton1->click();
        seen << (d->isVisible() ? "open" : "closed") << m_messages.lastText();
        d->BitBtn2->click();
    });
    QCOMPARE(MSearch("SrchItem"), QString());
    QCOMPARE(seen, (QStringList{"open", "  您还没有输入查询条件! ", "查询", "open",
                                "“等于”只能输入一个数字。要查询一个范围，请选择“包含于”或“不包含于”，并用逗号"
                                "分开两个数字，如 5,9。",
                                "open", "“abc”不是有效的数字，请重新输入！"}));
    // The no-condition message is shown as information.
    QCOMPARE(m_messages.messages[0].icon, MsgIcon::Information);
}

// A search from the dialog opened by the panel's advanced button goes straight to the open
// callback without raising OnSearch. A cancelled dialog opens nothing.
void TestSearch::advancedButtonOpensWithoutOnSearch() {
    TVnSearchPanel panel;
    QStringList opened;
    panel.SetOpenStatement([&](const QString& sql) {
        opened << sql;
        return true;
    });
    panel.TableName = "SrchItem";
    panel.Init();
    QSignalSpy searched(&panel, &TVnSearchPanel::OnSearch);
    whenShown<TfrmVnMSearch>([](TfrmVnMSearch* d) {
        d->Row(2).input->setEditText("7");
        d->SpeedButton1->click();
    });
    panel.FSearchMBtn->click();
    QCOMPARE(opened, QStringList{"select * from SrchItem where Qty=7"});
    QCOMPARE(searched.count(), 0);
    // Cancelled: nothing is opened.
    whenShown<TfrmVnMSearch>([](TfrmVnMSearch* d) { d->BitBtn2->click(); });
    panel.FSearchMBtn->click();
    QCOMPARE(opened.size(), 1);
}

void TestSearch::settingsReorderAndCancel() {
    TVnSearchPanel panel;
    panel.TableName = "SrchItem";
    panel.Init();
    const QStringList before = IniInfo::ReadSection(IniInfo::SearchIni(), "SrchItem");
    // The order starts as 名称, 数量, 日期, 时间, 无列. Moving 日期 to the top gives 日期, 名称, 数量, 时间, 无列.
    // Moving 名称 to the bottom and then up one gives 日期, 数量, 时间, 名称, 无列, because the selection
    // follows the moved item.
    whenShown<TfrmVnSearchSet>([](TfrmVnSearchSet* d) {
        QCOMPARE(d->windowTitle(), QString("查询设置"));
        QCOMPARE(d->lbItem->count(), 5);
        // The switch starts unticked because init erased '默认查询'.
        QVERIFY(!d->cbMh->isChecked());
        d->lbItem->setCurrentRow(2); // 日期
        d->btnTop->click();
        d->lbItem->setCurrentRow(1); // 名称
        d->btnBottom->click();
        d->btnUp->click();
        d->lbItem->setCurrentRow(0);
        d->btnUp->click(); // already first: nothing moves
        d->btnCancel->click();
    });
    // Even after '取消' the panel lists fields in the new order.
    panel.FieldSetClick();
    const QStringList shown{"日期", "数量", "时间", "名称", "无列"};
    QStringList listed;
    for (int i = 0; i < panel.CBFieldName->count(); ++i)
        listed << panel.CBFieldName->itemText(i);
    QCOMPARE(listed, shown);
    // The panel follows its new first field (a date field).
    QCOMPARE(panel.CBFieldName->currentText(), QString("日期"));
    QCOMPARE(panel.CBExpresstion->currentText(), QString("包含于"));
    QVERIFY(!panel.DateStart->isHidden());
    // "取消" writes nothing.
    QCOMPARE(IniInfo::ReadSection(IniInfo::SearchIni(), "SrchItem"), before);
    QCOMPARE(IniInfo::ReadString(IniInfo::MainIni(), "默认查询", "SrchItem", "absent"), QString("absent"));
}

void TestSearch::settingsSaveWritesOrderAndSwitch() {
    TVnSearchPanel panel;
    panel.TableName = "货品别名"; // the alias section is the one edited
    panel.Init();
    // Moving the first of SrchAlias's two fields down swaps them, and a second move does nothing.
    // Saving writes both keys back with their values unchanged and sets '默认查询' to Y for SrchAlias.
    // SrchItem's five keys stay as they were.
    whenShown<TfrmVnSearchSet>([](TfrmVnSearchSet* d) {
        QCOMPARE(d->sItemTmp, QString("SrchAlias"));
        d->lbItem->setCurrentRow(0);
        d->btnDown->click();
        d->btnDown->click(); // already last
        d->cbMh->setChecked(true);
        d->btnSave->click();
    });
    panel.FieldSetClick();
    const auto values = IniInfo::ReadSectionValues(IniInfo::SearchIni(), "SrchAlias");
    QCOMPARE(values.size(), 2);
    QCOMPARE(values[0], (QPair<QString, QString>{"名称", "ItemName$STRING"}));
    QCOMPARE(values[1], (QPair<QString, QString>{"数量", "Qty$number"}));
    QCOMPARE(IniInfo::ReadString(IniInfo::MainIni(), "默认查询", "SrchAlias"), QString("Y"));
    QCOMPARE(IniInfo::ReadSection(IniInfo::SearchIni(), "SrchItem").size(), 5);
    QCOMPARE(panel.CBFieldName->itemText(0), QString("名称"));

    // Shown again, the dialog reads the stored switch; unticked it writes "N".
    whenShown<TfrmVnSearchSet>([](TfrmVnSearchSet* d) {
        QVERIFY(d->cbMh->isChecked());
        QCOMPARE(d->lbItem->item(0)->text(), QString("名称"));
        d->lbItem->setCurrentRow(1);
        d->btnTop->click();
        d->cbMh->setChecked(false);
        d->btnSave->click();
    });
    panel.FieldSetClick();
    // The second save put '数量' back on top and stored N.
    QCOMPARE(IniInfo::ReadSection(IniInfo::SearchIni(), "SrchAlias"), (QStringList{"数量", "名称"}));
    QCOMPARE(IniInfo::ReadString(IniInfo::MainIni(), "默认查询", "SrchAlias"), QString("N"));
}

// Statements given straight to ExecuteSearch with the panel's own result as target, where only a
// single plain SELECT runs. Two statements, a DELETE, and on PostgreSQL a WITH that deletes are
// refused with a message, and the row count stays the same.
void TestSearch::defaultTargetRunsOneQueryReadOnly_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("runs");
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        const QString n = SqlDialect(e).name() + " ";
        QTest::newRow(qPrintable(n + "one query"))
            << int(e) << "select * from SrchItem where Item_Id = 1" << true;
        QTest::newRow(qPrintable(n + "stacked"))
            << int(e) << "select * from SrchItem where Item_Id = 1; delete from SrchItem" << false;
        QTest::newRow(qPrintable(n + "not a query"))
            << int(e) << "delete from SrchItem where Item_Id = 1" << false;
        if (e == SqlDialect::PostgreSQL)
            QTest::newRow(qPrintable(n + "query that writes"))
                << int(e)
                << "with gone as (delete from SrchItem where Item_Id = 1 returning *) select * from gone"
                << false;
    }
}

// The panel's own target (SearchResult) runs what Search.ini makes of a
// search only as one query, read-only, like the module frames do.
void TestSearch::defaultTargetRunsOneQueryReadOnly() {
    QFETCH(int, engine);
    QFETCH(QString, statement);
    QFETCH(bool, runs);
    TDBAction* db = useEngine(engine);
    TVnSearchPanel panel;
    TVnQuery result;
    panel.SearchResult = &result;
    QCOMPARE(panel.ExecuteSearch(statement), runs);
    QCOMPARE(db->ScalarQuery("select count(*) from SrchItem").AsInteger(), int(kRows.size()));
    QCOMPARE(m_messages.messages.isEmpty(), runs);
    if (runs)
        QCOMPARE(idsOf(result), IdList{1});
    // The connection is writable again afterwards.
    db->Exec("update SrchItem set ItemName = ItemName where Item_Id = 1");
}

// A source under '数据库定义' that adds a second statement is refused when the search runs: the message
// starts with the refusal text and the table keeps every row.
void TestSearch::stackedSearchSourceIsRefused() {
    IniInfo::WriteString(IniInfo::SearchIni(), "数据库定义", "叠加", "SrchItem; delete from SrchItem");
    IniInfo::WriteString(IniInfo::SearchIni(), "叠加", "名称", "ItemName$string");
    TVnSearchPanel panel;
    TVnQuery result;
    panel.TableName = "叠加";
    panel.SearchResult = &result;
    panel.Init();
    panel.SearchParam->setEditText("O");
    QSignalSpy searched(&panel, &TVnSearchPanel::OnSearch);
    panel.SearchButtonClick();
    QCOMPARE(searched.count(), 0);
    QVERIFY2(m_messages.lastText().startsWith("查询语句已拒绝执行（只能是一条语句）"),
             qPrintable(m_messages.lastText()));
    QCOMPARE(CurDBAction->ScalarQuery("select count(*) from SrchItem").AsInteger(), int(kRows.size()));
}

// "保存" replaces the section in one write: another program reading the
// file meanwhile sees the old order or the new one, never a part of it.
void TestSearch::settingsSaveIsOneReplacement() {
    const QString ini = IniInfo::SearchIni();
    const QStringList fields = IniInfo::ReadSection(ini, "SrchItem");
    QCOMPARE(fields.size(), 5);
    std::atomic<bool> started{false}, done{false};
    std::atomic<int> reads{0}, partial{0};
    // The reader keeps reading the section until the writes end, counting each read that finds
    // other than five keys.
    std::unique_ptr<QThread> reader(QThread::create([&] {
        started = true;
        do {
            const QStringList seen = IniInfo::ReadSection(ini, "SrchItem");
            if (seen.size() != fields.size())
                ++partial;
            ++reads;
        } while (!done);
    }));
    reader->start();
    // Waits until the reader is running, so its reads overlap the saves.
    while (!started)
        QThread::yieldCurrentThread();
    TfrmVnSearchSet dlg;
    dlg.sItemTmp = "SrchItem";
    dlg.show();
    for (int i = 0; i < 40; ++i) {
        dlg.lbItem->setCurrentRow(0);
        dlg.btnBottom->click();
        // Save is called directly forty times while the dialog stays open.
        dlg.Save();
    }
    done = true;
    reader->wait();
    QVERIFY(reads > 0);
    QCOMPARE(int(partial), 0);
    QStringList expected = fields; // forty moves of the first to the end
    // Each round moves the first field to the end. Forty rounds over five fields are eight full
    // turns, so the expected order equals the starting one.
    for (int i = 0; i < 40; ++i)
        expected.append(expected.takeFirst());
    QCOMPARE(IniInfo::ReadSection(ini, "SrchItem"), expected);
    QVERIFY(m_messages.messages.isEmpty());
}

// The lists and search bars the selection and query-only dialogs read from
// the shipped settings: each list is one SELECT that runs read-only on the
// demo data, and every search field of each key runs over its FROM.
void TestSearch::shippedDialogQueries() {
    QFETCH(int, engine);
    const QString dist = qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/dist/Config/";
    TestDatabase t{SqlDialect::Engine(engine)};
    QVERIFY(t.ok());
    t.install(true);
    TDBAction& db = t.db();
    const QStringList selection{"客户信息_查", "供应商信息_查", "原材料信息_查"};
    const QStringList queryOnly{"销售批次查询",
                                "原料进货管理_明细资料查询",
                                "代理产品进货管理_明细资料查询",
                                "生产入库管理_明细资料查询",
                                "销售管理_明细资料查询",
                                "调拨管理_明细资料查询",
                                "汇总库存数量有问题资料",
                                "分批次库存数量有问题资料",
                                "库存警告资料",
                                "销售管理",
                                "原料进货管理",
                                "代理产品进货管理",
                                "生产入库管理",
                                "调拨管理",
                                "生产计划管理"};
    // Refuses anything that is not a single SELECT, then runs the prefixed text under TDbReadOnly
    // for the scope of the call. A database error becomes a message, and an empty string means
    // success.
    auto run = [&db](const QString& key, const QString& sql, TVnQuery& out) {
        QString reason;
        if (!TDBAction::IsSingleSelect(sql, &reason))
            return key + ": " + reason;
        TDbReadOnly readOnly(&db);
        try {
            db.Query(TDBAction::ApplyPrefix(sql), {}, out);
        } catch (const TDbError& e) {
            return key + ": " + e.message();
        }
        return QString();
    };
    for (const QString& key : queryOnly) {
        // Each query-only key must have SQL under OUTLOOKSQL in the shipped SYS_HQ.ini, and the
        // result must have at least one column.
        const QString sql = IniInfo::ReadString(dist + "SYS_HQ.ini", "OUTLOOKSQL", key);
        QVERIFY2(!sql.isEmpty(), qPrintable(key));
        TVnQuery rows;
        const QString problem = run(key, sql, rows);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY2(rows.FieldCount() > 0, qPrintable(key));
    }
    const QString tvSql = IniInfo::ReadString(dist + "SYS_HQ.ini", "LEFT_TV_SQL", "库存警告资料_TVSQL");
    QVERIFY(tvSql.contains("TVIDS"));
    TVnQuery tvRows;
    // The tree SQL carries a TVIDS placeholder, replaced by two ids before it runs.
    const QString tvProblem = run("库存警告资料_TVSQL", QString(tvSql).replace("TVIDS", "3,106"), tvRows);
    QVERIFY2(tvProblem.isEmpty(), qPrintable(tvProblem));

    const TSearchStatement statement(db.Dialect());
    for (const QString& key : selection + queryOnly) {
        const TSearchDefinition definition(key, dist + "Search.ini");
        QVERIFY2(!definition.From().isEmpty(), qPrintable(key));
        QVERIFY2(!definition.FieldNames().isEmpty(), qPrintable(key));
        // Every field is searched with equal and partial matching: '1' for number fields, and a
        // name with a quote for the rest. Date fields get a one-month range, so each generated
        // condition must build and run over its key's FROM.
        for (const QString& name : definition.FieldNames()) {
            TSearchCondition c;
            c.field = definition.Field(name);
            QVERIFY2(c.field.IsDefined(), qPrintable(key + " " + name));
            c.op = SearchOp::Equal;
            c.value = c.field.IsNumber() ? "1" : "O'Brien";
            c.partial = true;
            const TSearchText text =
                statement.QuickSearch(definition.From(), c, QDateTime(QDate(2026, 1, 1), QTime()),
                                      QDateTime(QDate(2026, 1, 31), QTime()));
            QVERIFY2(!text.Refused(), qPrintable(key + " " + name + ": " + text.error));
            TVnQuery rows;
            const QString problem = run(key + " " + name, text.text, rows);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }
    // The selection keys see only their own kind of rows.
    TVnQuery suppliers;
    QVERIFY(run("供应商信息_查",
                "select * from " + TSearchDefinition("供应商信息_查", dist + "Search.ini").From(), suppliers)
                .isEmpty());
    QVERIFY(suppliers.RecordCount() > 0);
    // Every supplier row must read ClientType 1.
    for (suppliers.First(); !suppliers.Eof(); suppliers.Next())
        QCOMPARE(suppliers.FieldByName("ClientType").AsInteger(), 1);
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
