/*
 * Builds the system-management page: three captioned groups of large tool buttons, each button
 * driven by a QAction whose trigger calls one administration routine. The constructor creates the
 * groups hidden, then the buttons and actions, then lays the groups side by side. Visibility is
 * settled later, when the host sends the module command and MSGModuleFrameCommand shows a group
 * only if the current user holds the right named by its caption. Each trigger checks that same
 * right again through the global CurSoft's operation object, so a routine runs only while a user
 * holding the right is logged in.
 */
#include "HqModuleFrame.h"
#include "Operation.h"
#include "SoftInit.h"
#include "SoftSystem.h"
#include "VnSoft.h"
#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace Std_XTGL {

namespace {

// Returns false when there is no program object or no operation object, so every right is refused
// before login. showTips is passed through; with true, a refusal is shown as a message, as the
// tests expect.
bool holdsRight(const QString& right, bool showTips) {
    TOperation* operation = CurSoft ? CurSoft->Operation() : nullptr;
    return operation && operation->CheckHaveRight(right, showTips);
}

void changeOwnPassword() {
    // CurSoft is used without a null check. This holds because the action calls this only after
    // holdsRight has found CurSoft.
    TSoftSystem::UserChangePsw(CurSoft->FInfo.UserId);
}

void softwareUpdate() {
    // The update runs only when an initialisation object exists; "Auto" is passed as it stands.
    if (CurSoft->SoftInInit())
        CurSoft->SoftInInit()->ExecSoftUpdate(QStringLiteral("Auto"));
}

} // namespace

THqModuleFrame::THqModuleFrame(QWidget* parent) : TModuleFrameBase(parent) {
    // Group captions double as the right names checked by holdsRight, so changing a caption
    // changes which right shows the group and runs its buttons.
    gbPersonal = addGroup(QStringLiteral("个人设置"));
    gbSystem = addGroup(QStringLiteral("系统设置"));
    gbAdvanced = addGroup(QStringLiteral("高级设置"));

    SYS_CHANGEPWD =
        addButton(gbPersonal, "SYS_CHANGEPWD", QStringLiteral("修改密码"), true, changeOwnPassword);
    // A button with shown false and a null routine exists as a named action, but it is never
    // displayed and does nothing when triggered.
    SYS_SKIN = addButton(gbPersonal, "SYS_SKIN", QStringLiteral("切换皮肤"), false, nullptr);

    SYS_BHGL =
        addButton(gbSystem, "SYS_BHGL", QStringLiteral("编号管理"), true, TSoftSystem::NumberingManager);
    SYS_PUBLIC = addButton(gbSystem, "SYS_PUBLIC", QStringLiteral("全局标识"), true,
                           TSoftSystem::SoftParameterManager);
    SYS_DbBackup =
        addButton(gbSystem, "SYS_DbBackup", QStringLiteral("数据备份"), true, TSoftSystem::DbBackUpManager);
    SYS_DbInit =
        addButton(gbSystem, "SYS_DbInit", QStringLiteral("数据管理"), true, TSoftSystem::DbInitManager);
    SYS_OPTION =
        addButton(gbSystem, "SYS_OPTION", QStringLiteral("选项管理"), true, TSoftSystem::OptionListManager);
    SYS_CYY = addButton(gbSystem, "SYS_CYY", QStringLiteral("常用语设置"), false, nullptr);
    SYS_ROLE = addButton(gbSystem, "SYS_ROLE", QStringLiteral("角色管理"), true, TSoftSystem::RoleManager);
    SYS_CZYGL =
        addButton(gbSystem, "SYS_CZYGL", QStringLiteral("操作员管理"), true, TSoftSystem::UserManager);
    SYS_LOG = addButton(gbSystem, "SYS_LOG", QStringLiteral("日志管理"), true, TSoftSystem::SoftLogManager);

    SYS_CSSZ =
        addButton(gbAdvanced, "SYS_CSSZ", QStringLiteral("参数设置"), true, TSoftSystem::SysParameterManager);
    SYS_CSSZ_ROLE = addButton(gbAdvanced, "SYS_CSSZ_ROLE", QStringLiteral("导航权限设置"), false, nullptr);
    Sys_QXGL = addButton(gbAdvanced, "Sys_QXGL", QStringLiteral("权限管理"), false, nullptr);
    Sys_Update = addButton(gbAdvanced, "Sys_Update", QStringLiteral("软件升级管理"), true, softwareUpdate);
    Ac_Inifile = addButton(gbAdvanced, "Ac_Inifile", QStringLiteral("配置文件管理"), true,
                           TSoftSystem::IniFileManager);

    // Each group's vertical layout gets a trailing stretch so its buttons stack at the top. The
    // static_cast holds because addGroup gives every group a QVBoxLayout.
    auto* main = new QHBoxLayout(this);
    for (QGroupBox* group : {gbPersonal, gbSystem, gbAdvanced}) {
        static_cast<QVBoxLayout*>(group->layout())->addStretch();
        main->addWidget(group, 0, Qt::AlignTop);
    }
    main->addStretch();
}

QGroupBox* THqModuleFrame::addGroup(const QString& caption) {
    auto* group = new QGroupBox(caption, this);
    QFont big = group->font();
    big.setPointSize(14);
    big.setBold(true);
    group->setFont(big);
    group->setMinimumWidth(200);
    new QVBoxLayout(group);
    group->hide(); // shown by the module command for users holding its right
    return group;
}

QAction* THqModuleFrame::addButton(QGroupBox* group, const QString& name, const QString& caption, bool shown,
                                   void (*run)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setVisible(shown);
    // The right is captured by value when the button is made, so a later change of the group title
    // does not change the check.
    const QString right = group->title();
    connect(action, &QAction::triggered, this, [right, run] {
        // The group's right again where the button acts: hiding is not a guard.
        if (run && holdsRight(right, true))
            run();
    });
    auto* button = new QToolButton(group);
    button->setObjectName("btn" + name);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(170, 44);
    QFont buttonFont = button->font();
    buttonFont.setPointSize(12);
    buttonFont.setBold(false);
    button->setFont(buttonFont);
    button->setVisible(shown);
    group->layout()->addWidget(button);
    return action;
}

void THqModuleFrame::MSGModuleFrameCommand(TModuleCommandEvent*) {
    // Runs when the host sends the module command. It passes false so that hiding a group shows no
    // refusal message.
    for (QGroupBox* group : {gbPersonal, gbSystem, gbAdvanced})
        group->setVisible(holdsRight(group->title(), false));
}

} // namespace Std_XTGL
