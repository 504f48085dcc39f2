/*
 * Exercises the goods plugin against each database engine that TestDatabase provides. Each test
 * builds a Fixture: the shipped settings, a freshly installed database without demo rows, and two
 * products, 500 and 501. Some tests call the service functions directly: DeleteGoods,
 * DeleteGoodsType, AddBandPrice, AddPriceChange, BomLineProblem and SaveUnitConversion. Others
 * drive the forms the way the entity manager opens them. Data-driven tests build one row per
 * engine and case through addRows, and the recorded message service supplies both the last message
 * shown and queued answers to questions.
 */
#include "GoodsService.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnEntityManager.h"
#include "VnQuery.h"
#include "frm_Goods.h"
#include "frm_GoodsBom.h"
#include "frm_GoodsPic.h"
#include "frm_GoodsPrice.h"
#include "frm_GoodsType.h"
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>
#include <functional>
#include <memory>

using namespace Invx_GoodsGL;

namespace {

// A home with the shipped settings and a database without demo rows: goods
// 500 (the one under test, a product) and 501 (another product).
struct Fixture {
    // Declared first, so it is destroyed last, after the database that was built from its copied
    // settings.
    TestHome home;
    RecordingMessageService messages;
    std::unique_ptr<TestDatabase> t;

    explicit Fixture(int engine) {
        home.copyDist();
        // The database goes on the heap because the engine is known only when the fixture is
        // built.
        t = std::make_unique<TestDatabase>(SqlDialect::Engine(engine));
        t->install(false);
        goods(500, 1, "CP-500", "成品甲", 10, 20);
        goods(501, 1, "CP-501", "成品乙", 10, 20);
    }
    TDBAction& db() { return t->db(); }
    // The goods' type id is category + 1, so product category 1 lands in type 2; an empty number
    // is stored as SQL null rather than as an empty string.
    void goods(qint64 id, int category, const QString& no, const QString& name, double cost, double sale) {
        db().Exec("insert into "
                  "Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName,LastIn_Price,LastSa_Price) "
                  "values(?,?,?,?,?,?,?)",
                  {id, category + 1, category, no.isEmpty() ? QVariant() : QVariant(no), name, cost, sale});
    }
    // Only for single-value queries such as count(*).
    int count(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).AsInteger();
    }
};

// A goods form opened as the entity manager opens it, without exec().
struct GoodsDialog {
    // Members are destroyed in reverse order, so the form goes before the row and the manager it
    // points to.
    TEntityManager manager;
    TVnQuery row;
    TfrmGoods form;
    GoodsDialog(TFormEntityAction action, const QString& category, qint64 editId = 0) {
        manager.SetCaption("商品基本信息");
        // The caption is set before GetIniParams, which loads the manager's settings.
        manager.GetIniParams();
        manager.Parameter = category;
        // For an edit, the manager's DataSet points at the goods' own row, positioned on its first
        // record.
        if (action == faEdit) {
            CurDBAction->Query("select * from Jb_Goods where Goods_Id=?", {editId}, row);
            row.First();
            manager.DataSet = &row;
        }
        form.FEntityManager = &manager;
        form.FAction = action;
    }
};

// Encodes an 8×8 image of one colour as JPEG in memory; pictureFromMemory compares stored bytes
// with a second call, so equal colours must give equal bytes.
QByteArray jpegBytes(const QColor& colour) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Makes one row per engine and name, called "<engine name>/<case name>"; callers recover the case
// from the part after the slash.
void addRows(const QStringList& names, const std::function<void(const QString&, int)>& add) {
    for (SqlDialect::Engine e : TestDatabase::engines())
        for (const QString& name : names)
            add(SqlDialect(e).name() + "/" + name, int(e));
}

} // namespace

class TestGoods : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void goodsUseTest_data();
    void goodsUseTest();
    void typeDelete_data();
    void typeDelete();
    void typeForm_data() { TestDatabase::addEngineRows(); }
    void typeForm();
    void bandPrices_data();
    void bandPrices();
    void bandPriceFormPicksByKey_data() { TestDatabase::addEngineRows(); }
    void bandPriceFormPicksByKey();
    void priceChangeInOneTransaction_data() { TestDatabase::addEngineRows(); }
    void priceChangeInOneTransaction();
    void goodsForm_data();
    void goodsForm();
    void goodsWithoutNumber_data() { TestDatabase::addEngineRows(); }
    void goodsWithoutNumber();
    void bomLines_data() { TestDatabase::addEngineRows(); }
    void bomLines();
    void unitConversion_data() { TestDatabase::addEngineRows(); }
    void unitConversion();
    void pictureFromMemory_data() { TestDatabase::addEngineRows(); }
    void pictureFromMemory();
};

// Each table that names goods 500: either the goods is in use and nothing
// is deleted, or the row is the goods' own and goes with it. Goods 501's
// rows of the same kind always stay.
void TestGoods::goodsUseTest_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("insert"); // %1 = goods key
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("refusal"); // empty: deleted with the goods
    const QString business = "该货品已有业务来往。不能删除！";
    struct Case {
        const char* name;
        const char* insert;
        const char* table;
        const char* column;
        QString refusal;
    };
    // In each insert, %1 is the goods key and %2 the row key. In "9%2" the 9 is put in front of
    // that key, so row 1's other bill goods is 91 and row 2's is 92.
    const QList<Case> cases{
        {"purchase line", "insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InNum) values(%2,1,%1,5)",
         "Yw_InDetail", "GoodsId_In", business},
        {"sales line", "insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaNum) values(%2,1,%1,5)",
         "Yw_SaDetail", "GoodsId_Sa", business},
        {"transfer line",
         "insert into Yw_DbDetail(DbDetail_Id,DbMainId_Detail,GoodsId_Db,DbNum) values(%2,1,%1,5)",
         "Yw_DbDetail", "GoodsId_Db", business},
        {"plan line", "insert into Yw_ScPlanDetail(ScDetail_Id,ScMain_Id,GoodsId_Sc,ScNum) values(%2,1,%1,5)",
         "Yw_ScPlanDetail", "GoodsId_Sc", business},
        {"ledger row", "insert into Yw_KcData(KcData_Id,GoodsId_Kc,PosiId_Kc,Pc,KcNum) values(%2,%1,1,'',0)",
         "Yw_KcData", "GoodsId_Kc", business},
        {"ledger allocation",
         "insert into Yw_KcData_Change(KcChangeId,ObjType,ObjId,KcId_Change,UseNum,GoodsId_Change) "
         "values(%2,'SA',1,1,1,%1)",
         "Yw_KcData_Change", "GoodsId_Change", business},
        {"material of another bill",
         "insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum) values(%2,9%2,%1,1)",
         "Jb_GoodsBom", "GoodsId_Yl_Bom", "该货品是其他成品的BOM原料，不能删除！"},
        {"own bill",
         "insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum) values(%2,%1,9%2,1)",
         "Jb_GoodsBom", "GoodsId_Cp_Bom", ""},
        {"band price",
         "insert into Jb_Goods_SaPrice(GoodsSaPirce_Id,GoodsId_SaPrice,SaNum_Min,SaNum_Max,SaPrice) "
         "values(%2,%1,1,9,3)",
         "Jb_Goods_SaPrice", "GoodsId_SaPrice", ""},
        {"price history",
         "insert into Jb_Goods_PriceChange(PriceChange_Id,GoodsId_PriceChange,SaPrice) values(%2,%1,3)",
         "Jb_Goods_PriceChange", "GoodsId_PriceChange", ""},
        {"picture", "insert into Jb_OleData(OleData_Id,ObjType,ObjId) values(%2,'商品信息1',%1)",
         "Jb_OleData", "ObjId", ""},
    };
    QStringList names;
    for (const Case& c : cases)
        names << c.name;
    addRows(names, [&](const QString& row, int engine) {
        // indexOf on the part after the slash maps a row name back to its case, so case names have
        // to be unique.
        const Case& c = cases[names.indexOf(row.section('/', 1))];
        QTest::newRow(qPrintable(row))
            << engine << QString(c.insert) << QString(c.table) << QString(c.column) << c.refusal;
    });
}

void TestGoods::goodsUseTest() {
    QFETCH(int, engine);
    QFETCH(QString, insert);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, refusal);
    Fixture f(engine);
    // arg fills the lowest-numbered marker first: goods into %1, row key into %2.
    f.db().Exec(insert.arg(500).arg(1));
    f.db().Exec(insert.arg(501).arg(2));
    // One count query, with the key as parameter, serves both goods.
    const QString rowsOf = "select count(*) from " + table + " where " + column + "=?";

    // A refused delete has to leave both the goods and the row that names it.
    const TEntityOutcome outcome = DeleteGoods(500, false);
    if (!refusal.isEmpty()) {
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, refusal);
        QCOMPARE(f.count("select count(*) from Jb_Goods where Goods_Id=500"), 1);
        QCOMPARE(f.count(rowsOf, {500}), 1);
    } else {
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        QCOMPARE(f.count("select count(*) from Jb_Goods where Goods_Id=500"), 0);
        QCOMPARE(f.count(rowsOf, {500}), 0);
    }
    // Whatever happened to 500, goods 501's row of the same kind is untouched.
    QCOMPARE(f.count(rowsOf, {501}), 1);
}

// A type with subtypes or goods, and a category root, stay.
void TestGoods::typeDelete_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<qint64>("typeId");
    QTest::addColumn<QString>("refusal");
    // Each name lines up with the entry at the same index in expected.
    const QStringList names{"root", "with subtype", "with goods", "empty leaf"};
    const QList<QPair<qint64, QString>> expected{
        {1, "对不起，商品类别的根分类不能删除！"},
        {40, "对不起，该商品类型下还有下级类型，不能删除！"},
        {42, "对不起，该商品类型下还有商品，不能删除！"},
        {43, ""},
    };
    addRows(names, [&](const QString& row, int engine) {
        const auto& e = expected[names.indexOf(row.section('/', 1))];
        QTest::newRow(qPrintable(row)) << engine << e.first << e.second;
    });
}

void TestGoods::typeDelete() {
    QFETCH(int, engine);
    QFETCH(qint64, typeId);
    QFETCH(QString, refusal);
    Fixture f(engine);
    // Under root 1: 40 with child 41; 42 holding a goods; 43 empty.
    for (const auto& [id, parent] : QList<QPair<int, int>>{{40, 1}, {41, 40}, {42, 1}, {43, 1}})
        f.db().Exec("insert into Jb_GoodsType(MeId,ParentId,TypeName,TypeFlag) values(?,?,?,'原材料信息')",
                    {id, parent, QString("类型%1").arg(id)});
    // Type 42 holds goods 500; types 40 and 43 hold no goods.
    f.db().Exec("update Jb_Goods set TypeId_Goods=42 where Goods_Id=500");

    const TEntityOutcome outcome = DeleteGoodsType(typeId, false);
    QCOMPARE(outcome.ok, refusal.isEmpty());
    QCOMPARE(outcome.message, refusal);
    QCOMPARE(f.count("select count(*) from Jb_GoodsType where MeId=?", {typeId}), refusal.isEmpty() ? 0 : 1);
    // The four types inserted here plus three from the install make 7; a successful delete leaves
    // 6.
    QCOMPARE(f.count("select count(*) from Jb_GoodsType"), refusal.isEmpty() ? 6 : 7);
}

// A new type is placed under the type handed over and belongs to its
// category; a name is required.
void TestGoods::typeForm() {
    QFETCH(int, engine);
    Fixture f(engine);
    TEntityManager manager;
    manager.SetCaption("商品类型管理");
    manager.GetIniParams();
    // Type 1 is the parent of the new type; its TypeFlag 原材料信息 is what the new row has to inherit.
    manager.Parameter = "1";
    {
        TfrmGoodsType form;
        form.FEntityManager = &manager;
        form.FAction = faAdd;
        QVERIFY(form.DoShow());
        // The first click, with an empty name, is refused with the required-field message.
        QVERIFY(!form.Button1Click());
        QCOMPARE(f.messages.lastText(), QString("对不起，【名称】不能为空！"));
        form.TypeNameW->setText("面粉类");
        // This save succeeds, and the scope then destroys the form before the row is read.
        QVERIFY(form.Button1Click());
    }
    TVnQuery row;
    f.db().Query("select * from Jb_GoodsType where TypeName='面粉类'", {}, row);
    QCOMPARE(row.RecordCount(), 1);
    row.First();
    QCOMPARE(row.FieldByName("ParentId").AsInteger(), 1);
    QCOMPARE(row.FieldByName("TypeFlag").AsString(), QString("原材料信息"));
    QCOMPARE(row.FieldByName("OrdNo").AsInteger(), 1);
}

void TestGoods::bandPrices_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<qint64>("goodsId");
    QTest::addColumn<QString>("minNum");
    QTest::addColumn<QString>("maxNum");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("refusal");
    struct Case {
        const char* name;
        qint64 goods;
        const char* min;
        const char* max;
        const char* price;
        QString refusal;
    };
    const QList<Case> cases{
        {"band", 500, "10", "50", "18.5", ""},
        {"one quantity", 500, "10", "10", "18", ""},
        {"minimum above maximum", 500, "10", "5", "18", "最小值大于最大值！"},
        {"minimum not a number", 500, "十", "50", "18", "对不起，【最少销售量】为数值！"},
        {"maximum missing", 500, "10", "", "18", "对不起，【最大销售量】不能为空！"},
        {"price not a number", 500, "10", "50", "1,8", "对不起，【销售价格】为数值！"},
        {"no goods chosen", 0, "10", "50", "18", "对不起，请选择商品！"},
        {"goods deleted meanwhile", 777, "10", "50", "18", "对不起，该商品不存在或已被其他用户删除！"},
    };
    QStringList names;
    for (const Case& c : cases)
        names << c.name;
    addRows(names, [&](const QString& row, int engine) {
        const Case& c = cases[names.indexOf(row.section('/', 1))];
        QTest::newRow(qPrintable(row))
            << engine << c.goods << QString(c.min) << QString(c.max) << QString(c.price) << c.refusal;
    });
}

void TestGoods::bandPrices() {
    QFETCH(int, engine);
    QFETCH(qint64, goodsId);
    QFETCH(QString, minNum);
    QFETCH(QString, maxNum);
    QFETCH(QString, price);
    QFETCH(QString, refusal);
    Fixture f(engine);
    const TEntityOutcome outcome = AddBandPrice(goodsId, minNum, maxNum, price, false);
    QCOMPARE(outcome.message, refusal);
    // The fixture has no band rows, so the whole table is counted.
    QCOMPARE(f.count("select count(*) from Jb_Goods_SaPrice"), refusal.isEmpty() ? 1 : 0);
    if (refusal.isEmpty()) {
        TVnQuery q;
        f.db().Query("select * from Jb_Goods_SaPrice", {}, q);
        q.First();
        QCOMPARE(q.FieldByName("GoodsId_SaPrice").AsLargeInt(), goodsId);
        QCOMPARE(q.FieldByName("SaNum_Min").AsFloat(), minNum.toDouble());
        QCOMPARE(q.FieldByName("SaNum_Max").AsFloat(), maxNum.toDouble());
        QCOMPARE(q.FieldByName("SaPrice").AsFloat(), price.toDouble());
    }
}

// Two goods of one name: the band belongs to the one chosen, not to the
// first found by name.
void TestGoods::bandPriceFormPicksByKey() {
    QFETCH(int, engine);
    Fixture f(engine);
    // Both goods now share one name, so only the key kept with each combo entry tells them apart.
    f.db().Exec("update Jb_Goods set GoodsName='同名饼干' where Goods_Id in (500,501)");
    TfrmGoodsPrice form;
    QVERIFY(form.FormShow());
    QCOMPARE(form.cbGoods->count(), 2);
    // findData looks up the goods key stored as item data.
    const int second = form.cbGoods->findData(501);
    QVERIFY(second >= 0);
    form.cbGoods->setCurrentIndex(second);
    form.SaNum_MinW->setText("1");
    form.SaNum_MaxW->setText("9");
    form.SaPriceW->setText("7");
    // The band has to be written for 501 and listed once in the grid.
    QVERIFY(form.btnAddClick());
    QCOMPARE(f.count("select count(*) from Jb_Goods_SaPrice where GoodsId_SaPrice=501"), 1);
    QCOMPARE(f.count("select count(*) from Jb_Goods_SaPrice where GoodsId_SaPrice=500"), 0);
    QCOMPARE(form.tbBands->rowCount(), 1);

    // The queued true answers the confirmation question that delete asks.
    f.messages.answers.enqueue(true);
    form.tbBands->selectRow(0);
    QVERIFY(form.btnDelClick());
    QCOMPARE(f.count("select count(*) from Jb_Goods_SaPrice"), 0);
}

// The history row and the goods' prices change together or not at all.
void TestGoods::priceChangeInOneTransaction() {
    QFETCH(int, engine);
    Fixture f(engine);
    // The buying price 11 and unit price 2.5 are given, the sale price is empty, and the handler
    // gets 21 characters.
    TPriceChange change{500, "11", "", "2.5", "2026-03-01", QString(21, u'人'), "调价"};
    QVERIFY(AddPriceChange(change, false).ok);
    TVnQuery goods;
    f.db().Query("select LastIn_Price,LastSa_Price,Unit2_Price from Jb_Goods where Goods_Id=500", {}, goods);
    goods.First();
    QCOMPARE(goods.FieldByName("LastIn_Price").AsFloat(), 11.0);
    // An empty sale price is written to the goods as 0.
    QCOMPARE(goods.FieldByName("LastSa_Price").AsFloat(), 0.0); // empty is 0
    QCOMPARE(goods.FieldByName("Unit2_Price").AsFloat(), 2.5);
    TVnQuery history;
    f.db().Query("select * from Jb_Goods_PriceChange", {}, history);
    QCOMPARE(history.RecordCount(), 1);
    history.First();
    // Of the 21 characters, 20 are kept.
    QCOMPARE(history.FieldByName("ChangeJbr").AsString(), QString(20, u'人'));
    QCOMPARE(history.FieldByName("ChangeDate").AsString(), QString("2026-03-01 00:00:00"));

    // The goods is gone by the time the prices are written: no history row either.
    change.goodsId = 777;
    const TEntityOutcome gone = AddPriceChange(change, false);
    QVERIFY(!gone.ok);
    QCOMPARE(gone.message, QString("对不起，该商品不存在或已被其他用户删除！"));
    QCOMPARE(f.count("select count(*) from Jb_Goods_PriceChange"), 1);

    // A price that is not a number writes nothing.
    change.goodsId = 501;
    // Goods 501 exists, so only the bad number causes the refusal.
    change.saPrice = "abc";
    QCOMPARE(AddPriceChange(change, false).message, QString("对不起，【最新售价】为数值！"));
    QCOMPARE(f.count("select count(*) from Jb_Goods_PriceChange"), 1);
    // Goods 501 keeps the sale price 20 it got from the fixture.
    QCOMPARE(f.count("select count(*) from Jb_Goods where Goods_Id=501 and LastSa_Price=20"), 1);

    // Deleting the newest change keeps the goods' prices.
    QVERIFY(DeletePriceChange(history.FieldByName("PriceChange_Id").AsLargeInt(), false).ok);
    QCOMPARE(f.count("select count(*) from Jb_Goods where Goods_Id=500 and LastIn_Price=11"), 1);
}

// The goods form's checks before anything is written.
void TestGoods::goodsForm_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QString>("conversion");
    QTest::addColumn<QString>("refusal");
    struct Case {
        const char* name;
        const char* category;
        const char* number;
        const char* cost;
        const char* sale;
        const char* conversion;
        QString refusal;
    };
    const QList<Case> cases{
        {"product", "1", "N-1", "5", "4", "12", ""},
        {"agency below cost", "2", "N-1", "5", "4.99", "", "对不起，销售价不能低于进货价。"},
        {"agency zero price", "2", "N-1", "5", "0", "", "对不起，销售价不能为零。"},
        {"agency cost not a number", "2", "N-1", "", "4", "", ""},
        {"cost not a number", "1", "N-1", "abc", "4", "", "对不起，【成本】为数值！"},
        {"conversion not a number", "1", "N-1", "5", "6", "1箱", "对不起，【单位换算】为数值！"},
        {"number of another goods", "0", "cp-500", "5", "6", "", "对不起，已存在〖cp-500〗的资料!"},
    };
    QStringList names;
    for (const Case& c : cases)
        names << c.name;
    addRows(names, [&](const QString& row, int engine) {
        const Case& c = cases[names.indexOf(row.section('/', 1))];
        QTest::newRow(qPrintable(row))
            << engine << QString(c.category) << QString(c.number) << QString(c.cost) << QString(c.sale)
            << QString(c.conversion) << c.refusal;
    });
}

void TestGoods::goodsForm() {
    QFETCH(int, engine);
    QFETCH(QString, category);
    QFETCH(QString, number);
    QFETCH(QString, cost);
    QFETCH(QString, sale);
    QFETCH(QString, conversion);
    QFETCH(QString, refusal);
    Fixture f(engine);
    GoodsDialog d(faAdd, category);
    QVERIFY(d.form.DoShow());
    d.form.GoodsNoW->setText(number);
    d.form.GoodsNameW->setText("新商品");
    d.form.LastIn_PriceW->setText(cost);
    d.form.LastSa_PriceW->setText(sale);
    d.form.Unit2_NumW->setText(conversion);
    // The save result, the last message and the row count all have to agree with the expected
    // refusal.
    QCOMPARE(d.form.btnOkClick(), refusal.isEmpty());
    QCOMPARE(f.messages.lastText(), refusal);
    QCOMPARE(
        f.count("select count(*) from Jb_Goods where GoodsName='新商品' and GoodsType=?", {category.toInt()}),
        refusal.isEmpty() ? 1 : 0);
}

// Goods without a number are never duplicates of each other, also after an
// edit wrote the empty number back; continuous add keeps what was typed.
void TestGoods::goodsWithoutNumber() {
    QFETCH(int, engine);
    Fixture f(engine);
    {
        GoodsDialog d(faAdd, "1");
        QVERIFY(d.form.DoShow());
        // With continuous add on, a save keeps the dialog open for the next goods.
        d.form.cbContinue->setChecked(true);
        d.form.GoodsNameW->setText("无编号一");
        d.form.UnitW->setText("盒");
        d.form.LastSa_PriceW->setText("9");
        QVERIFY(d.form.btnOkClick());
        QCOMPARE(f.messages.lastText(), QString("保存成功！请继续"));
        // The name is cleared while the unit stays. The second save retypes only the name, yet the
        // count below finds both goods with unit 盒 and price 9.
        QVERIFY(d.form.GoodsNameW->text().isEmpty());
        QCOMPARE(d.form.UnitW->text(), QString("盒"));
        d.form.GoodsNameW->setText("无编号二");
        QVERIFY(d.form.btnOkClick());
    }
    QCOMPARE(f.count("select count(*) from Jb_Goods where Unit='盒' and LastSa_Price=9 and GoodsType=1"), 2);
    const qint64 first =
        f.db().ScalarQuery("select Goods_Id from Jb_Goods where GoodsName='无编号一'").AsLargeInt();
    {
        // Editing the first goods writes its empty number back.
        GoodsDialog d(faEdit, "1", first);
        QVERIFY(d.form.DoShow());
        d.form.GoodsNameW->setText("无编号一改");
        QVERIFY(d.form.btnOkClick());
    }
    {
        GoodsDialog d(faAdd, "1");
        QVERIFY(d.form.DoShow());
        d.form.GoodsNameW->setText("无编号三");
        // The third goods without a number is still not taken for a duplicate.
        QVERIFY(d.form.btnOkClick());
    }
    // Both null and empty are counted, because the stored form of an empty number may be either.
    QCOMPARE(f.count("select count(*) from Jb_Goods where GoodsNo is null or GoodsNo=''"), 3);
}

// The same material once per bill, also when a line is edited.
void TestGoods::bomLines() {
    QFETCH(int, engine);
    Fixture f(engine);
    f.goods(600, 0, "YL-600", "面粉", 3, 0);
    f.goods(601, 0, "YL-601", "砂糖", 4, 0);
    f.db().Exec("insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum) values(1,500,600,2)");
    f.db().Exec("insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum) values(2,500,601,1)");
    const QString twice = "已存在该物料资料！";
    QCOMPARE(BomLineProblem(&f.db(), 500, 600, 0), twice);
    QCOMPARE(BomLineProblem(&f.db(), 500, 600, 2), twice); // line 2 edited to flour
    QCOMPARE(BomLineProblem(&f.db(), 500, 600, 1), QString());
    QCOMPARE(BomLineProblem(&f.db(), 501, 600, 0), QString());
    QCOMPARE(BomLineProblem(&f.db(), 500, 500, 0), QString("对不起，成品不能作为自己的物料！"));

    // Through the line form: the refused line is not written.
    TEntityManager manager;
    manager.SetCaption("商品BOM信息");
    manager.GetIniParams();
    // Parameter carries the product key whose bill gets the line.
    manager.Parameter = "500";
    TfrmGoodsBom_Add form;
    form.FEntityManager = &manager;
    form.FAction = faAdd;
    QVERIFY(form.DoShow());
    QVERIFY(form.SetMaterial("601"));
    form.UseNumW->setText("3");
    QVERIFY(!form.btnOkClick());
    QCOMPARE(f.messages.lastText(), twice);
    form.UseNumW->setText("三");
    f.goods(602, 0, "YL-602", "黄油", 5, 0);
    // Butter is a new material, so only the quantity 三 is left to refuse.
    QVERIFY(form.SetMaterial("602"));
    QVERIFY(!form.btnOkClick());
    QCOMPARE(f.messages.lastText(), QString("对不起，【数量】为数值！"));
    form.UseNumW->setText("0.5");
    QVERIFY(form.btnOkClick());
    // Only the accepted 0.5 line is added, giving 3 lines.
    QCOMPARE(f.count("select count(*) from Jb_GoodsBom where GoodsId_Cp_Bom=500"), 3);
}

void TestGoods::unitConversion() {
    QFETCH(int, engine);
    Fixture f(engine);
    // Input that is not a plain number is refused and nothing is written.
    QCOMPARE(SaveUnitConversion(500, "12;drop table Jb_Goods", false).message,
             QString("对不起，【单位转换】为数值！"));
    QCOMPARE(SaveUnitConversion(500, "", false).message, QString("对不起，【单位转换】不能为空！"));
    QVERIFY(SaveUnitConversion(500, "12.5", false).ok);
    QCOMPARE(f.db().ScalarQuery("select Unit2_Num from Jb_Goods where Goods_Id=500").AsFloat(), 12.5);
    // Exactly one goods has the new value, so goods 501 is unchanged.
    QCOMPARE(f.count("select count(*) from Jb_Goods where Unit2_Num=12.5"), 1);
}

// The picture goes to the database from memory; saving without a new
// picture writes nothing; no file appears in the program home.
void TestGoods::pictureFromMemory() {
    QFETCH(int, engine);
    Fixture f(engine);
    {
        // Kind 1 stores its picture with ObjType 商品信息1, as checked below.
        TfrmGoodsPic form("成品甲", "500", GoodsPictureKind(1));
        QVERIFY(form.FormShow());
        // Saving without a loaded picture succeeds and writes no row.
        QVERIFY(form.SaveChanged());
        QCOMPARE(f.count("select count(*) from Jb_OleData where ObjId=500"), 0);
        const QString file = f.home.file("in.jpg");
        f.home.writeFile("in.jpg", jpegBytes(Qt::red));
        QVERIFY(form.LoadFile(file));
        // The file is removed before the save, so the bytes have to come from memory.
        QFile::remove(file);
        QVERIFY(form.SaveChanged());
    }
    QCOMPARE(f.count("select count(*) from Jb_OleData where ObjId=500 and ObjType='商品信息1'"), 1);
    TfrmGoodsPic again("成品甲", "500", GoodsPictureKind(1));
    QVERIFY(again.FormShow());
    // A new form reads the same bytes back from the database.
    QCOMPARE(again.PictureBytes(), jpegBytes(Qt::red));
    // No JPEG is left in the home after the save.
    QCOMPARE(QDir(f.home.path()).entryList({"*.jpg"}, QDir::Files), QStringList());
}

QTEST_MAIN(TestGoods)
#include "tst_goods.moc"
