/*
 * Qt Test suite that runs each test once per database engine row. It checks deleting an option
 * list, reordering its entries in the TfrmOptionList_Main form, writing lists to the option-list
 * settings file, and refusing these to a user without the right. Each test builds a fresh
 * ParameterFixture and seeds two lists with addLists. It then calls OptionLists functions or the
 * form, and reads the outcome back through SQL counts, entryNames and IniInfo.
 */
#include "IniInfo.h"
#include "OptionListService.h"
#include "ParameterFixture.h"
#include "VnQuery.h"
#include "frm_OptionList_Main.h"
#include <QComboBox>
#include <QTableWidget>
#include <QtTest>

namespace {

// Lists 10 "颜色" (红, 绿, 蓝) and 11 "尺码" (大) in group "测试".
void addLists(ParameterFixture& f) {
    f.db().Exec("insert into APP_OptionList(OptionList_ID,OptionList_Name,OptionList_Desc,OptionList_Group,"
                "OptionList_Level) values(10,'颜色','','测试','系统级'),(11,'尺码','','测试','系统级')");
    f.db().Exec("insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,"
                "OptionItem_Order) values(100,10,'红','r',1),(101,10,'绿','g',2),(102,10,'蓝','b',3),"
                "(103,11,'大','L',1)");
}

// Counts the entry rows still stored for a list id, so a test can tell whether a list's entries
// went with it.
int itemsOf(ParameterFixture& f, int listId) {
    return f.count("select count(*) from APP_OptionItem where OptionList_ID=?", {listId});
}

// Reads entries through the same EntriesOfList query the service offers, in the order it returns
// them, so swaps show up as a changed sequence.
QStringList entryNames(qint64 listId) {
    TVnQuery q;
    OptionLists::EntriesOfList(listId, q);
    QStringList names;
    for (q.First(); !q.Eof(); q.Next())
        names << q.FieldByName("OptionItem_Name").AsString();
    return names;
}

} // namespace

class TestOptionLists : public QObject {
    Q_OBJECT
private slots:
    // The engine rows themselves come from TestDatabase::addEngineRows in each _data slot.
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void deleteIsOneTransaction_data() { TestDatabase::addEngineRows(); }
    void deleteIsOneTransaction();
    void moveAndDownload_data() { TestDatabase::addEngineRows(); }
    void moveAndDownload();
    void changesNeedTheRight_data() { TestDatabase::addEngineRows(); }
    void changesNeedTheRight();
};

// A list goes with its entries or not at all; its section leaves the file.
void TestOptionLists::deleteIsOneTransaction() {
    QFETCH(int, engine);
    ParameterFixture f(engine);
    QVERIFY(f.ok());
    addLists(f);
    // The download runs first so that the "颜色" section exists; the failed delete below must leave
    // it in place.
    QVERIFY(OptionLists::DownLoadOptions());
    QVERIFY(IniInfo::SectionExists(IniInfo::OptionListIni(), "颜色"));

    // Writes that touch the row named "颜色" now fail, so DeleteList(10) must roll back and keep all
    // three entries of list 10.
    f.failWritesOf("APP_OptionList", "OptionList_Name", "颜色", true);
    QVERIFY(!OptionLists::DeleteList(10));
    QVERIFY(f.messages.lastText().startsWith("对不起,数据保存失败!"));
    QCOMPARE(itemsOf(f, 10), 3);
    QVERIFY(IniInfo::SectionExists(IniInfo::OptionListIni(), "颜色"));

    // List 11 is deleted normally: its one entry, its own row and its section all go, while list
    // 10 still has its 3 entries.
    QVERIFY(OptionLists::DeleteList(11));
    QCOMPARE(itemsOf(f, 11), 0);
    QCOMPARE(f.count("select count(*) from APP_OptionList where OptionList_ID=11"), 0);
    QVERIFY(!IniInfo::SectionExists(IniInfo::OptionListIni(), "尺码"));
    QCOMPARE(itemsOf(f, 10), 3);
}

// "∨" on the first entry swaps it with the second; "保存" writes the lists
// in their order, keys and values as stored.
void TestOptionLists::moveAndDownload() {
    QFETCH(int, engine);
    ParameterFixture f(engine);
    QVERIFY(f.ok());
    addLists(f);
    TfrmOptionList_Main form;
    form.LoadGroups();
    form.cbGroup->setCurrentText("测试");
    // Newest first puts list 11 at row 0, so row 1 is "颜色" and selecting it loads its three
    // entries.
    QCOMPARE(form.dgLists->item(0, 0)->text(), QString("尺码")); // newest first
    form.dgLists->selectRow(1);
    QCOMPARE(form.dgEntries->rowCount(), 3);
    form.dgEntries->selectRow(0);
    // MoveEntry(1) moves the selected entry one row down and the selection follows it to row 1.
    // The next call therefore moves 红 again, to the end, and a third call at the last row changes
    // nothing.
    form.MoveEntry(1);
    QCOMPARE(entryNames(10), QStringList({"绿", "红", "蓝"}));
    QCOMPARE(form.dgEntries->currentRow(), 1);
    form.MoveEntry(1);
    QCOMPARE(entryNames(10), QStringList({"绿", "蓝", "红"}));
    form.MoveEntry(1); // the last row stays
    QCOMPARE(entryNames(10), QStringList({"绿", "蓝", "红"}));

    // The first pair (绿, g) and the last pair (红, r) show that the file follows the stored order
    // and keeps each key's own value.
    form.btnSaveClick();
    const auto values = IniInfo::ReadSectionValues(IniInfo::OptionListIni(), "颜色");
    QCOMPARE(values.size(), 3);
    QCOMPARE(values.first(), qMakePair(QString("绿"), QString("g")));
    QCOMPARE(values.last(), qMakePair(QString("红"), QString("r")));
}

// Without "系统设置" nothing changes, also when the dialog's functions are
// reached directly.
void TestOptionLists::changesNeedTheRight() {
    QFETCH(int, engine);
    // A Clerk fixture lacks the right, so each of the three calls below returns false; only the
    // last message is checked.
    ParameterFixture f(engine, ParameterFixture::Who::Clerk);
    QVERIFY(f.ok());
    addLists(f);
    QVERIFY(!OptionLists::DeleteList(10));
    // Ids 100 and 101 are 红 and 绿 of list 10, whose order is checked unchanged below.
    QVERIFY(!OptionLists::SwapEntries(100, 101));
    QVERIFY(!OptionLists::DownLoadOptions());
    QCOMPARE(f.messages.lastText(), QString("对不起，您没有该操作权限！"));
    QCOMPARE(itemsOf(f, 10), 3);
    QCOMPARE(entryNames(10), QStringList({"红", "绿", "蓝"}));
    // The section is missing because the download itself was refused.
    QVERIFY(!IniInfo::SectionExists(IniInfo::OptionListIni(), "颜色"));
}

QTEST_MAIN(TestOptionLists)
#include "tst_optionlists.moc"
