/*
 * Runs the entity save and delete services once per engine row that TestDatabase::addEngineRows
 * supplies. Each test builds an EntryFixture on that engine and drives the services, either
 * through EntryFixture::add or through TEntitySave and DeleteEntity directly. It then reads the
 * tables back with scalar queries to prove what was written or left untouched. The numbering
 * counters in APP_Numbering are read as well, to show that refused or rolled-back saves draw no
 * number. For edits, the two helpers below turn a row read by ReadRow into name/value pairs and
 * change one of them, so the whole row is resent with a single column altered.
 */
#include "ADOCachedControl.h"
#include "EntryFixture.h"
#include "IniInfo.h"
#include "VnDbAction.h"
#include <QtTest>

namespace {

// Turns each value of the row into text, keyed by column name. The pairs come in the hash's
// iteration order, which is unspecified, so nothing may depend on their order.
QList<QPair<QString, QString>> rowPairs(const QHash<QString, QVariant>& row) {
    QList<QPair<QString, QString>> pairs;
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        pairs << qMakePair(it.key(), it.value().toString());
    return pairs;
}

// Changes the value of every pair whose name matches, ignoring letter case. A name with no match
// adds nothing, so the column must already be present in the row.
void setPair(QList<QPair<QString, QString>>& pairs, const QString& name, const QString& value) {
    for (auto& p : pairs)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            p.second = value;
}

// The refusal a save returns when the stored row no longer equals the one read into Original,
// including when that row has been deleted.
const QString kChanged = "对不起，该资料已被其他用户修改或删除，请关闭后重新打开再保存！";

} // namespace

// The entity save and delete services on both engines.
class TestEntitySave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    // Each _data slot adds one row per engine, so every test runs once on each engine and reads
    // its engine back with QFETCH.
    void duplicateRefusedWithoutBurningANumber_data() { TestDatabase::addEngineRows(); }
    void duplicateRefusedWithoutBurningANumber();
    void uniqueIndexGivesTheDuplicateMessage_data() { TestDatabase::addEngineRows(); }
    void uniqueIndexGivesTheDuplicateMessage();
    void editRefusedWhenTheRowChangedUnderneath_data() { TestDatabase::addEngineRows(); }
    void editRefusedWhenTheRowChangedUnderneath();
    void failedSaveRollsBackHeadAndLines_data() { TestDatabase::addEngineRows(); }
    void failedSaveRollsBackHeadAndLines();
    void deleteTestsUseAndDeletesDependentsInOneTransaction_data() { TestDatabase::addEngineRows(); }
    void deleteTestsUseAndDeletesDependentsInOneTransaction();
};

// The first client draws KH0001. A second add that differs only by surrounding blanks and letter
// case is refused without touching the counter, and the next accepted add draws KH0002.
void TestEntitySave::duplicateRefusedWithoutBurningANumber() {
    QFETCH(int, engine);
    EntryFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    const QString lastNumber = "select LastNumber from APP_Numbering where Numbering_Flag='KHBH'";
    // The quote, ampersand and percent sign must reach the table unchanged, which the lookup by
    // the same name below confirms.
    const TEntityOutcome first = f.add("客户管理", {{"ClientName", "O'Brien & Co"}, {"TelNo", "100%"}});
    QVERIFY2(first.ok, qPrintable(first.message));
    QCOMPARE(first.number, QString("KH0001"));
    QCOMPARE(f.scalar("select ClientNo from Jb_Client where ClientName=?", {"O'Brien & Co"}).toString(),
             QString("KH0001"));
    // ClientType is not among the values given, yet it reads back as 0.
    QCOMPARE(f.scalar("select ClientType from Jb_Client").toInt(), 0);

    const TEntityOutcome again = f.add("客户管理", {{"ClientName", " o'brien & CO "}});
    QVERIFY(!again.ok);
    QVERIFY(!again.dbFailure);
    // The message shows the name with its blanks trimmed but its case kept: " o'brien & CO "
    // becomes "o'brien & CO".
    QCOMPARE(again.message, QString("对不起，已存在〖o'brien & CO〗的资料!"));
    QCOMPARE(f.scalar(lastNumber).toInt(), 1); // the refused save drew no number
    QCOMPARE(f.scalar("select count(*) from Jb_Client").toInt(), 1);

    const TEntityOutcome next = f.add("客户管理", {{"ClientName", "Second"}});
    QVERIFY(next.ok);
    QCOMPARE(next.number, QString("KH0002")); // a retry gets a number, never an empty one

    // A number typed by the user is kept.
    const TEntityOutcome typed = f.add("客户管理", {{"ClientName", "Third"}, {"ClientNo", "OWN-1"}});
    QVERIFY(typed.ok);
    // A number typed into ClientNo is stored as given, and the outcome reports no drawn number.
    QVERIFY(typed.number.isEmpty());
    QCOMPARE(f.scalar("select ClientNo from Jb_Client where ClientName='Third'").toString(),
             QString("OWN-1"));
}

void TestEntitySave::uniqueIndexGivesTheDuplicateMessage() {
    QFETCH(int, engine);
    EntryFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    // An entity without the form's duplicate test: only the index guards it,
    // as when two workstations save at the same moment.
    const QString file = IniInfo::EntityParamsIni();
    // A section holding only the table and its key describes an entity that has no duplicate test
    // of its own, so only the database index can refuse the second G-1.
    IniInfo::WriteString(file, "商品无检查", "表名", "Jb_Goods");
    IniInfo::WriteString(file, "商品无检查", "主键", "Goods_Id");
    QVERIFY(f.add("商品无检查", {{"GoodsNo", "G-1"}, {"GoodsName", "A"}}).ok);
    const TEntityOutcome dup = f.add("商品无检查", {{"GoodsNo", "G-1"}, {"GoodsName", "B"}});
    QVERIFY(!dup.ok);
    // The index violation must come back as the ordinary duplicate refusal, with dbFailure false,
    // and not as a database error.
    QVERIFY2(!dup.dbFailure, qPrintable(dup.message));
    QCOMPARE(dup.message, QString("对不起，已存在〖G-1〗的资料!"));
    // Goods without a number are many.
    QVERIFY(f.add("商品无检查", {{"GoodsName", "C"}}).ok);
    QVERIFY(f.add("商品无检查", {{"GoodsName", "D"}, {"GoodsNo", ""}}).ok);
    // Three rows: G-1, C without a GoodsNo, and D with an empty one. Missing and empty numbers
    // never collide with each other.
    QCOMPARE(f.scalar("select count(*) from Jb_Goods").toInt(), 3);
    // The form's own test ignores letter case; empty numbers are never tested.
    QCOMPARE(f.add("商品基本信息", {{"GoodsNo", "g-1"}, {"GoodsName", "E"}}).message,
             QString("对不起，已存在〖g-1〗的资料!"));
    QVERIFY(f.add("商品基本信息", {{"GoodsName", "F"}}).ok);

    // Login names ignoring case, bill-of-materials pairs, one picture per object.
    const QList<QList<QString>> guarded{
        {"APP_User", "User_Id", "UserName", "ADMIN", "", ""},
        {"Jb_GoodsBom", "gBom_Id", "GoodsId_Cp_Bom", "1", "GoodsId_Yl_Bom", "2"},
        {"Jb_OleData", "OleData_Id", "ObjType", "商品", "ObjId", "1"}};
    // For each table, a "<table>_无检查" section maps the table and its key. One or two pairs are
    // built from the row. The second add of the same values must be refused by the index with the
    // duplicate prefix rather than with a database failure.
    for (const QList<QString>& g : guarded) {
        const QString section = g[0] + "_无检查";
        IniInfo::WriteString(file, section, "表名", g[0]);
        IniInfo::WriteString(file, section, "主键", g[1]);
        QList<QPair<QString, QString>> values{{g[2], g[3]}};
        if (!g[4].isEmpty())
            values << qMakePair(g[4], g[5]);
        // For APP_User the first add is skipped, so ADMIN meets the existing lower-case admin.
        // This proves the login index ignores letter case.
        if (g[0] != "APP_User") // the built-in administrator "admin" exists already
            QVERIFY(f.add(section, values).ok);
        const TEntityOutcome o = f.add(section, values);
        QVERIFY2(!o.ok && !o.dbFailure, qPrintable(g[0] + ": " + o.message));
        QVERIFY2(o.message.startsWith("对不起，已存在〖"), qPrintable(o.message));
    }
}

void TestEntitySave::editRefusedWhenTheRowChangedUnderneath() {
    QFETCH(int, engine);
    EntryFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    const TEntityParams params = TEntityParams::Read("客户管理");
    const QString key = f.add("客户管理", {{"ClientName", "A"}, {"TelNo", "1"}}).keyValue;
    QVERIFY(f.add("客户管理", {{"ClientName", "B"}}).ok);

    // Drives TEntitySave directly as an edit: IsNew is false, and KeyValue names the row. Original
    // holds the row as it was read, and the save compares it with the stored row before writing.
    TEntitySave edit;
    edit.Params = params;
    edit.IsNew = false;
    edit.KeyValue = key;
    edit.ShowMessage = false;
    // ReadRow must fill Original before Columns are built, because the values are taken from
    // Original.
    QVERIFY(TEntitySave::ReadRow(&f.db(), params, key, &edit.Original));
    QList<QPair<QString, QString>> values = rowPairs(edit.Original);
    setPair(values, "Address", "New street");
    edit.Columns = EntryFixture::columns("客户管理", values);

    // Another workstation changes the telephone meanwhile.
    f.db().Exec("update Jb_Client set TelNo=? where Client_Id=?", {"2", key.toInt()});
    TEntityOutcome o = edit.Run();
    QVERIFY(!o.ok);
    QCOMPARE(o.message, kChanged);
    // Address is still null, so the refused edit wrote nothing.
    QVERIFY(f.scalar("select Address from Jb_Client where Client_Id=?", {key.toInt()}).isNull());

    // Opened again: only the edited column is written, the other change stays.
    QVERIFY(TEntitySave::ReadRow(&f.db(), params, key, &edit.Original));
    values = rowPairs(edit.Original);
    setPair(values, "Address", "New street");
    edit.Columns = EntryFixture::columns("客户管理", values);
    o = edit.Run();
    QVERIFY2(o.ok, qPrintable(o.message));
    QCOMPARE(f.scalar("select Address from Jb_Client where Client_Id=?", {key.toInt()}).toString(),
             QString("New street"));
    QCOMPARE(f.scalar("select TelNo from Jb_Client where Client_Id=?", {key.toInt()}).toString(),
             QString("2"));

    // Renaming to another record's name is refused; changing the case of its own is not.
    QVERIFY(TEntitySave::ReadRow(&f.db(), params, key, &edit.Original));
    values = rowPairs(edit.Original);
    // "b" matches client B only when letter case is ignored, so the rename test is
    // case-insensitive. Renaming to "a" passes because the row's own name "A" is not counted.
    setPair(values, "ClientName", "b");
    edit.Columns = EntryFixture::columns("客户管理", values);
    QCOMPARE(edit.Run().message, QString("对不起，已存在〖b〗的资料!"));
    setPair(values, "ClientName", "a");
    edit.Columns = EntryFixture::columns("客户管理", values);
    QVERIFY(edit.Run().ok);

    // A deleted row cannot be saved back.
    QVERIFY(TEntitySave::ReadRow(&f.db(), params, key, &edit.Original));
    // The row vanishes after Original was read. The save reports the same changed-row message, and
    // client B remains as the only row.
    f.db().Exec("delete from Jb_Client where Client_Id=?", {key.toInt()});
    QCOMPARE(edit.Run().message, kChanged);
    QCOMPARE(f.scalar("select count(*) from Jb_Client").toInt(), 1);
}

void TestEntitySave::failedSaveRollsBackHeadAndLines() {
    QFETCH(int, engine);
    EntryFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    TADOCachedControl lines;
    // Loads an empty line cache for Yw_SaDetail keyed by SaDetail_Id, with -1 bound as the head
    // key.
    lines.InitData("", "Yw_SaDetail", "select * from Yw_SaDetail where SaMain_Id=?", "SaDetail_Id", {-1});
    // The name is compared in upper case, so the check holds whatever letter case the engine
    // reports. It confirms that column 0 is the key column used by SetValue below.
    QCOMPARE(lines.FieldNames().first().toUpper(), QString("SADETAIL_ID"));
    // Two lines of 2.5 each, so a successful save must total 5.0.
    for (int goods : {1, 2}) {
        lines.Append();
        lines.SetFieldValue("GoodsId_Sa", goods);
        lines.SetFieldValue("SaNum", "2.5");
        lines.SetFieldValue("Sa_Price", 3);
    }
    TEntitySave save;
    save.Params = TEntityParams::Read("销售管理");
    save.Columns =
        EntryFixture::columns("销售管理", {{"Sa_Date", "2024-03-05"}, {"FpNo", "X"}, {"PosiId_Sa", "1"}});
    save.Lines = &lines;
    save.ShowMessage = false;
    // The caller's step (allocation, approval) refuses after head and lines were written.
    save.AfterHead = [](TDBAction*, const QString&) { throw TEntityRefusal{"对不起，库存不足！"}; };
    TEntityOutcome o = save.Run();
    QVERIFY(!o.ok);
    QCOMPARE(o.message, QString("对不起，库存不足！"));
    QCOMPARE(f.scalar("select count(*) from Yw_SaHead").toInt(), 0);
    QCOMPARE(f.scalar("select count(*) from Yw_SaDetail").toInt(), 0);
    // The XSD counter is still 0, so the number drawn for the head was rolled back as well.
    QCOMPARE(f.scalar("select LastNumber from APP_Numbering where Numbering_Flag='XSD'").toInt(), 0);
    lines.First();
    QVERIFY(lines.FieldByName("SaDetail_Id").IsNull()); // ids of the rolled-back save are not kept
    // The lines stay pending, so the same cache can be saved again once the cause is removed.
    QVERIFY(lines.HasPendingUpdates());

    // A line the database refuses (its id is taken) rolls the head back too.
    f.db().Exec("insert into Yw_SaDetail(SaDetail_Id,SaMain_Id) values(900,0)");
    save.AfterHead = nullptr;
    lines.SetValue(1, 0, 900);
    o = save.Run();
    QVERIFY(!o.ok);
    QCOMPARE(f.scalar("select count(*) from Yw_SaHead").toInt(), 0);
    // One detail row remains, and it is the planted one; neither the head nor the other line was
    // kept.
    QCOMPARE(f.scalar("select count(*) from Yw_SaDetail").toInt(), 1);

    // Clearing the id lets the save assign a fresh key to that line again.
    lines.SetValue(1, 0, QVariant());
    o = save.Run();
    QVERIFY2(o.ok, qPrintable(o.message));
    QVERIFY(o.number.startsWith("XS"));
    QCOMPARE(f.scalar("select count(*) from Yw_SaDetail where SaMain_Id=?", {o.keyValue.toInt()}).toInt(), 2);
    // Three distinct ids: the planted 900 and the two lines just saved.
    QCOMPARE(f.scalar("select count(distinct SaDetail_Id) from Yw_SaDetail").toInt(), 3);
    QCOMPARE(f.scalar("select sum(SaNum) from Yw_SaDetail").toDouble(), 5.0);
    // Only the first ten characters are compared, because engines may return the date with a time
    // part.
    QCOMPARE(f.scalar("select Sa_Date from Yw_SaHead").toString().left(10), QString("2024-03-05"));
    QVERIFY(!lines.HasPendingUpdates());
}

void TestEntitySave::deleteTestsUseAndDeletesDependentsInOneTransaction() {
    QFETCH(int, engine);
    EntryFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    const TEntityParams clients = TEntityParams::Read("客户管理");
    const QString key = f.add("客户管理", {{"ClientName", "A"}}).keyValue;
    f.db().Exec("insert into Yw_SaHead(SaHead_Id,ClientId) values(1,?)", {key.toInt()});
    f.db().Exec("insert into Yw_SaDetail(SaDetail_Id,SaMain_Id) values(1,1)");
    // Returns an empty string when no in or sale head refers to the client, and otherwise the
    // refusal text. DeleteEntity treats a non-empty result as a refusal.
    auto inUse = [](TDBAction* db, const QString& k) {
        TVnQuery q;
        db->Query("select ClientId from Yw_InHead where ClientId=? union all "
                  "select ClientId from Yw_SaHead where ClientId=?",
                  {k.toInt(), k.toInt()}, q);
        return q.IsEmpty() ? QString() : QString("该客户已有业务来往。不能删除！");
    };
    // Sale head 1 refers to this client, so the delete is refused and the client stays.
    TEntityOutcome o = DeleteEntity(clients, key, inUse, {}, false);
    QVERIFY(!o.ok);
    QCOMPARE(o.message, QString("该客户已有业务来往。不能删除！"));
    QCOMPARE(f.scalar("select count(*) from Jb_Client").toInt(), 1);

    // A document with its lines: a failing dependent delete keeps both.
    const TEntityParams sales = TEntityParams::Read("销售管理");
    auto deleteLines = [](TDBAction* db, const QString& k) {
        db->Exec("delete from Yw_SaDetail where SaMain_Id=?", {k.toInt()});
    };
    // The dependent step deletes the lines and then fails on a missing table. Both the lines and
    // the head are kept, which shows the line delete was rolled back with the head.
    o = DeleteEntity(
        sales, "1", {},
        [&](TDBAction* db, const QString& k) {
            deleteLines(db, k);
            db->Exec("delete from No_Such_Table where x=?", {k});
        },
        false);
    QVERIFY(o.dbFailure);
    QCOMPARE(f.scalar("select count(*) from Yw_SaDetail").toInt(), 1);
    QCOMPARE(f.scalar("select count(*) from Yw_SaHead").toInt(), 1);
    o = DeleteEntity(sales, "1", {}, deleteLines, false);
    QVERIFY2(o.ok, qPrintable(o.message));
    QCOMPARE(f.scalar("select count(*) from Yw_SaDetail").toInt(), 0);

    // With sale head 1 deleted along with its lines, nothing refers to the client any more, so its
    // delete succeeds.
    QVERIFY(DeleteEntity(clients, key, inUse, {}, false).ok);
    QCOMPARE(f.scalar("select count(*) from Jb_Client").toInt(), 0);
    // A second delete of the same key is not treated as success; it reports that the record is
    // gone.
    QCOMPARE(DeleteEntity(clients, key, inUse, {}, false).message,
             QString("对不起，该资料不存在或已被其他用户删除！"));
}

QTEST_MAIN(TestEntitySave)
#include "tst_entitysave.moc"
