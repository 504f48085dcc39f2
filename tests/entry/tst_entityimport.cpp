/*
 * Tests importing customer and goods records from CSV, both through ImportEntityCsv and through
 * the vnadmin command-line tool. Every row goes through the entity's save rules. A single refused
 * row leaves the whole file unwritten, including the numbering counter. Results are read back as
 * pipe-joined customer rows and as the KHBH counter in APP_Numbering.
 */
#include "EntityImport.h"
#include "EntryFixture.h"
#include "VnDbAction.h"
#include "VnadminRun.h"
#include <QStringEncoder>
#include <QtTest>

namespace {

// A fixed field order lets each row be compared as one joined string.
const QString kCustomers =
    "select ClientNo, ClientName, TelNo, Address, ClientType from Jb_Client order by Client_Id";

QStringList customers(EntryFixture& f) {
    TVnQuery q;
    f.db().Query(kCustomers, {}, q);
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList row;
        for (int i = 0; i < q.FieldCount(); ++i)
            row << q.Field(i).AsString();
        out << row.join('|');
    }
    return out;
}

int lastNumber(EntryFixture& f) {
    return f.scalar("select LastNumber from APP_Numbering where Numbering_Flag='KHBH'").toInt();
}

using Run = VnadminRun;

Run vnadmin(const TestHome& home, const QStringList& args) {
    return RunVnadmin(home, args, "807315");
}

} // namespace

// Customers brought from a spreadsheet go through the entry save.
class TestEntityImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void aRefusedRowWritesNothing_data() { TestDatabase::addEngineRows(); }
    void aRefusedRowWritesNothing();
    void cleanFileGetsNumbers_data() { TestDatabase::addEngineRows(); }
    void cleanFileGetsNumbers();
    void commandLine();
};

void TestEntityImport::aRefusedRowWritesNothing() {
    QFETCH(int, engine);
    EntryFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    f.home.writeFile("c.csv", "ClientName,TelNo,Address\r\n"
                              "\"O'Brien, Ltd\",010-1,\"100% -- road\"\r\n"
                              "Second,,\r\n"
                              "\"o'brien, ltd\",x,\r\n"
                              ",123,\r\n"
                              "\"Multi\nline\",1,\"a\"\"b\"\r\n");
    const TImportResult r = ImportEntityCsv("客户管理", f.home.file("c.csv"));
    QVERIFY(r.error.isEmpty());
    QCOMPARE(r.refusals.size(), 2);
    QCOMPARE(r.refusals[0].line, 4);
    QCOMPARE(r.refusals[0].reason, QString("对不起，已存在〖o'brien, ltd〗的资料!"));
    QCOMPARE(r.refusals[1].line, 5);
    QCOMPARE(r.refusals[1].reason, QString("对不起，【客户名称】不能为空！"));
    // Two refusals leave nothing saved, not even the valid rows.
    QCOMPARE(r.saved, 0);
    QVERIFY(customers(f).isEmpty());
    // No customer numbers were used up.
    QCOMPARE(lastNumber(f), 0);

    // Goods: a number column that holds text.
    f.home.writeFile("g.csv", "编号,名称,最低库存量\nG-1,螺丝,abc\n,垫圈,5\n");
    const TImportResult g = ImportEntityCsv("商品基本信息", f.home.file("g.csv"));
    QCOMPARE(g.refusals.size(), 1);
    QCOMPARE(g.refusals[0].line, 2);
    QCOMPARE(g.refusals[0].reason, QString("对不起，【最低库存量】为数值！"));
    QCOMPARE(f.scalar("select count(*) from Jb_Goods").toInt(), 0);

    // A header that names no field of the entity.
    f.home.writeFile("h.csv", "ClientName,Telefon\r\nA,1\r\n");
    const TImportResult h = ImportEntityCsv("客户管理", f.home.file("h.csv"));
    QCOMPARE(h.refusals.size(), 1);
    QCOMPARE(h.refusals[0].line, 1);
    QCOMPARE(h.refusals[0].reason, QString("【Telefon】不是【客户管理】的字段"));
}

void TestEntityImport::cleanFileGetsNumbers() {
    QFETCH(int, engine);
    EntryFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    // Saved by a spreadsheet in GB18030, with the captions as header.
    QStringEncoder gb("GB18030");
    const QByteArray bytes = gb.encode(QString("客户名称,联系电话,联系地址\r\n"
                                               "北京一号商行,010-1,\"100% -- 路, 1号\"\r\n"
                                               "O'Brien,'',\r\n"));
    f.home.writeFile("c.csv", bytes);
    // The captions in the header map to fields, and numbers KH0001 and KH0002 follow row order; ''
    // stays a literal value and the empty address stays empty.
    const TImportResult r = ImportEntityCsv("客户管理", f.home.file("c.csv"));
    QVERIFY2(r.ok(), qPrintable(r.error + (r.refusals.isEmpty() ? QString() : r.refusals.first().reason)));
    QCOMPARE(r.saved, 2);
    QCOMPARE(customers(f),
             QStringList({"KH0001|北京一号商行|010-1|100% -- 路, 1号|0", "KH0002|O'Brien|''||0"}));
    QCOMPARE(lastNumber(f), 2);
}

void TestEntityImport::commandLine() {
    TestHome home;
    // init prepares the home and its database before any import.
    QCOMPARE(vnadmin(home, {"init"}).code, 0);
    home.writeFile("bad.csv", "客户名称,联系电话\nA,1\nA,2\n");
    Run r = vnadmin(home, {"--user", "admin", "import", "客户管理", home.file("bad.csv")});
    // A duplicate in the file gives exit code 1 with the refused line on stderr, and nothing is
    // written.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("第3行：对不起，已存在〖A〗的资料!"), qPrintable(r.err));
    TDBAction db;
    QVERIFY(db.TestConnect());
    QCOMPARE(db.ScalarQuery("select count(*) from Jb_Client").AsInteger(), 0);

    home.writeFile("good.csv", "客户名称,联系电话\nA,1\nB,2\n");
    r = vnadmin(home, {"--user", "admin", "import", "客户管理", home.file("good.csv")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(db.ScalarQuery("select count(*) from Jb_Client where ClientNo like 'KH%'").AsInteger(), 2);
    // An unknown entity gives exit code 2.
    QCOMPARE(vnadmin(home, {"--user", "admin", "import", "没有的实体", home.file("good.csv")}).code, 2);
}

QTEST_MAIN(TestEntityImport)
#include "tst_entityimport.moc"
