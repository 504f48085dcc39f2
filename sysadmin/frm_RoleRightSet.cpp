/*
 * Shows and edits the rights of one role as a three-level tree of groups, modules and rights built
 * from RoleAdmin::LoadCatalogue. After GetRightDataToTree builds the tree, the single-shot Timer1
 * calls ApplyRole, which ticks the modules and rights the role holds. Save reads the ids of the
 * ticked nodes and passes them to RoleAdmin::SaveRoleRights inside SaveInTransaction. Copy only
 * overwrites the ticks with another role's, and nothing is stored until Save. A catalogue editor
 * stays hidden until the blank frame under the copy box is double-clicked, and it adds or deletes
 * rights in the catalogue itself.
 */
#include "frm_RoleRightSet.h"
#include "AdminChange.h"
#include "MessageService.h"
#include "Operation.h"
#include "RoleAdmin.h"
#include "UserAdmin.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include "VnTreeView.h"
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The depths at which GetRightDataToTree adds groups, modules and rights. Every NodeLevel result
// in this file is compared with these values.
enum Level { GroupLevel = 0, ModuleLevel = 1, RightLevel = 2 };
}

TfrmRoleRightSet::TfrmRoleRightSet(qint64 roleId, QWidget* parent) : TVnForm(parent), FRoleId(roleId) {
    setWindowTitle(QStringLiteral("角色权限设置"));
    gbRole = new QGroupBox(this);
    chV = new TVnTreeView(gbRole);
    chV->setObjectName("chV");
    chV->SetCheckBox(true);
    chV->SetCheckSub(true);
    chV->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* treeLayout = new QVBoxLayout(gbRole);
    treeLayout->addWidget(chV);

    btnSave = new QPushButton(QStringLiteral("保存"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnAll = new QPushButton(QStringLiteral("全选 √√"), this);

    gbCopy = new QGroupBox(QStringLiteral("从以下角色复制"), this);
    cbRoleName = new QComboBox(gbCopy);
    cbRoleName->setObjectName("cbRoleName");
    btnCopy = new QPushButton(QStringLiteral("复制权限列表"), gbCopy);
    pnCopyBottom = new QFrame(gbCopy);
    pnCopyBottom->setMinimumHeight(16);
    // The filter lets eventFilter turn a double-click on this otherwise empty frame into
    // ShowCatalogueEditor.
    pnCopyBottom->installEventFilter(this);
    auto* copyLayout = new QVBoxLayout(gbCopy);
    copyLayout->addWidget(cbRoleName);
    copyLayout->addWidget(btnCopy);
    copyLayout->addWidget(pnCopyBottom);

    gbDelRight = new QGroupBox(QStringLiteral("删除权限"), this);
    edQxName = new QLineEdit(gbDelRight);
    edQxName->setObjectName("edQxName");
    btnAddRight = new QPushButton(QStringLiteral("添加"), gbDelRight);
    btnDelRight = new QPushButton(QStringLiteral("删除"), gbDelRight);
    auto* catalogueLayout = new QVBoxLayout(gbDelRight);
    catalogueLayout->addWidget(edQxName);
    auto* catalogueButtons = new QHBoxLayout;
    catalogueButtons->addWidget(btnAddRight);
    catalogueButtons->addWidget(btnDelRight);
    catalogueLayout->addLayout(catalogueButtons);
    // The catalogue editor starts hidden, and only ShowCatalogueEditor reveals it.
    gbDelRight->hide();

    auto* side = new QVBoxLayout;
    side->addWidget(btnSave);
    side->addWidget(btnCancel);
    side->addWidget(btnAll);
    side->addSpacing(12);
    side->addWidget(gbCopy);
    side->addWidget(gbDelRight);
    side->addStretch();
    auto* main = new QHBoxLayout(this);
    main->addWidget(gbRole, 1);
    main->addLayout(side);
    resize(640, 520);

    // RunRoleRightSet starts this timer before exec, so ApplyRole runs once the dialog's event
    // loop is running. DelRightClick starts it again after rebuilding the tree, which re-ticks the
    // role on the new nodes.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TfrmRoleRightSet::ApplyRole);

    connect(btnSave, &QPushButton::clicked, this, &TfrmRoleRightSet::SaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAll, &QPushButton::clicked, this, &TfrmRoleRightSet::SelectAllClick);
    connect(btnCopy, &QPushButton::clicked, this, &TfrmRoleRightSet::CopyClick);
    connect(btnAddRight, &QPushButton::clicked, this, &TfrmRoleRightSet::AddRightClick);
    connect(btnDelRight, &QPushButton::clicked, this, &TfrmRoleRightSet::DelRightClick);
    // Clicking any node copies its text into the name field that the catalogue editor works on.
    connect(chV, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { edQxName->setText(item->text(0)); });
    connect(chV, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("全部展开"), chV, &QTreeView::expandAll);
        menu.addAction(QStringLiteral("全部收起"), chV, &QTreeView::collapseAll);
        menu.exec(chV->viewport()->mapToGlobal(at));
    });
}

void TfrmRoleRightSet::GetRightDataToTree() {
    // This loading title stays until ApplyRole replaces it with the role's name. If ApplyRole
    // fails, the loading title remains.
    gbRole->setTitle(QStringLiteral("【请稍后，正在读取资料...】"));
    chV->ClearNodes();
    // Group nodes carry no id. Module nodes carry pId and right nodes carry rightId, and
    // GetTreeCheckedData and DelRightClick read these back from Qt::UserRole.
    for (const RoleAdmin::CatalogueGroup& group : RoleAdmin::LoadCatalogue(CurDBAction)) {
        QTreeWidgetItem* groupNode = chV->AddNode(nullptr, group.name);
        for (const RoleAdmin::CatalogueModule& module : group.modules) {
            QTreeWidgetItem* moduleNode = chV->AddNode(groupNode, module.name, module.pId);
            for (const RoleAdmin::CatalogueRight& right : module.rights)
                chV->AddNode(moduleNode, right.flag, right.rightId);
        }
    }
    cbRoleName->clear();
    // Each copy source keeps its ROLE_ID as item data, and CopyClick reads it back with
    // currentData.
    for (const auto& [id, name] : RoleAdmin::CopySourceRoles(CurDBAction))
        cbRoleName->addItem(name, id);
    // No role is preselected, so CopyClick does nothing until the user picks a source.
    cbRoleName->setCurrentIndex(-1);
}

void TfrmRoleRightSet::ApplyRole() {
    // Stopping the timer means a direct call also cancels a pending timeout, so the ticks are not
    // applied a second time.
    Timer1->stop();
    try {
        // The name is read before any tick changes. If this read throws, the tree keeps its
        // previous ticks.
        const QString name = RoleAdmin::RoleName(CurDBAction, FRoleId);
        InitRightOfParameter(FRoleId);
        InitRightOfRole(FRoleId);
        gbRole->setTitle(QStringLiteral("【%1】权限列表(右键可选择展开或收起)").arg(name));
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，资料读取失败！\n") + e.message());
    }
}

void TfrmRoleRightSet::InitRightOfParameter(qint64 roleId) {
    const QStringList modules = RoleAdmin::ModuleNamesOfRole(CurDBAction, roleId);
    // Modules are matched by their displayed name, not by id. Every module node whose text is in
    // the list gets ticked, even when the same name appears under more than one group.
    for (QTreeWidgetItem* node : chV->NodesInOrder()) {
        if (chV->NodeLevel(node) != ModuleLevel)
            continue;
        // Every module is unticked first, so ticks left by the user or by an earlier copy are
        // cleared when the role does not hold that module.
        chV->SetChecked(node, false);
        if (modules.contains(node->text(0)))
            chV->SetChecked(node, true);
    }
}

void TfrmRoleRightSet::InitRightOfRole(qint64 roleId) {
    const QStringList rights = RoleAdmin::RightFlagsOfRole(CurDBAction, roleId);
    for (QTreeWidgetItem* node : chV->NodesInOrder()) {
        if (chV->NodeLevel(node) != RightLevel)
            continue;
        chV->SetChecked(node, false);
        // Rights are matched by their flag text. A flag that appears under several modules is
        // ticked under each of them.
        if (rights.contains(node->text(0)))
            chV->SetChecked(node, true);
    }
}

// Ticked group nodes are skipped. Ids are appended in tree order to the caller's lists, which are
// not cleared here.
void TfrmRoleRightSet::GetTreeCheckedData(QList<qint64>* moduleIds, QList<qint64>* rightIds) const {
    for (QTreeWidgetItem* node : chV->NodesInOrder()) {
        if (!chV->GetChecked(node))
            continue;
        const int level = chV->NodeLevel(node);
        if (level == ModuleLevel)
            moduleIds->append(node->data(0, Qt::UserRole).toLongLong());
        else if (level == RightLevel)
            rightIds->append(node->data(0, Qt::UserRole).toLongLong());
    }
}

bool TfrmRoleRightSet::allowed() const {
    return HasAdminRight(AdminRight::System);
}

bool TfrmRoleRightSet::SaveClick() {
    // The admin right is checked at save time, not when the dialog opens.
    if (!allowed())
        return false;
    QList<qint64> moduleIds;
    QList<qint64> rightIds;
    GetTreeCheckedData(&moduleIds, &rightIds);
    if (!SaveInTransaction(
            [&](TDBAction* db) { RoleAdmin::SaveRoleRights(db, FRoleId, moduleIds, rightIds); }))
        return false; // the failure was shown; the ticks stay for another try
    // The dialog closes with Accepted only after the transaction succeeded.
    accept();
    return true;
}

void TfrmRoleRightSet::SelectAllClick() {
    // This also ticks group nodes, which GetTreeCheckedData ignores.
    for (QTreeWidgetItem* node : chV->NodesInOrder())
        chV->SetChecked(node, true);
}

void TfrmRoleRightSet::CopyClick() {
    // Index -1 is the state GetRightDataToTree leaves, and it means no source was picked.
    if (cbRoleName->currentIndex() < 0)
        return;
    const qint64 source = cbRoleName->currentData().toLongLong();
    // The ticks are changed in place only. If the rights read throws after the modules were
    // applied, the modules show the source role while the rights keep their earlier ticks.
    try {
        InitRightOfParameter(source);
        InitRightOfRole(source);
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，资料读取失败！\n") + e.message());
    }
}

void TfrmRoleRightSet::ShowCatalogueEditor() {
    gbDelRight->show();
}

// Resolves the current node to a module: a module node is returned as is, and a right node gives
// its parent. A group node or no selection gives null.
QTreeWidgetItem* TfrmRoleRightSet::selectedModule() const {
    QTreeWidgetItem* node = chV->currentItem();
    if (!node)
        return nullptr;
    const int level = chV->NodeLevel(node);
    if (level == ModuleLevel)
        return node;
    return level == RightLevel ? node->parent() : nullptr;
}

bool TfrmRoleRightSet::AddRightClick() {
    if (!allowed())
        return false;
    QTreeWidgetItem* module = selectedModule();
    // The editor's title names the module only when one could be resolved.
    if (module)
        gbDelRight->setTitle(QStringLiteral("删除权限【%1】").arg(module->text(0)));
    QString refusal;
    try {
        // With no module resolved, an empty module name is passed on. AddRight returns a refusal
        // text, and an empty text means the right was added.
        refusal = RoleAdmin::AddRight(CurDBAction, module ? module->text(0) : QString(), edQxName->text());
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起,数据保存失败!\n") + e.message());
        return false;
    }
    if (!refusal.isEmpty()) {
        Msg::warn(refusal);
        edQxName->setFocus();
        return false;
    }
    Msg::info(QStringLiteral("添加成功！"));
    return true;
}

bool TfrmRoleRightSet::DelRightClick() {
    QTreeWidgetItem* node = chV->currentItem();
    // Only right-level nodes can be deleted. Group and module nodes, or no selection, return false
    // before the permission check.
    if (!node || chV->NodeLevel(node) != RightLevel || !allowed())
        return false;
    if (!Msg::ask(QStringLiteral("您是否确定删除权限【%1】").arg(node->text(0))))
        return false;
    // The id is read before GetRightDataToTree clears the nodes, because this node does not
    // survive the rebuild.
    const qint64 rightId = node->data(0, Qt::UserRole).toLongLong();
    if (!SaveInTransaction([&](TDBAction* db) { RoleAdmin::DeleteRight(db, rightId); }))
        return false;
    // Rebuilding the tree drops every tick, including unsaved ones. The timer then re-applies the
    // ticks the role has stored.
    GetRightDataToTree();
    Timer1->start();
    return true;
}

bool TfrmRoleRightSet::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the double-click so the frame handles nothing else. All other events
    // go to the base filter.
    if (watched == pnCopyBottom && event->type() == QEvent::MouseButtonDblClick) {
        ShowCatalogueEditor();
        return true;
    }
    return TVnForm::eventFilter(watched, event);
}

void RunRoleRightSet(const QString& RoleId) {
    // The key is parsed with toLongLong, so text that is not a number gives role id 0.
    TfrmRoleRightSet dialog(RoleId.toLongLong());
    try {
        // If the catalogue cannot be read, the warning is shown and the dialog never opens.
        dialog.GetRightDataToTree();
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，资料读取失败！\n") + e.message());
        return;
    }
    // The timer is started before exec, so its timeout fires inside exec's event loop after the
    // dialog has appeared.
    dialog.Timer1->start();
    dialog.exec();
}
