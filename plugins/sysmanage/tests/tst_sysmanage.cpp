/*
 * Qt Test cases for the system-management frame; the cases that take an engine column run once for
 * each database engine TestDatabase offers. Env prepares a copied program home and an installed
 * database, sets the administrator's password and adds user op in role 2. grantToOp adds role
 * rights by flag, login replaces the global CurSoft, and page makes a frame the way the host does:
 * shown in a page first, then sent the module command. The cases check which groups each set of
 * rights shows, the right check made when a button fires, and a full flow from an administrator
 * creating a role and a user to that user's first login.
 */
#include "HqModuleFrame.h"
#include "IniInfo.h"
#include "LoginGuard.h"
#include "Operation.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include "VnEntityManager.h"
#include "VnSoft.h"
#include "VnTreeView.h"
#include "frm_Login.h"
#include "frm_RoleAdd.h"
#include "frm_RoleMain.h"
#include "frm_RoleRightSet.h"
#include "frm_UserAdd.h"
#include "frm_UserMain.h"
#include "frm_UserPwGl.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

using Std_XTGL::THqModuleFrame;

namespace {

const QString kModule = QStringLiteral("系统管理");
// The refusal text the operation object shows when a right check with tips fails.
const QString kNoRight = QStringLiteral("对不起，您没有该操作权限！");

// The shipped settings and installation data; the administrator's password
// is "pw", and user "op" of role 2 holds what a case grants.
struct Env {
    TestHome home;
    std::unique_ptr<TestDatabase> t;
    RecordingMessageService messages;
    std::unique_ptr<TMySoft> soft;

    explicit Env(int engine) {
        home.copyDist();
        t = std::make_unique<TestDatabase>(SqlDialect::Engine(engine));
        t->install(false);
        const QString hash = PasswordHash::hash("pw");
        // Row -1 is given the hash of "pw", which is what login("admin") relies on.
        db().Exec("update APP_User set UserPassword=? where User_Id=-1", {hash});
        db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME,RoleOrder) values(2,'操作员',1)");
        db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User,UserOrder) "
                  "values(2,'op','操作员',?,2,1)",
                  {hash});
    }
    // CurSoft is cleared before the program object is destroyed, so the global never points at a
    // deleted object.
    ~Env() {
        CurSoft = nullptr;
        soft.reset();
    }
    TDBAction& db() { return t->db(); }
    void grantToOp(const QString& right) {
        // Grants role 2 every system right whose Right_Flag equals the given text. The row id is
        // 9000 plus the right id; for example, right 15 becomes row 9015.
        db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) "
                  "select 9000+Right_Id,2,Right_Id from APP_SysRight where Right_Flag=?",
                  {right});
    }
    bool login(const QString& user, const QString& password = "pw") {
        // The global is cleared before the assignment below destroys the previous program object.
        CurSoft = nullptr;
        soft = std::make_unique<TMySoft>();
        CurSoft = soft.get();
        const bool ok = soft->CheckLogin(user, password);
        // Messages produced during login are dropped, so each case sees only what its own steps
        // produce.
        messages.clear();
        return ok;
    }
    std::unique_ptr<QWidget> page(TModulePlugin& module, THqModuleFrame** frame) {
        auto page = std::make_unique<QWidget>();
        *frame = qobject_cast<THqModuleFrame*>(module.ShowInParent(page.get()));
        // The command is what makes MSGModuleFrameCommand decide which groups to show; without it
        // every group stays hidden.
        module.ExecuteCommand(kModule);
        return page;
    }
};

QStringList shownGroups(THqModuleFrame* frame) {
    QStringList groups;
    for (QGroupBox* g : {frame->gbPersonal, frame->gbSystem, frame->gbAdvanced})
        if (!g->isHidden())
            groups << g->title();
    return groups;
}

QTreeWidgetItem* nodeNamed(TVnTreeView* tree, const QString& text) {
    // Returns the first node whose first-column text matches, or null if none does.
    for (QTreeWidgetItem* node : tree->NodesInOrder())
        if (node->text(0) == text)
            return node;
    return nullptr;
}

// What the next modal dialog is; it is closed at once.
struct ModalSeen {
    QString className;
    QString userId;
};
void closeNextModal(ModalSeen* seen) {
    // A zero-delay timer fires the next time events are processed, which happens inside a modal
    // dialog's own loop, so it sees the dialog the next trigger opens. If nothing modal is up when
    // it fires, it records nothing and is spent.
    QTimer::singleShot(0, [seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen->className = QString::fromLatin1(modal->metaObject()->className());
        // For the password dialog, the user id field is read as well, so the case can check whose
        // password is being changed.
        if (auto* pw = qobject_cast<TfrmUserPwGl*>(modal))
            seen->userId = pw->User_IdW->text();
        modal->close();
    });
}

} // namespace

class TestSysManage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void groupsFollowRights_data();
    void groupsFollowRights();
    void buttonsCheckTheGroupRight_data() { TestDatabase::addEngineRows(); }
    void buttonsCheckTheGroupRight();
    void administratorSetsUpARoleAndAUser_data() { TestDatabase::addEngineRows(); }
    void administratorSetsUpARoleAndAUser();
};

void TestSysManage::groupsFollowRights_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QStringList>("granted");
    for (auto engine : TestDatabase::engines()) {
        // Row names carry the engine name so that rows for different engines stay distinct.
        const QString e = SqlDialect(engine).name() + ": ";
        QTest::newRow(qPrintable(e + "none")) << int(engine) << QStringList();
        QTest::newRow(qPrintable(e + "personal")) << int(engine) << QStringList({"个人设置"});
        QTest::newRow(qPrintable(e + "personal and system"))
            << int(engine) << QStringList({"个人设置", "系统设置"});
        QTest::newRow(qPrintable(e + "advanced only")) << int(engine) << QStringList({"高级设置"});
    }
}

// Each group is shown only with the right of its caption; hidden buttons
// exist but are never shown.
void TestSysManage::groupsFollowRights() {
    QFETCH(int, engine);
    QFETCH(QStringList, granted);
    Env env(engine);
    for (const QString& right : granted)
        env.grantToOp(right);
    QVERIFY(env.login("op"));
    TModulePlugin module("Std_XTGLPlugin", kModule, FrameClass<THqModuleFrame>());
    THqModuleFrame* frame = nullptr;
    auto page = env.page(module, &frame);
    QVERIFY(frame);
    // Order matters: shownGroups walks the groups in construction order, which is also the order
    // of each granted list.
    QCOMPARE(shownGroups(frame), granted);
    for (QAction* hidden : {frame->SYS_SKIN, frame->SYS_CYY, frame->SYS_CSSZ_ROLE, frame->Sys_QXGL})
        QVERIFY(!hidden->isVisible());
    // SYS_CZYGL stays visible even when its group is hidden, so an action's visibility is
    // independent of its group's.
    QVERIFY(frame->SYS_CZYGL->isVisible());
}

// A button checks its group's right when clicked, whatever is shown;
// "修改密码" opens the logged-in user's own password dialog.
void TestSysManage::buttonsCheckTheGroupRight() {
    QFETCH(int, engine);
    Env env(engine);
    env.grantToOp("个人设置");
    QVERIFY(env.login("op"));
    TModulePlugin module("Std_XTGLPlugin", kModule, FrameClass<THqModuleFrame>());
    THqModuleFrame* frame = nullptr;
    auto page = env.page(module, &frame);

    // One close is pending: the refused button must not use it.
    ModalSeen seen;
    closeNextModal(&seen);
    // op holds only 个人设置, so this 系统设置 button is refused with the tip message and opens no dialog.
    frame->SYS_CZYGL->trigger();
    QCOMPARE(env.messages.lastText(), kNoRight);
    QCOMPARE(seen.className, QString());

    frame->SYS_CHANGEPWD->trigger();
    QCOMPARE(seen.className, QStringLiteral("TfrmUserPwGl"));
    // Id 2 is op, so the dialog opened for the logged-in user and not for the administrator.
    QCOMPARE(seen.userId, QStringLiteral("2"));
}

// An administrator creates a role with chosen rights and a user in it from
// the program; that user logs in, sets his own password, and sees only
// what the role grants.
void TestSysManage::administratorSetsUpARoleAndAUser() {
    QFETCH(int, engine);
    Env env(engine);
    QVERIFY(env.login("admin"));

    // The role, through its list and editing form.
    TfrmRoleMain roles;
    roles.LoadRoles();
    TEntityManager roleManager;
    // The manager works on the role list's dataset, so the add form saves into that list.
    // GetIniParams reads its settings under the caption set just before.
    roleManager.DataSet = &roles.qrRole;
    roleManager.SetCaption(QStringLiteral("角色管理"));
    roleManager.GetIniParams();
    {
        TfrmRoleAdd form;
        form.FEntityManager = &roleManager;
        form.FAction = faAdd;
        QVERIFY(form.DoShow());
        form.ROLE_NAMEW->setText(QStringLiteral("仓管员"));
        QVERIFY(form.SaveClick());
    }
    const qint64 roleId =
        env.db()
            .ScalarQuery("select ROLE_ID from APP_Role where ROLE_NAME=?", {QStringLiteral("仓管员")})
            .AsLargeInt();
    QVERIFY(roleId > 0);

    // Its rights: the customer module and the personal settings.
    {
        TfrmRoleRightSet rights(roleId);
        rights.GetRightDataToTree();
        rights.ApplyRole();
        // ToggleByUser acts as a click on the named node; if the name is not in the tree, the node
        // passed is null.
        rights.chV->ToggleByUser(nodeNamed(rights.chV, QStringLiteral("客户信息")));
        rights.chV->ToggleByUser(nodeNamed(rights.chV, QStringLiteral("个人设置")));
        QVERIFY(rights.SaveClick());
    }

    // The user, through the user list's editing form.
    TfrmUserMain users;
    users.LoadUsers();
    TEntityManager userManager;
    userManager.DataSet = &users.qrUser;
    userManager.SetCaption(QStringLiteral("操作员管理"));
    userManager.GetIniParams();
    {
        TfrmUserAdd form;
        form.FEntityManager = &userManager;
        form.FAction = faAdd;
        QVERIFY(form.DoShow());
        form.UserNameW->setText("keeper");
        form.TureNameW->setText(QStringLiteral("李四"));
        // findData returns -1 when the role is not in the combo, and setCurrentIndex(-1) then
        // clears the selection.
        form.cbRole->setCurrentIndex(form.cbRole->findData(roleId));
        QVERIFY(form.SaveClick());
    }

    // The user logs in with the default password and must choose his own.
    CurSoft = nullptr;
    env.soft = std::make_unique<TMySoft>();
    CurSoft = env.soft.get();
    TfrmLogin login;
    login.edUser->setEditText("keeper");
    login.edMm->setText("807315");
    // Queued before the login click, so it runs inside the password-change dialog's loop. It fills
    // in the old, new and confirmation fields and saves; if no such dialog is open, it does
    // nothing.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmUserPwGl*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->edOld->setText("807315");
        dialog->edNew->setText("keeper-1");
        dialog->edConfirm->setText("keeper-1");
        dialog->SaveClick();
    });
    login.abtnLoginClick();
    QVERIFY(login.Login());

    // Navigation: only the granted module (and the group of the right's module).
    const QString nav = IniInfo::MainIni();
    // 系统维护 is listed because the granted 个人设置 right belongs to the 系统管理 module, which sits in that
    // group.
    QCOMPARE(IniInfo::ReadSection(nav, "headers"),
             QStringList({QStringLiteral("基础资料"), QStringLiteral("系统维护")}));
    QCOMPARE(IniInfo::ReadSection(nav, QStringLiteral("基础资料")),
             QStringList({QStringLiteral("客户信息")}));
    QCOMPARE(IniInfo::ReadSection(nav, QStringLiteral("系统维护")), QStringList({kModule}));

    // The system management page shows only the personal settings.
    TModulePlugin module("Std_XTGLPlugin", kModule, FrameClass<THqModuleFrame>());
    THqModuleFrame* frame = nullptr;
    auto page = env.page(module, &frame);
    QCOMPARE(shownGroups(frame), QStringList({QStringLiteral("个人设置")}));
    // The right is also checked directly, and a right that was never granted is refused.
    QVERIFY(CurSoft->Operation()->CheckHaveRight(QStringLiteral("个人设置"), false));
    QVERIFY(!CurSoft->Operation()->CheckHaveRight(QStringLiteral("销售管理_新增"), false));
}

// QTEST_MAIN creates the QApplication that the widgets and modal dialog loops need.
QTEST_MAIN(TestSysManage)
#include "tst_sysmanage.moc"
