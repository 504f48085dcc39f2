/*
 * Drives the multi-pick goods dialog and the single-choice goods dialog against a fixture database
 * on each engine, and checks the lines they write and the rows they hand back. Each test seeds
 * goods with addGoods and opens an empty line cache for a module's detail table with openLines. It
 * then builds the form over that cache with head key 77 and calls FormShow before touching any
 * widget. Goods are narrowed by setting the search text, which the tests expect to requery qrMain
 * at once. Adding goes through btnAdd, AddCurrentGoods or the Enter key, while the last test opens
 * each shipped goods and tree-filter query directly, without a form.
 */
#include "ADOCachedControl.h"
#include "DialogFixture.h"
#include "GoodsPick.h"
#include "IniInfo.h"
#include "InvxAppUi.h"
#include "LinesGrid.h"
#include "ObjTypeTree.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "frm_InvxSerOnly_Tv.h"
#include "frm_InvxSer_Mui_Tv.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A finished product sold by the box of 24 bottles, with two price bands
// that share the quantity 10.
void addGoods(TDBAction& db) {
    // Type 31 hangs under type 3, which addGoods does not insert; the tree test expects it to be
    // the only child of the finished-goods root.
    db.Exec("insert into Jb_GoodsType(MeId,ParentId,TypeName,OrdNo,TypeFlag) "
            "values(31,3,'饮料',1,'生产成品信息')");
    // CP901 has 24 bottles to a box, a last sale price of 6 and a last purchase price of 3; these
    // are the fallback prices the sales and stock-in rows expect.
    db.Exec("insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName,Unit,Unit2,Unit2_Num,"
            "LastSa_Price,LastIn_Price,UseFlag) values(901,31,1,'CP901','橙汁','箱','瓶',24,6,3,1)");
    // CP902 has no second unit and a null last purchase price, which a stock-in line turns into 0;
    // the doubled quote stores O'Brien for the quote search.
    db.Exec("insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName,Unit,Unit2,Unit2_Num,"
            "LastSa_Price,LastIn_Price,UseFlag) values(902,3,1,'CP902','O''Brien 饼干','盒','',0,8,null,1)");
    // CP903's name holds a percent sign so the search test can check that it is matched literally.
    db.Exec("insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName,Unit,Unit2,Unit2_Num,"
            "LastSa_Price,LastIn_Price,UseFlag) values(903,3,1,'CP903','100% 果汁','瓶','',0,9,2,1)");
    // The band from 1 to 10 at 5.00 and the band from 10 to 20 at 4.50 overlap at 10; the data
    // rows expect 10 to take the first band.
    db.Exec("insert into Jb_Goods_SaPrice(GoodsSaPirce_Id,GoodsId_SaPrice,SaNum_Min,SaNum_Max,SaPrice) "
            "values(1,901,1,10,5.00)");
    db.Exec("insert into Jb_Goods_SaPrice(GoodsSaPirce_Id,GoodsId_SaPrice,SaNum_Min,SaNum_Max,SaPrice) "
            "values(2,901,10,20,4.50)");
}

// Names the detail table a module's lines go into, its key field, and the field that links a line
// to its head.
struct LineTable {
    QString table;
    QString id;
    QString link;
};

// Any module not listed here, such as the stock-in ones, falls back to Yw_InDetail.
LineTable lineTableOf(const QString& module) {
    if (module == "销售管理")
        return {"Yw_SaDetail", "SaDetail_Id", "SaMain_Id"};
    if (module == "调拨管理")
        return {"Yw_DbDetail", "DbDetail_Id", "DbMainId_Detail"};
    if (module == "生产计划管理")
        return {"Yw_ScPlanDetail", "ScDetail_Id", "ScMain_Id"};
    return {"Yw_InDetail", "InDetail_Id", "InMain_Id"};
}

void openLines(TADOCachedControl& lines, const QString& module) {
    const LineTable t = lineTableOf(module);
    // Binds -1 as the head key so the cache starts with no lines and each test can count exactly
    // what the form added.
    lines.InitData("0", t.table, "select * from " + t.table + " where " + t.link + "=?", t.id, {-1});
}

// Narrows the goods list to one goods number, as a user typing it.
void pickGoods(TfrmInvxSer_Mui_Tv& form, const QString& goodsNo) {
    // Setting the text is expected to requery the goods list at once; the comparison checks that
    // the number matched exactly one goods.
    form.edSer->setText(goodsNo);
    QCOMPARE(form.qrMain->RecordCount(), 1);
}

QStringList goodsNos(TVnGridQuery* q) {
    QStringList nos;
    for (int r = 0; r < q->RecordCount(); ++r)
        nos << q->Value(r, q->FieldIndex("GoodsNo")).toString();
    // Sorted so that comparisons do not depend on the order in which the query returns rows.
    nos.sort();
    return nos;
}

} // namespace

// Each _data slot that only calls addEngineRows runs its test once for every available database
// engine.
class TestGoodsPick : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void addsLineOfKind_data();
    void addsLineOfKind();
    void refusesBadQuantity_data();
    void refusesBadQuantity();
    void searchTextIsLiteral_data();
    void searchTextIsLiteral();
    void treeFiltersByTypeAndSubtypes_data() { TestDatabase::addEngineRows(); }
    void treeFiltersByTypeAndSubtypes();
    void noGoodsQueryDisablesEntry_data() { TestDatabase::addEngineRows(); }
    void noGoodsQueryDisablesEntry();
    void doubleClickRemovesLine_data() { TestDatabase::addEngineRows(); }
    void doubleClickRemovesLine();
    void keyboardWalksToAdd_data();
    void keyboardWalksToAdd();
    void singleChoiceHandsBackRow_data() { TestDatabase::addEngineRows(); }
    void singleChoiceHandsBackRow();
    void shippedGoodsQueries_data() { TestDatabase::addEngineRows(); }
    void shippedGoodsQueries();
};

// Each module's line: quantity (second unit converted), band price for
// sales, last purchase price for stock-in, batch only for stock-in.
void TestGoodsPick::addsLineOfKind_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("goodsNo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("secondUnit");
    QTest::addColumn<QString>("qtyField");
    QTest::addColumn<double>("qty");
    QTest::addColumn<QString>("priceField");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("batchField");
    QTest::addColumn<QString>("batch");
    // Stock-in lines expect today's date as yyyyMMdd for the batch, so the expected value is built
    // at run time.
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    for (auto engine : TestDatabase::engines()) {
        // The engine goes into the row name so a failure shows which database produced it.
        const QByteArray e = engine == SqlDialect::SQLite ? "sqlite " : "pg ";
        const int en = int(engine);
        // 12 lies only in the 10 to 20 band, so the price is 4.50.
        QTest::newRow(e + "sales 12 takes the second band")
            << en << "销售管理"
            << "CP901"
            << "12" << false << "SaNum" << 12.0 << "Sa_Price" << 4.5 << "SaPc"
            << "";
        QTest::newRow(e + "sales exactly 10 takes the first band")
            << en << "销售管理"
            << "CP901"
            << "10" << false << "SaNum" << 10.0 << "Sa_Price" << 5.0 << "SaPc"
            << "";
        // 25 is outside both bands, so the line falls back to CP901's last sale price of 6.
        QTest::newRow(e + "sales outside the bands: last price")
            << en << "销售管理"
            << "CP901"
            << "25" << false << "SaNum" << 25.0 << "Sa_Price" << 6.0 << "SaPc"
            << "";
        // 48 bottles at 24 per box gives 2 boxes, which lies in the first band at 5.00.
        QTest::newRow(e + "sales 48 bottles are 2 boxes")
            << en << "销售管理"
            << "CP901"
            << "48" << true << "SaNum" << 2.0 << "Sa_Price" << 5.0 << "SaPc"
            << "";
        // 1 bottle is 1/24 = 0.0416 of a box, kept as 0.042; that is below the first band's
        // minimum of 1, so the last sale price of 6 applies.
        QTest::newRow(e + "sales 1 bottle to thousandths")
            << en << "销售管理"
            << "CP901"
            << "1" << true << "SaNum" << 0.042 << "Sa_Price" << 6.0 << "SaPc"
            << "";
        // An empty price field skips the price check; a transfer line is expected to have an empty
        // batch.
        QTest::newRow(e + "transfer without batch")
            << en << "调拨管理"
            << "CP901"
            << "3" << false << "DbNum" << 3.0 << "" << 0.0 << "GoodsPc_Db"
            << "";
        // Stock-in takes CP901's last purchase price of 3 and today's batch.
        QTest::newRow(e + "production receipt: today's batch")
            << en << "生产入库管理"
            << "CP901"
            << "2" << false << "InNum" << 2.0 << "In_Price" << 3.0 << "InPc" << today;
        QTest::newRow(e + "stock-in without last price: 0")
            << en << "生产入库管理"
            << "CP902"
            << "1" << false << "InNum" << 1.0 << "In_Price" << 0.0 << "InPc" << today;
        // An empty quantity text counts as 1; planning lines check neither price nor batch.
        QTest::newRow(e + "empty quantity is 1") << en << "生产计划管理"
                                                 << "CP903"
                                                 << "" << false << "ScNum" << 1.0 << "" << 0.0 << ""
                                                 << "";
    }
}

void TestGoodsPick::addsLineOfKind() {
    QFETCH(int, engine);
    QFETCH(QString, module);
    QFETCH(QString, goodsNo);
    QFETCH(QString, typed);
    QFETCH(bool, secondUnit);
    QFETCH(QString, qtyField);
    QFETCH(double, qty);
    QFETCH(QString, priceField);
    QFETCH(double, price);
    QFETCH(QString, batchField);
    QFETCH(QString, batch);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addGoods(f.db());
    TADOCachedControl lines;
    openLines(lines, module);
    TfrmInvxSer_Mui_Tv form(&lines, "77", module);
    form.FormShow();
    pickGoods(form, goodsNo);
    form.edNum->setText(typed);
    // Index 1 selects the second unit; CP901 is the only seeded goods with two units, so the combo
    // must list exactly two.
    if (secondUnit) {
        QCOMPARE(form.cbUnit->count(), 2);
        form.cbUnit->setCurrentIndex(1);
    }
    form.btnAdd->click();
    // Any message text means the add was refused, so that text is printed as the failure reason.
    QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.lastText()));
    QCOMPARE(lines.RecordCount(), 1);
    lines.First();
    QCOMPARE(lines.FieldByName(lineTableOf(module).link).AsString(), QString("77"));
    // A new line has no key value of its own yet; only its link to head 77 is set.
    QCOMPARE(lines.FieldByName(lineTableOf(module).id).AsString(), QString());
    QCOMPARE(lines.FieldByName(qtyField).AsFloat(), qty);
    if (!priceField.isEmpty())
        QCOMPARE(lines.FieldByName(priceField).AsFloat(), price);
    if (!batchField.isEmpty())
        QCOMPARE(lines.FieldByName(batchField).AsString(), batch);
    // After a successful add the form resets the quantity to 1 and clears the search text for the
    // next goods.
    QCOMPARE(form.edNum->text(), QString("1"));
    QCOMPARE(form.edSer->text(), QString());
}

void TestGoodsPick::refusesBadQuantity_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("secondUnit");
    for (auto engine : TestDatabase::engines()) {
        const QByteArray e = engine == SqlDialect::SQLite ? "sqlite " : "pg ";
        QTest::newRow(e + "zero") << int(engine) << "0" << false;
        QTest::newRow(e + "negative") << int(engine) << "-2" << false;
        QTest::newRow(e + "text") << int(engine) << "两箱" << false;
        QTest::newRow(e + "two numbers") << int(engine) << "1.2.3" << false;
        // 0.01 of a bottle is 0.01/24, about 0.0004 of a box, which is zero at the three decimals
        // the one-bottle row keeps.
        QTest::newRow(e + "too small in the second unit") << int(engine) << "0.01" << true;
    }
}

void TestGoodsPick::refusesBadQuantity() {
    QFETCH(int, engine);
    QFETCH(QString, typed);
    QFETCH(bool, secondUnit);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addGoods(f.db());
    TADOCachedControl lines;
    openLines(lines, "销售管理");
    TfrmInvxSer_Mui_Tv form(&lines, "77", "销售管理");
    form.FormShow();
    pickGoods(form, "CP901");
    form.edNum->setText(typed);
    // Index 0 is the box unit; the index is set in every row so the quantity is read in the
    // intended unit.
    form.cbUnit->setCurrentIndex(secondUnit ? 1 : 0);
    // Calls the add step directly to see its false return; a refusal must add no line and show
    // exactly one message that begins with the apology text.
    QVERIFY(!form.AddCurrentGoods());
    QCOMPARE(lines.RecordCount(), 0);
    QCOMPARE(f.messages.messages.size(), 1);
    QVERIFY(f.messages.lastText().startsWith("对不起，"));
}

// The typed text is matched as it is: a quote or a percent sign is no SQL.
void TestGoodsPick::searchTextIsLiteral_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    for (auto engine : TestDatabase::engines()) {
        const QByteArray e = engine == SqlDialect::SQLite ? "sqlite " : "pg ";
        QTest::newRow(e + "quote") << int(engine) << "O'Brien" << QStringList{"CP902"};
        QTest::newRow(e + "percent") << int(engine) << "100%" << QStringList{"CP903"};
        // An underscore is not treated as a single-character wildcard, so CP_0 finds nothing.
        QTest::newRow(e + "underscore matches nothing") << int(engine) << "CP_0" << QStringList{};
        // Lower-case cp90 still finds all three numbers, so matching ignores letter case.
        QTest::newRow(e + "number, any letter case")
            << int(engine) << "cp90" << QStringList{"CP901", "CP902", "CP903"};
        // Text full of quotes must match nothing rather than widen the query.
        QTest::newRow(e + "injection attempt") << int(engine) << "' or '1'='1" << QStringList{};
    }
}

void TestGoodsPick::searchTextIsLiteral() {
    QFETCH(int, engine);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addGoods(f.db());
    TADOCachedControl lines;
    openLines(lines, "销售管理");
    TfrmInvxSer_Mui_Tv form(&lines, "77", "销售管理");
    form.FormShow();
    form.edSer->setText(text);
    QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.lastText()));
    // The query must stay open even when the text matches nothing.
    QVERIFY(form.qrMain->Active());
    QCOMPARE(goodsNos(form.qrMain), found);
}

// Sales trees leave out raw materials; a click narrows the list to the type
// and the types below it.
void TestGoodsPick::treeFiltersByTypeAndSubtypes() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addGoods(f.db());
    TADOCachedControl lines;
    openLines(lines, "销售管理");
    TfrmInvxSer_Mui_Tv form(&lines, "77", "销售管理");
    form.FormShow();
    QStringList roots;
    for (int i = 0; i < form.TvMain->topLevelItemCount(); ++i)
        roots << form.TvMain->topLevelItem(i)->text(0);
    // Only the agency goods root and the finished goods root are expected; raw materials are left
    // out of the sales tree.
    QCOMPARE(roots, (QStringList{"代理商品", "生产成品"}));
    QTreeWidgetItem* product = form.TvMain->topLevelItem(1);
    QCOMPARE(product->childCount(), 1);
    form.TvMain->setCurrentItem(product);
    // The list is filtered by calling the click handler after the node is selected.
    form.TvMainClick();
    // The finished-goods root lists its own goods 902 and 903, plus 901 from subtype 31.
    QCOMPARE(goodsNos(form.qrMain), (QStringList{"CP901", "CP902", "CP903"}));
    form.TvMain->setCurrentItem(product->child(0));
    form.TvMainClick();
    // Type 31 holds only CP901.
    QCOMPARE(goodsNos(form.qrMain), QStringList{"CP901"});
}

void TestGoodsPick::noGoodsQueryDisablesEntry() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addGoods(f.db());
    TADOCachedControl lines;
    openLines(lines, "原料进货管理");
    // The form's module has no goods query, so Kind stays the module name and entry is disabled;
    // the lines are opened for another module only so the form has a cache.
    TfrmInvxSer_Mui_Tv form(&lines, "77", "外协加工管理");
    form.FormShow();
    QCOMPARE(form.Kind(), QString("外协加工管理"));
    QVERIFY(!form.pnEntry->isEnabled());
    QVERIFY(!form.qrMain->Active());
    QCOMPARE(form.qrMain->RecordCount(), 0);
    // A click on the disabled add button must leave the lines untouched.
    form.btnAdd->click();
    QCOMPARE(lines.RecordCount(), 0);
}

void TestGoodsPick::doubleClickRemovesLine() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addGoods(f.db());
    TADOCachedControl lines;
    openLines(lines, "调拨管理");
    TfrmInvxSer_Mui_Tv form(&lines, "77", "调拨管理");
    form.FormShow();
    // Adds CP901, CP902 and CP903 in that order, one line each.
    for (const char* no : {"CP901", "CP902", "CP903"}) {
        pickGoods(form, no);
        form.btnAdd->click();
    }
    QCOMPARE(form.dbgDetail->model()->rowCount(), 3);
    const QModelIndex second = form.dbgDetail->model()->index(1, 0);
    // Emits the view's doubleClicked signal directly on row 1, in place of a mouse double-click on
    // the second line.
    form.dbgDetail->doubleClicked(second);
    QCOMPARE(lines.RecordCount(), 2);
    // The remaining lines keep their order, 901 then 903, so row 1 (CP902) is the one removed.
    QCOMPARE(lines.Value(0, lines.FieldIndex("GoodsId_Db")).toLongLong(), 901);
    QCOMPARE(lines.Value(1, lines.FieldIndex("GoodsId_Db")).toLongLong(), 903);
}

// Enter walks search text -> quantity -> (batch ->) add; the add empties
// the search text and returns to it.
void TestGoodsPick::keyboardWalksToAdd_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<bool>("batchStep");
    QTest::newRow("sales: quantity adds") << "销售管理" << false;
    QTest::newRow("stock-in: batch adds") << "生产入库管理" << true;
}

void TestGoodsPick::keyboardWalksToAdd() {
    QFETCH(QString, module);
    QFETCH(bool, batchStep);
    // Runs on SQLite only, because what is tested here is focus handling, not SQL.
    DialogFixture f{SqlDialect::SQLite};
    QVERIFY(f.ok());
    addGoods(f.db());
    TADOCachedControl lines;
    openLines(lines, module);
    TfrmInvxSer_Mui_Tv form(&lines, "77", module);
    form.FormShow();
    // The form must be shown and active for key clicks and focusWidget to behave as they do in
    // use.
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edSer->setFocus();
    QTest::keyClicks(form.edSer, "CP903");
    QTest::keyClick(form.edSer, Qt::Key_Return);
    // Return in the search box moves on to the quantity box.
    QCOMPARE(form.focusWidget(), form.edNum);
    QTest::keyClick(form.edNum, Qt::Key_Return);
    if (batchStep) {
        QCOMPARE(form.focusWidget(), form.edPc);
        // For stock-in, Return in the quantity box only moves to the batch box, and nothing is
        // added yet.
        QCOMPARE(lines.RecordCount(), 0);
        QTest::keyClick(form.edPc, Qt::Key_Return);
    }
    QCOMPARE(lines.RecordCount(), 1);
    // After the add, focus is back in an emptied search box, ready for the next goods.
    QCOMPARE(form.focusWidget(), form.edSer);
    QCOMPARE(form.edSer->text(), QString());
}

void TestGoodsPick::singleChoiceHandsBackRow() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addGoods(f.db());
    TVnQuery chosen;
    // The single-choice form writes its pick into chosen rather than into a line cache.
    TfrmInvxSerOnly_Tv form(&chosen, "生产计划管理");
    form.FormShow();
    // The planning module maps to a kind of its own, and the grid's hint is that kind followed by
    // _待选.
    QCOMPARE(form.Kind(), QString("生产计划成品信息"));
    QCOMPARE(form.dbgMain->Hint(), QString("生产计划成品信息_待选"));
    QCOMPARE(form.qrMain->RecordCount(), 3);
    // Record number 1 is expected to be CP902.
    form.qrMain->SetRecNo(1);
    form.btnOk->click();
    QVERIFY(form.Result());
    QCOMPARE(chosen.FieldByName("GoodsNo").AsString(), QString("CP902"));

    TVnQuery none;
    // The third argument replaces the goods query; this one matches no goods, so OK has nothing to
    // hand back and Result is false.
    TfrmInvxSerOnly_Tv empty(&none, "销售管理", "select * from Jb_Goods where Goods_Id<0");
    empty.FormShow();
    empty.btnOk->click();
    QVERIFY(!empty.Result());
}

// Every kind of the shipped settings has a goods list with the columns a
// line needs, and a type filter that runs with a list of type ids.
void TestGoodsPick::shippedGoodsQueries() {
    QFETCH(int, engine);
    // The fixture is built with true here, as in the other tests that read type and goods rows
    // they do not insert themselves.
    DialogFixture f{SqlDialect::Engine(engine), true};
    QVERIFY(f.ok());
    const QStringList modules{"原料进货管理", "代理产品进货管理", "生产入库管理",
                              "销售管理",     "调拨管理",         "生产计划管理"};
    const QStringList needed{"Goods_Id", "GoodsNo",   "GoodsName",    "Unit",
                             "Unit2",    "Unit2_Num", "LastSa_Price", "LastIn_Price"};
    // Every type id in the database is passed to each tree filter so that it can return goods of
    // all types.
    QList<qint64> allTypes;
    TVnQuery types;
    f.db().Query("select MeId from Jb_GoodsType", {}, types);
    for (types.First(); !types.Eof(); types.Next())
        allTypes << types.FieldByName("MeId").AsLargeInt();
    for (const QString& module : modules) {
        const QString kind = GoodsPick::KindOfModule(module);
        // A kind equal to its module means KindOfModule found no mapping for it.
        QVERIFY2(kind != module, qPrintable(module));
        for (const QString& sql :
             {GoodsPick::GoodsQuery(kind),
              TObjTypeTreeFun::ReplaceTvIds(GoodsPick::TreeFilterSql(module, kind), allTypes)}) {
            QVERIFY2(!sql.isEmpty(), qPrintable(kind));
            TVnGridQuery q;
            QVERIFY2(q.Open(sql), qPrintable(kind + ": " + q.LastError()));
            for (const QString& field : needed)
                QVERIFY2(q.FieldIndex(field) >= 0, qPrintable(kind + " " + field));
            // Each query must also return at least one goods row from the shipped data.
            QVERIFY2(q.RecordCount() > 0, qPrintable(kind));
        }
    }
    TVnGridQuery sales;
    QVERIFY(sales.Open(GoodsPick::GoodsQuery("销售商品信息")));
    // The sales goods list must also carry the KcNum column.
    QVERIFY(sales.FieldIndex("KcNum") >= 0);
    QVERIFY(f.messages.messages.isEmpty());
}

QTEST_MAIN(TestGoodsPick)
#include "tst_goodspick.moc"
