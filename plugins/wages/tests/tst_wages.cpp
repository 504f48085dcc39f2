/*
 * Drives the wages plugin end to end against a freshly installed database for each engine the test
 * database offers. It covers the pure hour helpers, the entry form in add and edit mode, the list
 * view's computed figures, and the module frame with its rights, search and delete. Env builds the
 * database with three staff rows: two share a name and one has UseSate 0. OpenForm wires a
 * TfrmWages to an entity manager the way the entity manager opens it. Every test builds a new Env
 * from its engine row, so no rows carry over between tests.
 */
#include "EntityService.h"
#include "HqModuleFrame.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDateEdit.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnQuery.h"
#include "VnSearchPanel.h"
#include "VnSoft.h"
#include "WagesHours.h"
#include "frm_Wages.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTimeEdit>
#include <QToolBar>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace Invx_WagesGL;

namespace {

// Entity caption used by the form's manager and the module plugin, and as the stem of right names,
// which are built as caption, underscore and button text, such as the delete right granted below.
const QString kEntity = QStringLiteral("工资管理");

// Owns one test installation; unique_ptr members die in reverse declaration order, and the
// destructor drops the logged-in TMySoft explicitly while the database and message recorder still
// exist.
struct Env {
    TestHome home;
    std::unique_ptr<TestDatabase> t;
    RecordingMessageService messages;
    std::unique_ptr<TMySoft> soft;

    ~Env() { soft.reset(); }
    explicit Env(int engine) {
        home.copyDist();
        // The engine arrives as an int because the QTest data columns hold ints; it is cast back
        // to SqlDialect::Engine here.
        t = std::make_unique<TestDatabase>(SqlDialect::Engine(engine));
        t->install(false);
        // Two employees of the same name: only the key tells them apart.
        db().Exec("insert into Jb_Staff(Staff_Id,ZgNo,ZgName,Jbgz,UseSate) values(1,'YG1','王芳',3000,1)");
        db().Exec("insert into Jb_Staff(Staff_Id,ZgNo,ZgName,Jbgz,UseSate) values(2,'YG2','王芳',3600,1)");
        // UseSate 0 marks staff 3 as gone: the add form must not offer it, yet an existing row for
        // it must still show in edit mode and in searches.
        db().Exec("insert into Jb_Staff(Staff_Id,ZgNo,ZgName,Jbgz,UseSate) values(3,'YG3','离职者',1000,0)");
    }
    TDBAction& db() { return t->db(); }
    // Logs in user "op" of role 2 holding only `rights`.
    void loginAsOperator(const QStringList& rights) {
        // The stored password is the hash of "pw", so CheckLogin below succeeds only if it hashes
        // the plain text the same way.
        const QString hash = PasswordHash::hash(QStringLiteral("pw"));
        db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(2,'操作员')");
        db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) "
                  "values(2,'op','操作员',?,2)",
                  {hash});
        // Each right is granted through APP_SysRight by its flag, keyed 9000 plus the right's id
        // so every granted row gets its own ROLE_RIGHTID; an empty list grants nothing, which
        // frameListSearchAndDelete uses to provoke a refused delete.
        for (const QString& right : rights)
            db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) "
                      "select 9000+Right_Id,2,Right_Id from APP_SysRight where Right_Flag=?",
                      {right});
        soft = std::make_unique<TMySoft>();
        // CurSoft is a global read by the code under test; it points into this Env and is only
        // valid while soft lives.
        CurSoft = soft.get();
        QVERIFY(soft->CheckLogin("op", QStringLiteral("pw")));
        // Login messages are cleared so later lastText and empty checks see only what the test
        // itself triggers.
        messages.clear();
    }
    // Returns the first value of a scalar query as an integer; on a one-row table "select
    // SatffId_Wages" yields that row's staff key rather than a count.
    int count(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).AsInteger();
    }
};

// A form opened the way the entity manager opens it.
struct OpenForm {
    // Declared before the form, so the form, which keeps a pointer to it in FEntityManager, is
    // destroyed first.
    TEntityManager manager;
    std::unique_ptr<TfrmWages> form = std::make_unique<TfrmWages>();

    explicit OpenForm(TFormEntityAction action, TVnQuery* list = nullptr) {
        manager.SetCaption(kEntity);
        manager.Parameter = QStringLiteral("0");
        // DataSet is the list the edit test passes in; it stays null in add mode.
        manager.DataSet = list;
        manager.GetIniParams();
        form->FEntityManager = &manager;
        form->FAction = action;
    }
};

} // namespace

class TestWages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void hoursWorked_data();
    void hoursWorked();
    void formSave_data();
    void formSave();
    void staffPickedByKey_data() { TestDatabase::addEngineRows(); }
    void staffPickedByKey();
    void continuousAdd_data() { TestDatabase::addEngineRows(); }
    void continuousAdd();
    void editKeepsStaffAndTimes_data() { TestDatabase::addEngineRows(); }
    void editKeepsStaffAndTimes();
    void listFigures_data() { TestDatabase::addEngineRows(); }
    void listFigures();
    void frameListSearchAndDelete_data() { TestDatabase::addEngineRows(); }
    void frameListSearchAndDelete();
};

// Hours are whole minutes over 60, shown with at most two decimals: 8:00 to 8:20 is 20/60 = 0.333,
// shown "0.33"; 8:00:50 to 9:00:10 counts as 9:00 minus 8:00 = 1, where counting seconds would
// give about 0.99; 8:50 to 10:05 is 75 minutes, 1.25. An end before the start is flagged and
// yields "0".
void TestWages::hoursWorked_data() {
    QTest::addColumn<QTime>("begin");
    QTest::addColumn<QTime>("end");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<bool>("endsBefore");
    QTest::newRow("half hour") << QTime(8, 0) << QTime(17, 30) << "9.5" << false;
    QTest::newRow("twenty minutes") << QTime(8, 0) << QTime(8, 20) << "0.33" << false;
    QTest::newRow("ten minutes") << QTime(8, 0) << QTime(8, 10) << "0.17" << false;
    QTest::newRow("equal") << QTime(8, 0) << QTime(8, 0) << "0" << false;
    QTest::newRow("seconds ignored") << QTime(8, 0, 50) << QTime(9, 0, 10) << "1" << false;
    QTest::newRow("minutes across the hour") << QTime(8, 50) << QTime(10, 5) << "1.25" << false;
    QTest::newRow("night shift") << QTime(22, 0) << QTime(6, 0) << "0" << true;
}

void TestWages::hoursWorked() {
    QFETCH(QTime, begin);
    QFETCH(QTime, end);
    QFETCH(QString, hours);
    QFETCH(bool, endsBefore);
    QCOMPARE(EndsBeforeStart(begin, end), endsBefore);
    QCOMPARE(HoursWorkedText(begin, end), hours);
}

// Each engine gets one valid row and four refusals; staffIndex -1 leaves the staff combo empty,
// index 0 is the first offered staff member, which the valid row expects to be key 1; "12元" and
// the comma in "1,5" must be refused as numbers.
void TestWages::formSave_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("staffIndex");
    QTest::addColumn<QTime>("end");
    QTest::addColumn<QString>("hourly");
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<QString>("refusal");
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        // The engine prefix tells the engines' rows apart in the test output.
        const QString n = e == SqlDialect::PostgreSQL ? "pg " : "sqlite ";
        QTest::newRow(qPrintable(n + "valid")) << int(e) << 0 << QTime(17, 30) << "12"
                                               << "0" << QString();
        QTest::newRow(qPrintable(n + "night shift")) << int(e) << 0 << QTime(6, 0) << "12"
                                                     << "0" << QStringLiteral("上班时间大于下班时间！");
        QTest::newRow(qPrintable(n + "hourly wage not a number"))
            << int(e) << 0 << QTime(17, 30) << "12元"
            << "0" << QStringLiteral("对不起，【时薪】为数值！");
        QTest::newRow(qPrintable(n + "pieces not a number"))
            << int(e) << 0 << QTime(17, 30) << "12"
            << "1,5" << QStringLiteral("对不起，【计件数量】为数值！");
        QTest::newRow(qPrintable(n + "no staff")) << int(e) << -1 << QTime(17, 30) << "12"
                                                  << "0" << QStringLiteral("对不起，【员工】不能为空！");
    }
}

// A valid day is stored with its times and hours; a night shift, a number
// that is not one, or a missing staff member is refused and nothing is written.
void TestWages::formSave() {
    QFETCH(int, engine);
    QFETCH(int, staffIndex);
    QFETCH(QTime, end);
    QFETCH(QString, hourly);
    QFETCH(QString, pieces);
    QFETCH(QString, refusal);
    Env env(engine);
    OpenForm open(faAdd);
    TfrmWages* f = open.form.get();
    QVERIFY(f->DoShow());
    // The continue box is shown in add mode; editKeepsStaffAndTimes checks that it is hidden when
    // editing.
    QVERIFY(f->chkContinue->isVisibleTo(f));
    f->cbStaff->setCurrentIndex(staffIndex);
    f->Work_DateW->SetDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    f->tmBegin->setTime(QTime(8, 0));
    f->tmEnd->setTime(end);
    f->Gz_HrW->setEditText(hourly);
    f->Jj_NumW->setText(pieces);
    f->SaveClick();

    // bSubmit reports whether the save went through, so it must be false exactly when a refusal is
    // expected; a refusal must also be the last message and leave Jb_Wages empty.
    QCOMPARE(f->bSubmit(), refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QCOMPARE(env.messages.lastText(), refusal);
        QCOMPARE(env.count("select count(*) from Jb_Wages"), 0);
        return;
    }
    TVnQuery row;
    env.db().Query("select * from Jb_Wages", {}, row);
    QCOMPARE(row.RecordCount(), 1);
    QCOMPARE(row.FieldByName("SatffId_Wages").AsInteger(), 1);
    // Times are stored as text with seconds; 8:00 to 17:30 gives 9.5 hours, and Jbgz is staff 1's
    // base wage of 3000, copied in when the staff member was chosen.
    QCOMPARE(row.FieldByName("Time_B").AsString(), QString("08:00:00"));
    QCOMPARE(row.FieldByName("Time_E").AsString(), QString("17:30:00"));
    QCOMPARE(row.FieldByName("Hr_Num").AsString().toDouble(), 9.5);
    QCOMPARE(row.FieldByName("Gz_Hr").AsString().toDouble(), 12.0);
    QCOMPARE(row.FieldByName("Jbgz").AsString().toDouble(), 3000.0);
    QVERIFY(row.FieldByName("Work_Date").AsString().startsWith("2026-03-02"));
}

// Of two employees with one name, the one chosen is stored, with its own base wage;
// staff who left are not offered for new rows.
void TestWages::staffPickedByKey() {
    QFETCH(int, engine);
    Env env(engine);
    OpenForm open(faAdd);
    TfrmWages* f = open.form.get();
    QVERIFY(f->DoShow());
    // Only the two active staff rows are offered and none is preselected, so the user must pick
    // one.
    QCOMPARE(f->cbStaff->count(), 2);
    QCOMPARE(f->cbStaff->currentIndex(), -1);
    // findData looks up the key rather than the text, since both offered entries show the same
    // name.
    f->cbStaff->setCurrentIndex(f->cbStaff->findData(2));
    QCOMPARE(f->SatffId_WagesW->text(), QString("2"));
    // Choosing staff 2 fills in its own key and its own base wage, 3600, not the 3000 of its
    // namesake.
    QCOMPARE(f->JbgzW->currentText().toDouble(), 3600.0);
    f->tmBegin->setTime(QTime(8, 0));
    f->tmEnd->setTime(QTime(9, 0));
    f->SaveClick();
    QVERIFY(f->bSubmit());
    QCOMPARE(env.count("select SatffId_Wages from Jb_Wages"), 2);
}

// "连续添加" keeps the form open for the next row under a new key.
void TestWages::continuousAdd() {
    QFETCH(int, engine);
    Env env(engine);
    OpenForm open(faAdd);
    TfrmWages* f = open.form.get();
    QVERIFY(f->DoShow());
    f->chkContinue->setChecked(true);
    // Both saves go through the same open form; after each, the success text asks to continue
    // instead of closing.
    for (int staff : {1, 2}) {
        f->cbStaff->setCurrentIndex(f->cbStaff->findData(staff));
        f->tmBegin->setTime(QTime(8, 0));
        f->tmEnd->setTime(QTime(12, 0));
        f->SaveClick();
        QCOMPARE(env.messages.lastText(), QStringLiteral("保存成功！请继续"));
    }
    // Two rows with two distinct staff keys show the second save inserted a new row instead of
    // overwriting the first.
    QVERIFY(f->bSubmit());
    QCOMPARE(env.count("select count(*) from Jb_Wages"), 2);
    QCOMPARE(env.count("select count(distinct SatffId_Wages) from Jb_Wages"), 2);
}

// Editing shows the stored staff member (even one who left) and times, and
// writes only what changed.
void TestWages::editKeepsStaffAndTimes() {
    QFETCH(int, engine);
    Env env(engine);
    // Staff 3 has UseSate 0, so edit mode must still show it although the add form does not offer
    // it; Hr_Num 8.5 matches 8:15 to 16:45.
    env.db().Exec(
        "insert into Jb_Wages(Wages_Id,SatffId_Wages,Work_Date,Time_B,Time_E,Xx_Hour,Hr_Num,Gz_Hr,"
        "Jj_Num,Gz_Jj,Jbgz,Tcgz,Operation) values(7,3,'2026-01-08 00:00:00','08:15:00','16:45:00',1,8.5,"
        "10,0,0.3,1000,0,'0')");
    TVnQuery list;
    env.db().Query("select * from Jb_Wages", {}, list);
    OpenForm open(faEdit, &list);
    TfrmWages* f = open.form.get();
    QVERIFY(f->DoShow());
    QVERIFY(!f->chkContinue->isVisibleTo(f));
    QCOMPARE(f->cbStaff->currentData().toInt(), 3);
    QCOMPARE(f->tmBegin->time(), QTime(8, 15));
    QCOMPARE(f->tmEnd->time(), QTime(16, 45));
    // Moving the end to 17:15 must recompute Hr_Num to 9.0 while the staff key and its stored Jbgz
    // of 1000 stay as they were.
    f->tmEnd->setTime(QTime(17, 15));
    f->SaveClick();
    QVERIFY(f->bSubmit());
    TVnQuery row;
    env.db().Query("select * from Jb_Wages where Wages_Id=7", {}, row);
    QCOMPARE(row.FieldByName("SatffId_Wages").AsInteger(), 3);
    QCOMPARE(row.FieldByName("Time_E").AsString(), QString("17:15:00"));
    QCOMPARE(row.FieldByName("Hr_Num").AsString().toDouble(), 9.0);
    QCOMPARE(row.FieldByName("Jbgz").AsString().toDouble(), 1000.0);
}

// The list shows hours × hourly wage, pieces × piece wage and their total
// with the commission, to 2 decimals, the same on both engines.
void TestWages::listFigures() {
    QFETCH(int, engine);
    Env env(engine);
    struct Day {
        int id;
        double hours, hourly, pieces, perPiece, commission;
    };
    // Fields are id, hours, hourly wage, pieces, wage per piece and commission; day 2 gives 0.33 ×
    // 15 = 4.95 by hours, 120 × 0.3 = 36 by pieces and 4.95 + 36 + 8.5 = 49.45 in total.
    const QList<Day> days = {
        {1, 9.5, 12, 0, 0.3, 0}, {2, 0.33, 15, 120, 0.3, 8.5}, {3, 8.17, 12.5, 7, 0.02, 0}};
    for (const Day& d : days)
        env.db().Exec("insert into Jb_Wages(Wages_Id,SatffId_Wages,Work_Date,Hr_Num,Gz_Hr,Jj_Num,Gz_Jj,Tcgz) "
                      "values(?,1,'2026-01-08 00:00:00',?,?,?,?,?)",
                      {d.id, d.hours, d.hourly, d.pieces, d.perPiece, d.commission});
    // Rounds to cents, so both engines are compared against the same two-decimal figure.
    auto cents = [](double v) { return std::round(v * 100) / 100; };
    for (const Day& d : days) {
        TVnQuery row;
        // V_L_Wages adds the staff name and the computed HrWages, JjWages and TWages; all three
        // days belong to staff 1.
        env.db().Query("select * from V_L_Wages where Wages_Id=?", {d.id}, row);
        QCOMPARE(row.FieldByName("ZgName").AsString(), QString("王芳"));
        const double byHours = cents(d.hours * d.hourly);
        const double byPieces = cents(d.pieces * d.perPiece);
        QCOMPARE(row.FieldByName("HrWages").AsString().toDouble(), byHours);
        QCOMPARE(row.FieldByName("JjWages").AsString().toDouble(), byPieces);
        QCOMPARE(row.FieldByName("TWages").AsString().toDouble(),
                 cents(d.hours * d.hourly + d.pieces * d.perPiece + d.commission));
    }
}

// The module lists every row through its view, offers a button (with a
// shipped right) per action, searches by name, and deletes only with the
// right and after the question.
void TestWages::frameListSearchAndDelete() {
    QFETCH(int, engine);
    Env env(engine);
    // Rows 1 and 2 belong to staff 1 and row 3 to staff 3, whose name alone contains the search
    // text used below.
    for (int id : {1, 2, 3})
        env.db().Exec("insert into Jb_Wages(Wages_Id,SatffId_Wages,Work_Date,Hr_Num,Gz_Hr) "
                      "values(?,?,'2026-01-08 00:00:00',8,12)",
                      {id, id == 3 ? 3 : 1});
    // No rights are granted, so the list and buttons still appear but delete must be refused.
    env.loginAsOperator({});
    TModulePlugin plugin("Invx_WagesGLYWPlugin", kEntity, FrameClass<THqModuleFrame>());
    QWidget page;
    auto* frame = qobject_cast<THqModuleFrame*>(plugin.ShowInParent(&page));
    QVERIFY(frame);
    plugin.ExecuteCommand(kEntity);
    QCOMPARE(frame->adoQmain->RecordCount(), 3);
    QStringList buttons;
    for (const QAction* a : frame->hqTb->actions())
        buttons << a->text();
    // Button texts in toolbar order; each must have exactly one shipped right flag named caption,
    // underscore, text.
    QCOMPARE(buttons, QStringList({"增加", "修改", "删除", "详细资料", "打印", "导出", "刷新"}));
    for (const QString& button : buttons)
        QCOMPARE(env.count("select count(*) from APP_SysRight where Right_Flag=?", {kEntity + "_" + button}),
                 1);
    // Opening the module must not raise any message.
    QVERIFY(env.messages.messages.isEmpty());

    // Searching the name field for part of a name narrows the list to row 3.
    frame->VnSearchPanel1->CBFieldName->setCurrentIndex(frame->VnSearchPanel1->CBFieldName->findText("姓名"));
    frame->VnSearchPanel1->SearchParam->setEditText("离职");
    frame->VnSearchPanel1->SearchButtonClick();
    QCOMPARE(frame->adoQmain->RecordCount(), 1);
    QCOMPARE(frame->adoQmain->FieldByName("Wages_Id").AsInteger(), 3);

    // One yes is queued for the confirmation question; the first delete is expected to fail on the
    // right check and leave it for the second.
    env.messages.answers.enqueue(true);
    QVERIFY(!frame->Ac_DelExecute());
    QCOMPARE(env.messages.lastText(), QStringLiteral("对不起，您没有该操作权限！"));
    // Grants the delete right to role 2 while still logged in; the next delete sees it without a
    // new login.
    env.db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) "
                  "select 9000+Right_Id,2,Right_Id from APP_SysRight where Right_Flag='工资管理_删除'");
    QVERIFY(frame->Ac_DelExecute());
    // Only the searched row 3 is gone; the other two remain.
    QCOMPARE(env.count("select count(*) from Jb_Wages where Wages_Id=3"), 0);
    QCOMPARE(env.count("select count(*) from Jb_Wages"), 2);
}

QTEST_MAIN(TestWages)
#include "tst_wages.moc"
