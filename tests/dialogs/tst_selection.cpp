/*
 * Tests the generic pick dialogs: ExectSerGen's choose-one flow, the search panel of the generic
 * grid form, the tree filter of the single-list browser, and the multi-pick form that copies
 * chosen goods into detail lines. Customers are seeded with addCustomers. A modal dialog is
 * answered by a callback that is registered with OnNextModal before the call that opens it. Tests
 * run on every engine, and the helpers read results back as sorted ids or as tree nodes found by
 * their UserRole id.
 */
#include "ADOCachedControl.h"
#include "DialogFixture.h"
#include "IniInfo.h"
#include "Operation.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnSearchPanel.h"
#include "frm_SerGen.h"
#include "frm_SerGen_Mui.h"
#include "frm_SerOnly.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QString kCustomers =
    "select * from Jb_Client where ClientType=0 and ClientName like ? order by Client_Id";

void addCustomers(TDBAction& db, const QStringList& names) {
    int id = 900;
    for (const QString& name : names)
        db.Exec("insert into Jb_Client(Client_Id,ClientType,ClientNo,ClientName) values(?,0,?,?)",
                {++id, QString("KH%1").arg(id), name});
}

QList<qint64> goodsIds(TVnGridQuery* q) {
    QList<qint64> ids;
    // Walks the query from First to Eof, which leaves its cursor at the end, and sorts the ids so
    // row order does not matter.
    for (q->First(); !q->Eof(); q->Next())
        ids << q->FieldByName("Goods_Id").AsLargeInt();
    std::sort(ids.begin(), ids.end());
    return ids;
}

QTreeWidgetItem* findNode(QTreeWidget* tree, qint64 id) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toLongLong() == id)
            return *it;
    return nullptr;
}

} // namespace

class TestSelection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void exectSerGen_data();
    void exectSerGen();
    void serGenSearchIsBound_data() { TestDatabase::addEngineRows(); }
    void serGenSearchIsBound();
    void serOnlyTreeFilters_data() { TestDatabase::addEngineRows(); }
    void serOnlyTreeFilters();
    void serGenMuiCopiesIntoLines_data() { TestDatabase::addEngineRows(); }
    void serGenMuiCopiesIntoLines();
};

// One row is the choice at once; none shows the dialog and yields false
// even after "确定"; several let the user pick.
void TestSelection::exectSerGen_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("chosen");
    for (auto engine : TestDatabase::engines()) {
        const QByteArray e = engine == SqlDialect::SQLite ? "sqlite " : "pg ";
        // Nothing matches, yet the dialog still opens, and OK yields false.
        QTest::newRow(e + "none") << int(engine) << "无此%" << true << false << "";
        // Only 鲜味餐厅 matches, so it is chosen without a dialog.
        QTest::newRow(e + "one") << int(engine) << "鲜味%" << false << true << "鲜味餐厅";
        QTest::newRow(e + "many") << int(engine) << "%" << true << true << "O'Brien 商行";
    }
}

void TestSelection::exectSerGen() {
    QFETCH(int, engine);
    QFETCH(QString, pattern);
    QFETCH(bool, dialog);
    QFETCH(bool, result);
    QFETCH(QString, chosen);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addCustomers(f.db(), {"鲜味餐厅", "O'Brien 商行", "100% 超市"});
    TOperation op("-1", "系统管理员", "-1");
    TVnGridQuery query;
    bool shown = false;
    QObject watch;
    // Registers the answer for the next modal dialog before ExectSerGen opens it; shown records
    // whether that happened.
    OnNextModal(
        &watch,
        [](QWidget* w) {
            auto* form = qobject_cast<TfrmSerGen*>(w);
            QVERIFY(form);
            QCOMPARE(form->windowTitle(), QString("客户信息"));
            // With several rows, the callback picks row 1, the second customer by Client_Id:
            // O'Brien 商行, id 902.
            if (form->DbgMain->Query()->RecordCount() > 1)
                form->DbgMain->View()->setCurrentIndex(form->DbgMain->Query()->index(1, 0));
            form->btnOk->click();
        },
        &shown);
    // The pattern is written into the SQL as it stands; none of the row patterns contains a quote.
    const QString sql =
        "select * from Jb_Client where ClientType=0 and ClientName like '" + pattern + "' order by Client_Id";
    QCOMPARE(op.ExectSerGen(&query, "客户信息", "ClientName", sql), result);
    if (!dialog)
        QCoreApplication::processEvents(); // let a wrongly shown dialog be seen
    QCOMPARE(shown, dialog);
    if (result)
        QCOMPARE(query.FieldByName("ClientName").AsString(), chosen);
}

// The search bar of "客户信息_查" finds a name with a quote and a percent
// sign as typed, and only customers.
void TestSelection::serGenSearchIsBound() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addCustomers(f.db(), {"鲜味餐厅", "O'Brien 商行", "100% 超市"});
    // A supplier, ClientType 1, whose name also starts with O'Brien; the customer search must not
    // find it.
    f.db().Exec("insert into Jb_Client(Client_Id,ClientType,ClientName) values(990,1,'O''Brien 供应')");
    TVnGridQuery query;
    QVERIFY(query.Open("select * from Jb_Client order by Client_Id"));
    TfrmSerGen form(&query);
    form.setWindowTitle("客户信息");
    form.FormShow();
    TVnSearchPanel* search = form.VnSearchPanel1;
    // With the title 客户信息, the panel is expected to use the 客户信息_查 search settings.
    QCOMPARE(search->TableName, QString("客户信息_查"));
    QVERIFY(search->CBFieldName->findText("名称") >= 0);
    for (const QString& text : {QString("O'Brien"), QString("100%")}) {
        search->CBFieldName->setCurrentIndex(search->CBFieldName->findText("名称"));
        search->SearchParam->setEditText(text);
        search->SearchButtonClick();
        QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.lastText()));
        // Exactly one row must come back, the customer whose name starts with the typed text, with
        // the quote and the percent sign matched literally.
        QCOMPARE(query.RecordCount(), 1);
        QVERIFY(query.FieldByName("ClientName").AsString().startsWith(text));
    }
}

// The stock warning browser shows the finished-goods tree; a node click
// lists the goods of that type and its subtypes only. A browser without a
// tree setting shows no tree.
void TestSelection::serOnlyTreeFilters() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine), true};
    QVERIFY(f.ok());
    // New type 150 under 106, with goods 8 moved into it, so clicking 106 can only find goods 8
    // through its subtype.
    f.db().Exec("insert into Jb_GoodsType(MeId,ParentId,TypeName,OrdNo,TypeFlag) "
                "values(150,106,'夹心饼干',1,'生产成品信息')");
    f.db().Exec("update Jb_Goods set TypeId_Goods=150 where Goods_Id=8");
    f.db().Exec("update Jb_Goods set Bot_Num=1000000"); // every goods is short
    TfrmSerOnly form;
    form.setWindowTitle("库存警告资料");
    form.FormShow();
    QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.lastText()));
    QVERIFY(form.gbFl->isVisibleTo(&form));
    // All 10 goods are listed before any node is clicked.
    QCOMPARE(form.adoQmain->RecordCount(), 10);
    QCOMPARE(form.TvMain->topLevelItemCount(), 1);

    // Each pair is a node to click and the goods ids expected: 106 finds 8 through subtype 150,
    // 107 finds 9, and root 3 finds 8, 9 and 10.
    const QList<QPair<qint64, QList<qint64>>> clicks{{106, {8}}, {107, {9}}, {3, {8, 9, 10}}};
    for (const auto& click : clicks) {
        form.TvMain->setCurrentItem(findNode(form.TvMain, click.first));
        form.TvMainClick();
        QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.lastText()));
        QCOMPARE(goodsIds(form.adoQmain), click.second);
    }
    // After the click on root 3, the label holds 3 and every type under it, with 150 listed right
    // after its parent 106.
    QCOMPARE(form.lbTvIdS->text(), QString("3,106,150,107,108"));

    TfrmSerOnly plain;
    plain.setWindowTitle("销售批次查询");
    plain.FormShow();
    // This browser has no tree setting, so the tree group stays hidden while the list still opens.
    QVERIFY(!plain.gbFl->isVisibleTo(&plain));
    QVERIFY(plain.adoQmain->Active());
}

// Chosen goods become lines with the head's key; a goods already among the
// lines is skipped when the section asks for it.
void TestSelection::serGenMuiCopiesIntoLines() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine), true};
    QVERIFY(f.ok());
    const QString ini = IniInfo::ConfigPath() + "DetailData_Mui.ini";
    IniInfo::WriteString(ini, "测试", "GoodsId_Sa", "Goods_Id");
    IniInfo::WriteString(ini, "测试", "Sa_Price", "LastSa_Price");
    // @1 is expected to fill SaNum with the constant 1 rather than with a candidate field.
    IniInfo::WriteString(ini, "测试", "SaNum", "@1");
    // Filtering on GoodsId_Sa makes the form skip goods that are already in the lines.
    IniInfo::WriteString(ini, "测试", "过滤标识", "Y");
    IniInfo::WriteString(ini, "测试", "测试_过滤字段", "GoodsId_Sa");
    TADOCachedControl lines;
    // Head -5 matches no lines, so the cache starts empty; the appended line for goods 5 plays a
    // line that was already entered.
    lines.InitData("0", "Yw_SaDetail", "select * from Yw_SaDetail where SaMain_Id=?", "SaDetail_Id", {-5});
    lines.Append();
    lines.SetFieldValue("GoodsId_Sa", 5);

    TfrmSerGen_Mui form(&lines, "SaMain_Id", "77", "测试",
                        "select * from Jb_Goods where GoodsType=2 order by Goods_Id", "");
    form.FormShow();
    QCOMPARE(form.qrMain->RecordCount(), 3); // goods 5, 6, 7
    // Picks rows 0, 1 and 1, which are goods 5 and 6, with 6 picked twice.
    for (int row : {0, 1, 1}) {
        form.dbgMain->View()->setCurrentIndex(form.qrMain->index(row, 0));
        form.AddCurrentCandidate();
    }
    QCOMPARE(form.SelectedCount(), 2); // picked twice, listed once
    form.BitBtn1Click();
    QVERIFY(form.Result());
    // Goods 5 is skipped as already present, so only goods 6 is added after the existing line.
    QCOMPARE(lines.RecordCount(), 2); // goods 5 was there already
    lines.SetRecNo(1);
    QCOMPARE(lines.FieldByName("GoodsId_Sa").AsInteger(), 6);
    QCOMPARE(lines.FieldByName("SaMain_Id").AsInteger(), 77);
    QCOMPARE(lines.FieldByName("SaNum").AsFloat(), 1.0);
    // Head key 77, quantity 1 from @1, and price 168 copied from goods 6's LastSa_Price.
    QCOMPARE(lines.FieldByName("Sa_Price").AsFloat(), 168.0);
}

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
