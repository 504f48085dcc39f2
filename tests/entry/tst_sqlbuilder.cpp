/*
 * Tests the value checks and the statements of TSqlBuilder and TVnDataSetCheckValue without a
 * database. Checks report through a RecordingMessageService created in each test, which records
 * the text and caption of every message. Controls are bound to columns by object name, and GetSQL
 * returns a statement whose values are bound as typed parameters. Names that are not plain
 * identifiers are refused.
 */
#include "RecordingMessageService.h"
#include "SqlBuilder.h"
#include "VnDataSetCheckValue.h"
#include "VnDateEdit.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QtTest>

// The value checks and the statements of the builder, without a database.
class TestSqlBuilder : public QObject {
    Q_OBJECT
private slots:
    void checks_data();
    void checks();
    void dataSetCheckAcceptsOnlyDatesForDateColumns();
    void formCheckSkipsTheIdAndStopsAtTheFirstFailure();
    void insertBindsTypedValuesAndLeavesOutEmptyOnes();
    void modifyWritesEveryColumnAndTheConditionIsBound();
    void namesThatAreNotPlainAreRefused();
    void bindsControlsByNameWithoutCase();
    void pickerReadsNullWhenCleared();
};

// Each row gives a data type, whether null is allowed, the value and the expected message; an
// empty message means the check passes. Blanks and "null" in any case count as empty. Numbers
// refuse a comma or trailing words. Dates accept single-digit months and days and a time, but
// refuse month 13 and hour 25.
void TestSqlBuilder::checks_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("allowNull");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString empty = "对不起，【名称】不能为空！";
    const QString number = "对不起，【名称】为数值！";
    const QString date = "对不起，【名称】为日期！";
    QTest::newRow("required empty") << int(dtString) << false << "" << empty;
    QTest::newRow("required blank") << int(dtString) << false << "   " << empty;
    QTest::newRow("required null any case") << int(dtNumber) << false << "NuLL" << empty;
    QTest::newRow("optional empty number") << int(dtNumber) << true << ""
                                           << "";
    QTest::newRow("text anything") << int(dtString) << false << "O'Brien -- 100%"
                                   << "";
    QTest::newRow("number") << int(dtNumber) << false << "-12.50"
                            << "";
    QTest::newRow("number with comma") << int(dtNumber) << false << "1,5" << number;
    QTest::newRow("number with words") << int(dtNumber) << false << "12 or 1=1" << number;
    QTest::newRow("date") << int(dtDate) << false << "2024-03-05"
                          << "";
    QTest::newRow("date short month") << int(dtDate) << false << "2024-3-5"
                                      << "";
    QTest::newRow("date with time in a form") << int(dtDate) << false << "2024-03-05 10:20"
                                              << "";
    QTest::newRow("date month 13") << int(dtDate) << false << "2024-13-05" << date;
    QTest::newRow("date text") << int(dtDate) << false << "next monday" << date;
    QTest::newRow("date-time") << int(dtDateTime) << false << "2024-03-05 23:59:59"
                               << "";
    QTest::newRow("date-time bad hour") << int(dtDateTime) << false << "2024-03-05 25:00" << date;
}

void TestSqlBuilder::checks() {
    QFETCH(int, type);
    QFETCH(bool, allowNull);
    QFETCH(QString, value);
    QFETCH(QString, message);
    RecordingMessageService messages;
    TSqlBuilder builder;
    // ID is placed first because the check skips the first column, so COL alone decides the
    // result.
    TSQLColumnItem id, column;
    id.Name = "ID";
    column.Name = "COL";
    column.Msg = "名称";
    column.AllowNull = allowNull;
    column.DataType = TDataType(type);
    column.Value = value;
    builder.Columns << id << column;
    // CheckValue returns true exactly when no message is expected.
    QCOMPARE(builder.CheckValue(), message.isEmpty());
    QCOMPARE(messages.lastText(), message);
    if (!message.isEmpty())
        QCOMPARE(messages.lastCaption(), QString("提示"));
}

void TestSqlBuilder::dataSetCheckAcceptsOnlyDatesForDateColumns() {
    RecordingMessageService messages;
    TVnDataSetCheckValue check;
    // D is a date column holding a time. Unlike the form check, which passes a date with a time,
    // the data set check refuses it until the value is a plain date.
    check.Columns << TCheckColumnItem{"ID", "", "", false, dtNumber, 0}
                  << TCheckColumnItem{"D", "2024-03-05 10:00", "日期", true, dtDate, 0};
    QVERIFY(!check.CheckValue());
    QCOMPARE(messages.lastText(), QString("对不起，【日期】为日期！"));
    // ColumnByName matches regardless of letter case, so "d" finds D.
    check.ColumnByName("d")->Value = "2024-03-05";
    QVERIFY(check.CheckValue());
}

void TestSqlBuilder::formCheckSkipsTheIdAndStopsAtTheFirstFailure() {
    RecordingMessageService messages;
    QDialog form;
    auto* name = new QLineEdit(&form);
    name->setObjectName("NameW");
    name->setProperty("hint", "客户名称");
    TSqlBuilder builder(&form);
    TSQLColumnItem id, col, num;
    id.Name = "ID";
    // The id column is first, and so it is not checked even though null is not allowed.
    id.AllowNull = false; // never checked
    col.Name = "NAME";
    col.AllowNull = false;
    num.Name = "N";
    num.DataType = dtNumber;
    num.Msg = "数量";
    num.Value = "x";
    builder.Columns << id << col << num;
    builder.SetAllControl();
    QVERIFY(!builder.CheckValue());
    // Only one message is recorded, so checking stops at NAME and N is not examined.
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.lastText(), QString("对不起，【客户名称】不能为空！")); // caption from the hint
    name->setText("A");
    // Once NAME has a value, the check reaches N and refuses "x" as a number.
    QVERIFY(!builder.CheckValue());
    QCOMPARE(messages.lastText(), QString("对不起，【数量】为数值！"));
}

void TestSqlBuilder::insertBindsTypedValuesAndLeavesOutEmptyOnes() {
    TSqlBuilder builder;
    builder.TableName = "Jb_Client";
    auto column = [](const QString& name, TDataType type, const QString& value) {
        TSQLColumnItem c;
        c.Name = name;
        c.DataType = type;
        c.Value = value;
        return c;
    };
    builder.Columns << column("Client_Id", dtNumber, "7")
                    << column("ClientName", dtString, "O'Brien; drop table x --")
                    << column("Address", dtString, "") << column("Rate", dtNumber, "12.50")
                    << column("Born", dtDate, "2024-3-5") << column("Gone", dtDate, "null")
                    << column("Memo", dtString, "100%");
    // Address is left out because it is empty, while "null" keeps Gone as a null parameter. 7
    // becomes a LongLong and "12.50" a Double of 12.5. "2024-3-5" is padded to a full date-time.
    // The text containing SQL is only ever a bound value.
    const TSqlStatement st = builder.GetSQL();
    QCOMPARE(st.sql,
             QString("insert into Jb_Client(Client_Id,ClientName,Rate,Born,Gone,Memo)values(?,?,?,?,?,?)"));
    QCOMPARE(st.params.size(), 6);
    QCOMPARE(st.params[0].typeId(), QMetaType::LongLong);
    QCOMPARE(st.params[0].toLongLong(), 7);
    QCOMPARE(st.params[1].toString(), QString("O'Brien; drop table x --"));
    QCOMPARE(st.params[2].typeId(), QMetaType::Double);
    QCOMPARE(st.params[2].toDouble(), 12.5);
    QCOMPARE(st.params[3].toString(), QString("2024-03-05 00:00:00"));
    QVERIFY(st.params[4].isNull());
    QCOMPARE(st.params[5].toString(), QString("100%"));
}

void TestSqlBuilder::modifyWritesEveryColumnAndTheConditionIsBound() {
    TSqlBuilder builder;
    builder.TableName = "Jb_Client";
    builder.UpdateKind = ukModify;
    TSQLColumnItem a, b, c;
    a.Name = "ClientName";
    b.Name = "Rate";
    b.DataType = dtNumber;
    c.Name = "Born";
    c.DataType = dtDate;
    builder.Columns << a << b << c;
    builder.SetKeyCondition("Client_Id", "5 or 1=1");
    TSqlStatement st = builder.GetSQL();
    // A modify includes every column even when empty. An empty string column binds "" rather than
    // null, while empty number and date columns bind null.
    QCOMPARE(st.sql, QString("update Jb_Client set ClientName=?,Rate=?,Born=? where Client_Id=?"));
    QCOMPARE(st.params[0].toString(), QString(""));
    QVERIFY(!st.params[0].isNull());
    QVERIFY(st.params[1].isNull());
    QVERIFY(st.params[2].isNull());
    // The key value is bound as given, so "5 or 1=1" is compared as text and matches no row.
    QCOMPARE(st.params[3].toString(), QString("5 or 1=1")); // bound as text: matches no key
    builder.UpdateKind = ukDelete;
    QCOMPARE(builder.GetSQL().sql, QString("delete from Jb_Client where Client_Id=?"));
    builder.ConditionExp.clear();
    // Without a condition, GetSQL returns an empty statement instead of a delete of every row.
    QVERIFY(builder.GetSQL().isEmpty()); // never a delete of the whole table
}

void TestSqlBuilder::namesThatAreNotPlainAreRefused() {
    TSqlBuilder builder;
    builder.TableName = "Jb_Client";
    try {
        builder.GetSQL();
        QFAIL("no columns must throw");
    } catch (const TDbError& e) {
        QCOMPARE(e.message(), QString("没有设置字段对应控件!"));
    }
    TSQLColumnItem c;
    // A column name holding "=" and "," is not a plain name, so GetSQL throws.
    c.Name = "ClientName=1,TelNo";
    builder.Columns << c;
    QVERIFY_THROWS_EXCEPTION(TDbError, builder.GetSQL());
    builder.Columns.first().Name = "ClientName";
    // A table name holding ";" and a second statement is refused in the same way.
    builder.TableName = "Jb_Client;delete from APP_User";
    QVERIFY_THROWS_EXCEPTION(TDbError, builder.GetSQL());
    // A trailing line break is not part of a plain name either.
    builder.TableName = "Jb_Client\n";
    QVERIFY_THROWS_EXCEPTION(TDbError, builder.GetSQL());
    builder.TableName = "Jb_Client";
    builder.Columns.first().Name = "ClientName\n";
    QVERIFY_THROWS_EXCEPTION(TDbError, builder.GetSQL());
}

void TestSqlBuilder::bindsControlsByNameWithoutCase() {
    QDialog form;
    auto* first = new QLineEdit(&form);
    first->setObjectName("Goods_IdW");
    auto* other = new QLineEdit(&form);
    other->setObjectName("GoodsName");
    auto* date = new TVnDateEdit(&form);
    date->setObjectName("in_datew");
    TSqlBuilder builder(&form);
    TSQLColumnItem a, b, d;
    a.Name = "GOODS_ID";
    b.Name = "GOODSNAME";
    d.Name = "IN_DATE";
    builder.Columns << a << b << d;
    builder.SetAllControl();
    // Goods_IdW binds to GOODS_ID because the name match ignores case. Control is a guarded
    // pointer, so data() returns the widget.
    QCOMPARE(builder.ColumnByName("goods_id")->Control.data(), first);
    QVERIFY(!builder.ColumnByName("GoodsName")->Control); // needs the trailing W
    // Binding a TVnDateEdit sets the column's type to dtDate.
    QCOMPARE(builder.ColumnByName("In_Date")->DataType, dtDate);
    delete first; // a destroyed control unbinds itself
    builder.ColumnByName("GOODS_ID")->Value = "9";
    // With its control gone, the column reads back its own Value.
    QCOMPARE(builder.ColumnByName("GOODS_ID")->GetControlValue(), QString("9"));
}

void TestSqlBuilder::pickerReadsNullWhenCleared() {
    RecordingMessageService messages;
    TVnDateEdit picker;
    picker.setObjectName("Send_DateW");
    TSQLColumnItem c;
    c.Name = "SEND_DATE";
    c.SetControl(&picker);
    c.Value = "";
    c.SetControlValue();
    // An empty value clears the picker, and a cleared picker reads as "null".
    QCOMPARE(c.GetControlValue(), QString("null"));
    c.Value = "2024-03-05 10:11:12";
    c.SetControlValue();
    // The picker gives only the date until its tag property is 8; then it gives the full
    // date-time.
    QCOMPARE(c.GetControlValue(), QString("2024-03-05"));
    picker.setProperty("tag", 8);
    c.SetControlValue();
    QCOMPARE(c.GetControlValue(), QString("2024-03-05 10:11:12"));
    c.Value = "not a date";
    c.SetControlValue();
    // An unreadable date is reported with the control's object name, and the picker keeps its
    // previous value.
    QCOMPARE(messages.lastText(), QString("日期格式错误:Send_DateW"));
    QCOMPARE(c.GetControlValue(), QString("2024-03-05 10:11:12")); // the picker kept its state
}

QTEST_MAIN(TestSqlBuilder)
#include "tst_sqlbuilder.moc"
