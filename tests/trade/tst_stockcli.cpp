/*
 * Tests the vnadmin stock command from the outside, once per database engine row, by running the
 * tool and reading its exit code and its output. Each run creates a fresh database with the tool's
 * own init command. The test then writes two goods, two warehouses, two purchases dated days 1 and
 * 3, and a sale on day 4 straight into that database, together with a user whose role holds a
 * single right. Every case runs `stock` with one set of options. It then compares either the whole
 * tab-separated standard output or the start of the standard error message.
 */
#include "DocumentApproval.h"
#include "InvxYwApp.h"
#include "LedgerFixture.h"
#include "PasswordHash.h"
#include "SqlValue.h"
#include "VnDbAction.h"
#include "VnadminRun.h"
#include <QtTest>

namespace {

// SQLite takes the database path as it stands. Any other engine gets a postgresql URL built from
// the connection details, so init opens the same database the test then writes to.
QString databaseArgument(const DbConnectionInfo& info) {
    if (info.engine == SqlDialect::SQLite)
        return info.database;
    return QString("postgresql://%1:%2@%3:%4/%5")
        .arg(info.user, info.password, info.host)
        .arg(info.port)
        .arg(info.database);
}

// Day n counts from twenty days ago, so days 0 to 4 all lie in the past and are accepted by
// `--at`. The yyyy-MM-dd text is also the form the cases pass on the command line.
QString day(int n) {
    return QDate::currentDate().addDays(-20 + n).toString("yyyy-MM-dd");
}

// Sets purchase head `head` to day n. It runs before approval, so the approved stock carries that
// date.
void dated(qint64 head, int n) {
    CurDBAction->Exec("update Yw_InHead set In_Date=" +
                          SqlValue::Date(QDate::fromString(day(n), "yyyy-MM-dd")) + " where InHead_ID=?",
                      {head});
}

// Goods G1 "面粉" bought into CK1 (B1: 10, day 1) and CK2 (B2: 4, day 3, 2.5 sold
// since); goods G2 "糖" with nothing left. A clerk holding only 库存管理_导出.
void buildStock() {
    CurInvxYwApp->SetCurUserName(QStringLiteral("测试员"));
    Fx::goods(1, "面粉");
    Fx::goods(2, "糖");
    Fx::posi(1);
    Fx::posi(2);
    Fx::inHead(10, 1);
    Fx::inLine(100, 10, 1, "B1", 10, 5);
    Fx::inHead(11, 2);
    Fx::inLine(110, 11, 1, "B2", 4, 5);
    Fx::inLine(111, 11, 2, "", 1, 3);
    dated(10, 1);
    dated(11, 3);
    QVERIFY(ApproveDocument("purchase", 10));
    QVERIFY(ApproveDocument("purchase", 11));
    Fx::saHead(20, 2);
    Fx::saLine(200, 20, 1, 2.5);
    Fx::saLine(201, 20, 2, 1);
    CurDBAction->Exec("update Yw_SaHead set Sa_Date=" +
                      SqlValue::Date(QDate::fromString(day(4), "yyyy-MM-dd")) + " where SaHead_Id=20");
    // Allocation comes before approval here as in every sales approval of these tests. After it,
    // G1 in CK2 holds 4 - 2.5 = 1.5 and G2 holds 1 - 1 = 0, which the listings leave out.
    QVERIFY(AllocateSalesDocument(20));
    QVERIFY(ApproveDocument("sales", 20));
    CurDBAction->Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(5,'营业员')");
    CurDBAction->Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) "
                      "values(5,'clerk','营业员甲',?,5)",
                      {PasswordHash::hash("pw")});
    // Role 5 receives just the rights flagged 库存管理_导出, keyed as 9000 plus the right id. The clerk
    // cases expect this to allow a plain listing but not `--batches`.
    CurDBAction->Exec(
        "insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) select 9000+Right_Id,5,Right_Id "
        "from APP_SysRight where Right_Flag='库存管理_导出'");
}

// A successful run always starts its output with one of these headers, chosen by whether
// `--batches` was given.
const QString kHeader = "GoodsNo\tGoodsName\tPosiNo\tPosiName\tKcNum";
const QString kBatchHeader = "GoodsNo\tGoodsName\tPosiNo\tPosiName\tPc\tKcNum";

} // namespace

class TestStockCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void stockCommand_data() { TestDatabase::addEngineRows(); }
    void stockCommand();
};

// What `vnadmin stock` prints for each choice of options, and whom it refuses.
void TestStockCli::stockCommand() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase db{SqlDialect::Engine(engine)};
    const QString engineName = engine == SqlDialect::SQLite ? "sqlite" : "postgresql";
    const VnadminRun init = RunVnadmin(
        home,
        {"init", "--engine", engineName, "--database", databaseArgument(db.info()), "--admin-password", "pw"},
        "pw");
    QVERIFY2(init.code == 0, qPrintable(init.out + init.err));
    buildStock();

    const struct {
        const char* user;
        QString args;
        // Exit code 0 means a listing. Code 1 means a refusal: a missing right or unknown goods.
        // Code 2 means a bad argument: an impossible or future date, a missing option value, or an
        // unknown option.
        int code;
        QString out; // lines after the header, or the start of the message on stderr
    } cases[] = {
        {"admin", "", 0, "G1\t面粉\tCK1\t仓库1\t10\nG1\t面粉\tCK2\t仓库2\t1.5"},
        {"admin", "--batches", 0, "G1\t面粉\tCK1\t仓库1\tB1\t10\nG1\t面粉\tCK2\t仓库2\tB2\t1.5"},
        {"admin", "--warehouse CK2 --goods G1", 0, "G1\t面粉\tCK2\t仓库2\t1.5"},
        {"admin", "--at " + day(0), 0, ""},
        {"admin", "--at " + day(2), 0, "G1\t面粉\tCK1\t仓库1\t10"},
        {"admin", "--at " + day(3) + " --batches", 0,
         "G1\t面粉\tCK1\t仓库1\tB1\t10\nG1\t面粉\tCK2\t仓库2\tB2\t4\nG2\t糖\tCK2\t仓库2\t\t1"},
        {"admin", "--at " + QDate::currentDate().toString("yyyy-MM-dd"), 0,
         "G1\t面粉\tCK1\t仓库1\t10\nG1\t面粉\tCK2\t仓库2\t1.5"},
        {"clerk", "--goods G1", 0, "G1\t面粉\tCK1\t仓库1\t10\nG1\t面粉\tCK2\t仓库2\t1.5"},
        {"clerk", "--batches", 1, "对不起，您没有该操作权限！"},
        {"admin", "--goods G9", 1, "对不起，商品编号【G9】不存在！"},
        {"admin", "--at 2026-02-30", 2, "对不起，日期【2026-02-30】无效"},
        {"admin", "--at " + QDate::currentDate().addDays(1).toString("yyyy-MM-dd"), 2, "对不起，日期【"},
        {"admin", "--goods", 2, "用法: vnadmin"},
        {"admin", "--all", 2, "用法: vnadmin"},
    };
    for (const auto& c : cases) {
        QStringList args{"--user", c.user, "stock"};
        // Splitting on single spaces is enough because no option value in the cases holds a space.
        if (!c.args.isEmpty())
            args += c.args.split(' ');
        const VnadminRun run = RunVnadmin(home, args, "pw");
        const QString label = QString("%1 %2: %3%4").arg(c.user, c.args, run.out, run.err);
        QVERIFY2(run.code == c.code, qPrintable(label));
        // A failing case checks only the start of the message, and nothing may reach standard
        // output.
        if (c.code != 0) {
            QVERIFY2(run.err.contains(c.out), qPrintable(label));
            QVERIFY2(run.out.isEmpty(), qPrintable(label));
            continue;
        }
        const bool batches = c.args.contains("--batches");
        // A listing with no rows still prints its header line on its own. For example, `--at` day
        // 0 comes before the first purchase.
        const QString expected =
            (batches ? kBatchHeader : kHeader) + "\n" + (c.out.isEmpty() ? "" : c.out + "\n");
        QCOMPARE(run.out, expected);
    }
}

QTEST_MAIN(TestStockCli)
#include "tst_stockcli.moc"
