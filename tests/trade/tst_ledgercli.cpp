/*
 * End-to-end run of the vnadmin command-line tool for each engine. It initialises an empty
 * database with --demo, adds a clerk whose role holds no right, and runs ledger commands as that
 * clerk and as admin. After each command it checks the exit code and the document states through
 * Fx. vnadmin() runs the tool in the TestHome with "pw" as the password, as() adds --user, and
 * databaseArgument() builds the --database value. The exit codes checked are 0 for success, 1 for
 * a refused command, and 2 for an unknown kind or a non-numeric id.
 */
#include "LedgerFixture.h"
#include "PasswordHash.h"
#include "VnadminRun.h"
#include <QtTest>

namespace {

using Run = VnadminRun;

Run vnadmin(const TestHome& home, const QStringList& args) {
    return RunVnadmin(home, args, "pw");
}

// The command is split on single spaces, so no argument in it may contain a space.
Run as(const TestHome& home, const QString& user, const QString& command) {
    return vnadmin(home, QStringList{"--user", user} + command.split(' '));
}

QString databaseArgument(const DbConnectionInfo& info) {
    if (info.engine == SqlDialect::SQLite)
        return info.database;
    return QString("postgresql://%1:%2@%3:%4/%5")
        .arg(info.user, info.password, info.host)
        .arg(info.port)
        .arg(info.database);
}

} // namespace

// On a mismatch the failure text shows the tool's stdout followed by its stderr.
#define EXPECT_EXIT(run, expected) QVERIFY2((run).code == (expected), qPrintable((run).out + (run).err))

// Every ledger command of vnadmin on a freshly initialised demo installation.
class TestLedgerCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void ledgerCommandsOnDemoData_data() { TestDatabase::addEngineRows(); }
    void ledgerCommandsOnDemoData();
};

void TestLedgerCli::ledgerCommandsOnDemoData() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase db{SqlDialect::Engine(engine)}; // an empty database for init
    const QString engineName = engine == SqlDialect::SQLite ? "sqlite" : "postgresql";
    EXPECT_EXIT(vnadmin(home, {"init", "--engine", engineName, "--database", databaseArgument(db.info()),
                               "--demo", "--admin-password", "pw"}),
                0);
    // A clerk whose role holds no right.
    CurDBAction->Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(5,'营业员')");
    // The stored hash is of "pw", the password the helper supplies, so the clerk's refusals come
    // from the empty role, not from the login.
    CurDBAction->Exec(
        "insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) values(5,'clerk',"
        "'营业员甲',?,5)",
        {PasswordHash::hash("pw")});

    // The refused approval must leave sales 3 unapproved.
    const Run refused = as(home, "clerk", "approve sales 3");
    EXPECT_EXIT(refused, 1);
    QCOMPARE(Fx::saState(3), 0);
    EXPECT_EXIT(as(home, "clerk", "tidy"), 1);

    // Order matters: check, allocate, then approve. Allocating an already approved document is
    // refused further down.
    EXPECT_EXIT(as(home, "admin", "check-sales 3"), 0);
    EXPECT_EXIT(as(home, "admin", "allocate 3"), 0);
    EXPECT_EXIT(as(home, "admin", "approve sales 3"), 0);
    QCOMPARE(Fx::saState(3), 1);
    QCOMPARE(Fx::value("select Shr from Yw_SaHead where SaHead_Id=3").toString(), QString("系统管理员"));
    // A second approval exits 1 with the already-approved message on stderr.
    const Run twice = as(home, "admin", "approve sales 3");
    EXPECT_EXIT(twice, 1);
    QVERIFY2(twice.err.contains("对不起，该单已审核！"), qPrintable(twice.err));
    EXPECT_EXIT(as(home, "admin", "allocate 3"), 1);
    // Withdrawing returns sales 3 to state 0.
    EXPECT_EXIT(as(home, "admin", "withdraw sales 3"), 0);
    QCOMPARE(Fx::saState(3), 0);

    // Purchase 6 must add exactly 20 to the total of goods 1.
    const double flour = Fx::total(1);
    EXPECT_EXIT(as(home, "admin", "approve purchase 6"), 0);
    QCOMPARE(Fx::inState(6), 1);
    QCOMPARE(Fx::total(1), flour + 20);
    // Withdrawing production 5 removes every SC row, and approving production 7 writes new ones.
    EXPECT_EXIT(as(home, "admin", "withdraw production 5"), 0);
    QCOMPARE(Fx::inState(5), 0);
    QCOMPARE(Fx::count("select count(*) from Yw_KcData_Change where ObjType='SC'"), 0);
    EXPECT_EXIT(as(home, "admin", "approve production 7"), 0);
    QVERIFY(Fx::count("select count(*) from Yw_KcData_Change where ObjType='SC'") > 0);
    EXPECT_EXIT(as(home, "admin", "approve transfer 3"), 0);
    QCOMPARE(Fx::dbState(3), 1);
    EXPECT_EXIT(as(home, "admin", "withdraw transfer 3"), 0);
    EXPECT_EXIT(as(home, "admin", "tidy"), 0);

    // Id 6 is a purchase, so approving it as production is refused with 1. An unknown kind or an
    // id that is not a number exits with 2 instead.
    EXPECT_EXIT(as(home, "admin", "approve production 6"), 1); // a purchase
    EXPECT_EXIT(as(home, "admin", "approve refund 3"), 2);
    EXPECT_EXIT(as(home, "admin", "withdraw sales x"), 2);
}

QTEST_MAIN(TestLedgerCli)
#include "tst_ledgercli.moc"
