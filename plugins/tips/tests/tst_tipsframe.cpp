#include "HqModuleFrame.h"
#include "IniInfo.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "TipsSettings.h"
#include "Uframeplugin.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include <QAbstractItemModel>
#include <QGroupBox>
#include <QScrollArea>
#include <QTableView>
#include <QtTest>
#include <memory>

using namespace Std_TipsGL;

namespace {

QString tipsIni() {
    return IniInfo::ConfigPath() + QStringLiteral("TipsData.ini");
}

// A frame opened the way the navigation opens it.
std::unique_ptr<THqModuleFrame> openFrame() {
    auto frame = std::make_unique<THqModuleFrame>();
    SetFrameHint(frame.get(), QStringLiteral("多类型资料提醒管理"));
    frame->resize(1000, 560);
    frame->show();
    TModuleCommandEvent command(QStringLiteral("多类型资料提醒管理"));
    QCoreApplication::sendEvent(frame.get(), &command);
    return frame;
}

} // namespace

class TestTipsFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void autoLayout_data();
    void autoLayout();
    void settingsRules();
    void shippedRemindersOverTheDemo_data() { TestDatabase::addEngineRows(); }
    void shippedRemindersOverTheDemo();
    void refusedStatementStopsTheRest();
};

void TestTipsFrame::autoLayout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<int>("boxHeight");
    // Three left and one right: the height is shared by three boxes.
    QTest::newRow("three left, one right") << 800 << 628 << 3 << 1 << 382 << 200;
    QTest::newRow("right column fuller") << 800 << 628 << 1 << 4 << 382 << 150;
    // Halves go to the even neighbour: 382.5 - 18 = 364.5 -> 364; 381 / 2 = 190.5 -> 190.
    QTest::newRow("halves to even") << 765 << 409 << 2 << 2 << 364 << 190;
    QTest::newRow("odd halves up") << 767 << 411 << 2 << 0 << 366 << 192;
    // No reminders: nothing to divide by, the stored height stays.
    QTest::newRow("no reminders") << 800 << 628 << 0 << 0 << 382 << 208;
}

void TestTipsFrame::autoLayout() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, left);
    QFETCH(int, right);
    const TTipsAutoLayout layout = AutoLayout(width, height, left, right, 208);
    QTEST(layout.columnWidth, "columnWidth");
    QTEST(layout.boxHeight, "boxHeight");
}

void TestTipsFrame::settingsRules() {
    TestHome home;
    home.writeFile("Config/TipsData.ini", "[TipsData]\n乙=R\n甲=r\n丙=\n[TDSql]\n乙=select 1 as A\n"
                                          "[CS]\nLWidth=300\n");
    const TTipsSettings settings = ReadTipsSettings(tipsIni());
    QCOMPARE(settings.boxes.size(), 3);
    // File order; only "R" means the right column; no statement leaves it empty.
    QCOMPARE(settings.boxes[0].name, QString("乙"));
    QVERIFY(settings.boxes[0].right);
    QCOMPARE(settings.boxes[0].sql, QString("select 1 as A"));
    QCOMPARE(settings.boxes[1].name, QString("甲"));
    QVERIFY(!settings.boxes[1].right);
    QVERIFY(settings.boxes[2].sql.isEmpty());
    QCOMPARE(settings.columnWidth, 300);
    QCOMPARE(settings.boxHeight, 208);

    SaveAutoLayout(tipsIni(), {420, 150});
    const TTipsSettings saved = ReadTipsSettings(tipsIni());
    QCOMPARE(saved.columnWidth, 420);
    QCOMPARE(saved.boxHeight, 150);
    QCOMPARE(saved.boxes.size(), 3);
}

// The shipped reminders run on both engines over the demo data and show
// what they promise: each grid holds exactly the rows its rule selects.
void TestTipsFrame::shippedRemindersOverTheDemo() {
    QFETCH(int, engine);
    TestHome home;
    home.copyDist();
    RecordingMessageService messages;
    TestDatabase t{SqlDialect::Engine(engine)};
    t.install(true);
    auto count = [&](const QString& sql) { return t.db().ScalarQuery(sql).AsInteger(); };

    auto frame = openFrame();
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.lastText()));
    QCOMPARE(frame->Boxes.size(), 5);
    QCOMPARE(frame->LeftCount, 3);
    QCOMPARE(frame->RightCount, 2);
    QCOMPARE(frame->Boxes[0]->title(), QString("★库存不足商品"));
    // Left column boxes stack in file order below an 18 pixel top; the right
    // column starts at the left width + 8.
    QCOMPARE(frame->Boxes[2]->mapTo(frame->sbMain->widget(), QPoint()).y(), 18 + 208);
    QCOMPARE(frame->Boxes[1]->mapTo(frame->sbMain->widget(), QPoint()).x(), 488 + 8);

    const int pendingSales = count("select count(*) from Yw_SaHead where coalesce(SaFlag,0)=0");
    const int unpaid = count("select count(*) from Yw_SaHead where SaFlag=1 and coalesce(SkFlag,0)=0");
    const int pendingIn = count("select count(*) from Yw_InHead where coalesce(InFlag,0)=0");
    const int shortGoods =
        count("select count(*) from Jb_Goods g where g.Bot_Num>0 and coalesce((select sum(KcNum) from "
              "Yw_KcData k where k.GoodsId_Kc=g.Goods_Id),0)<g.Bot_Num");
    QVERIFY(pendingSales + unpaid + pendingIn + shortGoods > 0);
    QCOMPARE(frame->Queries[0]->RecordCount(), shortGoods);
    QCOMPARE(frame->Queries[1]->RecordCount(), pendingSales);
    QCOMPARE(frame->Queries[2]->RecordCount(), pendingIn);
    QCOMPARE(frame->Queries[3]->RecordCount(), unpaid);
    // The grids show the shipped column titles.
    QCOMPARE(frame->Grids[1]->View()->model()->headerData(0, Qt::Horizontal).toString(), QString("销售单号"));

    // 自动布局 stores the width and the height of three boxes (the fuller column).
    frame->AutoLayoutExecute();
    const QSize area = frame->sbMain->viewport()->size();
    const TTipsAutoLayout expected = AutoLayout(area.width(), area.height(), 3, 2, 208);
    QCOMPARE(IniInfo::ReadInteger(tipsIni(), "CS", "GBHeight", 0), expected.boxHeight);
    QCOMPARE(IniInfo::ReadInteger(tipsIni(), "CS", "LWidth", 0), expected.columnWidth);
    QCOMPARE(frame->Boxes[0]->width(), expected.columnWidth);
}

void TestTipsFrame::refusedStatementStopsTheRest() {
    TestHome home;
    RecordingMessageService messages;
    TestDatabase t{SqlDialect::SQLite};
    t.install(false);
    home.writeFile("Config/TipsData.ini", "[TipsData]\n空=L\n坏=R\n后=L\n[TDSql]\n"
                                          "坏=delete from Jb_Goods\n后=select 1 as A\n");
    t.db().Exec("insert into Jb_Goods(Goods_Id,GoodsNo,GoodsName) values(1,'G1','商品')");
    auto frame = openFrame();
    // The empty reminder shows an empty grid; the refused one says so and
    // nothing after it is built; nothing was deleted.
    QCOMPARE(frame->Boxes.size(), 2);
    QCOMPARE(frame->Queries[0]->RecordCount(), 0);
    QVERIFY(messages.lastText().contains("提醒〖坏〗的查询语句已拒绝执行"));
    QCOMPARE(t.db().ScalarQuery("select count(*) from Jb_Goods").AsInteger(), 1);
}

QTEST_MAIN(TestTipsFrame)
#include "tst_tipsframe.moc"
