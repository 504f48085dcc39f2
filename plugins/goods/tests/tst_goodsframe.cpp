/*
 * Drives the goods module frame as a logged-in user over the demo data, once per engine. Env
 * installs the demo rows and adds role 2 with user op, who holds only the rights a test grants
 * through grant. Each open makes a fresh soft object, logs op in, shows the module in a new page,
 * runs the caption's command and clears the recorded messages. The tests then check the toolbar,
 * the goods list and the type tree for each category, and that type and goods deletes need both a
 * right and the user's confirmation.
 */
#include "HqModuleFrame.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "Upfmanager.h"
#include "VnGridQuery.h"
#include "VnSoft.h"
#include <QAction>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using Invx_GoodsGL::THqModuleFrame;

namespace {

const QString kPassword = QStringLiteral("pw");
const QString kNoRight = QStringLiteral("对不起，您没有该操作权限！");

// The shipped settings and the demo data; user "op" of role 2 holds only
// what a case grants.
struct Env {
    TestHome home;
    std::unique_ptr<TestDatabase> t;
    RecordingMessageService messages;
    std::unique_ptr<TMySoft> soft;
    std::unique_ptr<QWidget> page;
    THqModuleFrame* frame = nullptr;

    explicit Env(int engine) {
        home.copyDist();
        t = std::make_unique<TestDatabase>(SqlDialect::Engine(engine));
        t->install(true);
        // The stored password is a hash of kPassword, which open uses to log in.
        const QString hash = PasswordHash::hash(kPassword);
        db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(2,'操作员')");
        db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) "
                  "values(2,'op','操作员',?,2)",
                  {hash});
    }
    // Drops the page and its frame before the soft object, whatever order the members are declared
    // in; both go before the database.
    ~Env() {
        page.reset();
        soft.reset();
    }
    TDBAction& db() { return t->db(); }
    int count(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).AsInteger();
    }
    // Grants role 2 every system right whose Right_Flag matches, keying each role-right row by its
    // Right_Id.
    void grant(const QString& right) {
        db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) "
                  "select 9000+Right_Id,2,Right_Id from APP_SysRight where Right_Flag=?",
                  {right});
    }
    void open(const QString& caption) {
        // CurSoft points at the new soft object, which the frame uses from here on.
        soft = std::make_unique<TMySoft>();
        // Tests call open again after a grant and get a new login and a new frame.
        CurSoft = soft.get();
        QVERIFY(soft->CheckLogin("op", kPassword));
        TModulePlugin module("Invx_GoodsGLYWPlugin", "商品资料管理", FrameClass<THqModuleFrame>());
        page = std::make_unique<QWidget>();
        frame = qobject_cast<THqModuleFrame*>(module.ShowInParent(page.get()));
        module.ExecuteCommand(caption);
        // Clearing here leaves only the messages from the test's own actions.
        messages.clear();
    }
    // Walks the whole tree, nested items included, and matches the id kept as UserRole; returns
    // null when no item has it.
    QTreeWidgetItem* node(qint64 id) const {
        for (QTreeWidgetItemIterator it(frame->TvLeft); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toLongLong() == id)
                return *it;
        return nullptr;
    }
    QStringList listColumn(const QString& field) const {
        QStringList values;
        // Reads the field from every record of the frame's main query, in list order.
        for (int row = 0; row < frame->adoQmain->RecordCount(); ++row)
            values << frame->adoQmain->Value(row, frame->adoQmain->FieldIndex(field)).toString();
        return values;
    }
};

// Separators are skipped, so only button captions are compared.
QStringList buttonTexts(const QToolBar* tb) {
    QStringList texts;
    for (const QAction* a : tb->actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

} // namespace

class TestGoodsFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void categoryListAndTree_data();
    void categoryListAndTree();
    void typeActionsNeedRight_data() { TestDatabase::addEngineRows(); }
    void typeActionsNeedRight();
    void deleteGoods_data() { TestDatabase::addEngineRows(); }
    void deleteGoods();
};

// Each caption shows its own category, its own tree and its own buttons;
// selecting a type lists the goods of the type and its subtypes.
void TestGoodsFrame::categoryListAndTree_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<qint64>("typeId");
    QTest::addColumn<QStringList>("typeNumbers");
    const QStringList common{"增加", "修改", "删除", "价格变动管理", "货品图档", "打印", "导出", "刷新"};
    QStringList products = common;
    // Products also get BOM设置 and 折扣管理 after 价格变动管理, ahead of 货品图档.
    products.insert(4, "BOM设置");
    products.insert(5, "折扣管理");
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        const QString n = SqlDialect(e).name();
        QTest::newRow(qPrintable(n + "/raw"))
            << int(e) << "原材料信息" << common << QStringList{"YL0001", "YL0002", "YL0003", "YL0004"}
            << qint64(103) << QStringList{"YL0003", "YL0004"};
        QTest::newRow(qPrintable(n + "/agency"))
            << int(e) << "代理商品信息" << common << QStringList{"DL0001", "DL0002", "DL0003"} << qint64(2)
            << QStringList{"DL0001", "DL0002", "DL0003"};
        QTest::newRow(qPrintable(n + "/products"))
            << int(e) << "生产成品信息" << products << QStringList{"CP0001", "CP0002", "CP0003"}
            << qint64(107) << QStringList{"CP0002"};
    }
}

void TestGoodsFrame::categoryListAndTree() {
    QFETCH(int, engine);
    QFETCH(QString, caption);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, numbers);
    QFETCH(qint64, typeId);
    QFETCH(QStringList, typeNumbers);
    Env env(engine);
    for (const QString& b : buttons)
        env.grant(caption + "_" + b);
    env.open(caption);
    QVERIFY(env.frame);
    QCOMPARE(buttonTexts(env.frame->hqTb), buttons);
    QCOMPARE(env.listColumn("GoodsNo"), numbers);
    // The tree has one root, the type with ParentId 0 and the caption as its TypeFlag.
    QCOMPARE(env.frame->TvLeft->topLevelItemCount(), 1);
    QCOMPARE(env.frame->TvLeft->topLevelItem(0)->text(0),
             env.db()
                 .ScalarQuery("select TypeName from Jb_GoodsType where ParentId=0 and TypeFlag=?", {caption})
                 .AsString());
    QTreeWidgetItem* node = env.node(typeId);
    QVERIFY(node);
    env.frame->TvLeft->setCurrentItem(node);
    // Selecting a type narrows the list to that type's goods.
    QCOMPARE(env.listColumn("GoodsNo"), typeNumbers);
    // None of these steps may show a message.
    QVERIFY(env.messages.messages.isEmpty());
}

// The tree's actions change the classification: without the module's
// 类型维护 right nothing happens; a type with goods is never deleted.
void TestGoodsFrame::typeActionsNeedRight() {
    QFETCH(int, engine);
    Env env(engine);
    env.db().Exec(
        "insert into Jb_GoodsType(MeId,ParentId,TypeName,TypeFlag) values(120,1,'空类型','原材料信息')");
    env.open("原材料信息");
    env.frame->TvLeft->setCurrentItem(env.node(120));
    env.messages.answers.enqueue(true);
    // Without the 类型维护 right the delete is refused, even though a yes answer is queued, and type
    // 120 stays.
    QVERIFY(!env.frame->Ac_TypeDelExecute());
    QCOMPARE(env.messages.lastText(), kNoRight);
    QCOMPARE(env.count("select count(*) from Jb_GoodsType where MeId=120"), 1);

    env.grant("原材料信息_类型维护");
    env.open("原材料信息");
    env.frame->TvLeft->setCurrentItem(env.node(101)); // holds 高筋面粉
    env.messages.answers.enqueue(true);
    QVERIFY(!env.frame->Ac_TypeDelExecute());
    QCOMPARE(env.messages.lastText(), QString("对不起，该商品类型下还有商品，不能删除！"));
    // The root is refused for both delete and add, with no answer queued.
    env.frame->TvLeft->setCurrentItem(env.node(1)); // the category root
    QVERIFY(!env.frame->Ac_TypeDelExecute());
    QVERIFY(!env.frame->Ac_TypeAdd_SExecute());
    env.frame->TvLeft->setCurrentItem(env.node(120));
    env.messages.answers.enqueue(true);
    // The empty type is deleted from both the table and the tree.
    QVERIFY(env.frame->Ac_TypeDelExecute());
    QCOMPARE(env.count("select count(*) from Jb_GoodsType where MeId=120"), 0);
    QVERIFY(!env.node(120));
    // The refused types 1 and 101 are still there.
    QCOMPARE(env.count("select count(*) from Jb_GoodsType where MeId in (1,101)"), 2);
}

// Goods with business stay; goods without go with their own rows, after the
// question, and only with the right.
void TestGoodsFrame::deleteGoods() {
    QFETCH(int, engine);
    Env env(engine);
    // Goods 50 has no business, only a band price that has to go with it.
    env.db().Exec("insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName) "
                  "values(50,106,1,'CP0050','新品饼干')");
    env.db().Exec("insert into Jb_Goods_SaPrice(GoodsSaPirce_Id,GoodsId_SaPrice,SaNum_Min,SaNum_Max,SaPrice) "
                  "values(50,50,1,9,3)");
    env.db().Exec("insert into Yw_DbDetail(DbDetail_Id,DbMainId_Detail,GoodsId_Db,DbNum) values(50,1,9,1)");
    env.open("生产成品信息");
    auto select = [&](const QString& number) {
        const int row = env.listColumn("GoodsNo").indexOf(number);
        QVERIFY(row >= 0);
        // Moves the frame's current record to the row with that number.
        env.frame->adoQmain->SetRecNo(row);
    };
    select("CP0050");
    // The right is missing, so the delete is refused before any question.
    QVERIFY(!env.frame->Ac_DelExecute());
    QCOMPARE(env.messages.lastText(), kNoRight);

    env.grant("生产成品信息_删除");
    env.open("生产成品信息");
    select("CP0002"); // in a transfer only
    QVERIFY(!env.frame->Ac_DelExecute());
    QCOMPARE(env.messages.lastText(), QString("该货品已有业务来往。不能删除！"));
    select("CP0050");
    // A no answer keeps the goods.
    env.messages.answers.enqueue(false);
    QVERIFY(!env.frame->Ac_DelExecute());
    QCOMPARE(env.count("select count(*) from Jb_Goods where Goods_Id=50"), 1);
    env.messages.answers.enqueue(true);
    QVERIFY(env.frame->Ac_DelExecute());
    QCOMPARE(env.count("select count(*) from Jb_Goods where Goods_Id=50"), 0);
    // Confirmed, the goods goes with its band row and leaves the list.
    QCOMPARE(env.count("select count(*) from Jb_Goods_SaPrice where GoodsId_SaPrice=50"), 0);
    QVERIFY(!env.listColumn("GoodsNo").contains("CP0050"));
}

QTEST_MAIN(TestGoodsFrame)
#include "tst_goodsframe.moc"
