/*
 * Builds the catalogue dialog: a password row, and a hidden panel holding the type choice, the
 * group list, the item list of the current group, and the group and item editors. The panel
 * appears only when edPasswordReturn accepts the access code and the Advanced right is held. The
 * service functions show their own refusals, so the form only reacts to the returned bool,
 * reloading its lists after a success. Add and edit buttons take two clicks: the first changes the
 * caption to 保存 and prepares the fields, the second stores.
 */
#include "frmSysParameter.h"
#include "AdminChange.h"
#include "DbError.h"
#include "MessageService.h"
#include "SecuritySettings.h"
#include "SysParameterService.h"
#include "VnWinSkin.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace SysParameter;

namespace {

// Caption that marks a button's second, storing click; isStoreStep compares against it.
const QString kStore = QStringLiteral("保存");

// Adds a user-checkable row ticked from inUse. Ticking a row in the list stores nothing; the tick
// is only read into the use check boxes when the row is selected.
QListWidgetItem* checkEntry(QListWidget* list, const CatalogueEntry& e) {
    auto* item = new QListWidgetItem(e.name, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(e.inUse ? Qt::Checked : Qt::Unchecked);
    return item;
}

// The names in their current on-screen order, as passed to SaveCatalogueOrder.
QStringList entryNames(QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

} // namespace

TfrmSysCz::TfrmSysCz(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("参数设置"));
    resize(760, 480);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("请输入密码：")));
    edPassword = new QLineEdit;
    edPassword->setEchoMode(QLineEdit::Password);
    top->addWidget(edPassword);
    top->addStretch(1);
    layout->addLayout(top);

    pnContents = new QWidget;
    auto* columns = new QHBoxLayout(pnContents);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("类型：")));
    cbType = new QComboBox;
    cbType->addItems({QStringLiteral("导航"), QStringLiteral("统计")});
    typeRow->addWidget(cbType, 1);
    left->addLayout(typeRow);
    left->addWidget(new QLabel(QStringLiteral("栏目列表")));
    clbGroups = new QListWidget;
    left->addWidget(clbGroups, 1);
    columns->addLayout(left, 1);

    auto* middle = new QVBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("项目列表")));
    clbItems = new QListWidget;
    middle->addWidget(clbItems, 1);
    columns->addLayout(middle, 1);

    auto* right = new QVBoxLayout;
    auto* gbGroup = new QGroupBox(QStringLiteral("栏目设置"));
    auto* groupForm = new QFormLayout(gbGroup);
    edGroupName = new QLineEdit;
    edGroupName->setMaxLength(50);
    cbGroupUse = new QCheckBox(QStringLiteral("使用该栏目"));
    groupForm->addRow(QStringLiteral("名称："), edGroupName);
    groupForm->addRow(QString(), cbGroupUse);
    auto* groupButtons = new QHBoxLayout;
    btnGroupAdd = new QPushButton(QStringLiteral("添加"));
    btnGroupEdit = new QPushButton(QStringLiteral("修改"));
    btnGroupDelete = new QPushButton(QStringLiteral("删除"));
    groupButtons->addWidget(btnGroupAdd);
    groupButtons->addWidget(btnGroupEdit);
    groupButtons->addWidget(btnGroupDelete);
    groupForm->addRow(groupButtons);
    btnDelRights = new QPushButton(QStringLiteral("删除没有对应的权限资料"));
    groupForm->addRow(btnDelRights);
    right->addWidget(gbGroup);

    auto* gbItem = new QGroupBox(QStringLiteral("项目设置"));
    auto* itemForm = new QFormLayout(gbItem);
    edItemName = new QLineEdit;
    edItemName->setMaxLength(50);
    cbItemUse = new QCheckBox(QStringLiteral("使用该项目"));
    cbItemGroup = new QComboBox;
    itemForm->addRow(QStringLiteral("名称："), edItemName);
    itemForm->addRow(QString(), cbItemUse);
    itemForm->addRow(QStringLiteral("隶属栏目："), cbItemGroup);
    pnIcon = new QWidget;
    auto* iconRow = new QHBoxLayout(pnIcon);
    iconRow->setContentsMargins(0, 0, 0, 0);
    iconRow->addWidget(new QLabel(QStringLiteral("图标：")));
    spIcon = new QSpinBox;
    // Icon numbers run from 0 to TNavIcons::Count - 1.
    spIcon->setRange(0, TNavIcons::Count - 1);
    iconRow->addWidget(spIcon);
    lbIcon = new QLabel;
    lbIcon->setFixedSize(36, 36);
    iconRow->addWidget(lbIcon);
    iconRow->addStretch(1);
    itemForm->addRow(pnIcon);
    auto* itemButtons = new QHBoxLayout;
    btnItemAdd = new QPushButton(QStringLiteral("添加"));
    btnItemEdit = new QPushButton(QStringLiteral("修改"));
    btnItemDelete = new QPushButton(QStringLiteral("删除"));
    itemButtons->addWidget(btnItemAdd);
    itemButtons->addWidget(btnItemEdit);
    itemButtons->addWidget(btnItemDelete);
    itemForm->addRow(itemButtons);
    right->addWidget(gbItem);
    right->addStretch(1);
    columns->addLayout(right, 1);
    layout->addWidget(pnContents, 1);
    // Stays hidden until the access code is accepted; Unlocked reads this state.
    pnContents->hide();

    // Both lists get the up, down and save-order context menu.
    addOrderMenu(clbGroups);
    addOrderMenu(clbItems);
    connect(edPassword, &QLineEdit::returnPressed, this, [this] { edPasswordReturn(); });
    connect(cbType, &QComboBox::currentIndexChanged, this, [this](int i) { cbTypeChange(i); });
    connect(clbGroups, &QListWidget::currentRowChanged, this, [this] { GroupSelected(); });
    connect(clbItems, &QListWidget::currentRowChanged, this, [this] { ItemSelected(); });
    connect(spIcon, &QSpinBox::valueChanged, this, [this](int n) { showIcon(n); });
    connect(btnGroupAdd, &QPushButton::clicked, this, [this] { btnGroupAddClick(); });
    connect(btnGroupEdit, &QPushButton::clicked, this, [this] { btnGroupEditClick(); });
    connect(btnGroupDelete, &QPushButton::clicked, this, [this] { btnGroupDeleteClick(); });
    connect(btnDelRights, &QPushButton::clicked, this, [this] { btnDelRightsClick(); });
    connect(btnItemAdd, &QPushButton::clicked, this, [this] { btnItemAddClick(); });
    connect(btnItemEdit, &QPushButton::clicked, this, [this] { btnItemEditClick(); });
    connect(btnItemDelete, &QPushButton::clicked, this, [this] { btnItemDeleteClick(); });
}

void TfrmSysCz::addOrderMenu(QListWidget* list) {
    auto* up = new QAction(QStringLiteral("上移"), list);
    auto* down = new QAction(QStringLiteral("下移"), list);
    auto* save = new QAction(QStringLiteral("保存移动位置"), list);
    // Up and down only move rows on screen. Nothing is stored until 保存移动位置 is chosen.
    connect(up, &QAction::triggered, this, [list] { MoveEntry(list, -1); });
    connect(down, &QAction::triggered, this, [list] { MoveEntry(list, 1); });
    connect(save, &QAction::triggered, this, [this, list] { SaveOrder(list); });
    list->addActions({up, down, save});
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
}

bool TfrmSysCz::Unlocked() const {
    // isVisibleTo(this) reports whether the panel is shown within the form, even while the form
    // itself is not on screen.
    return pnContents->isVisibleTo(this);
}

void TfrmSysCz::edPasswordReturn() {
    // The code is compared after trimming. A wrong code returns with no message from here.
    if (edPassword->text().trimmed() != SecuritySettings::CatalogueCode())
        return;
    if (!HasAdminRight(AdminRight::Advanced))
        return;
    pnContents->show();
    // Loads the groups of the type already selected, because showing the panel changes no combo
    // index.
    cbTypeChange(cbType->currentIndex());
}

void TfrmSysCz::cbTypeChange(int index) {
    // Any index other than 1 means Navigation.
    m_type = index == 1 ? Statistics : Navigation;
    // Only navigation items carry icons, so the icon row is hidden for statistics.
    pnIcon->setVisible(m_type == Navigation);
    LoadGroups();
}

void TfrmSysCz::LoadGroups() {
    // After the reload the selection is restored by name. When that name is gone, row 0 is chosen,
    // which on an empty list leaves no current row.
    const QString keep = currentGroup();
    clbGroups->clear();
    // cbItemGroup lists the same groups, so that an item can be placed in any of them.
    cbItemGroup->clear();
    try {
        for (const CatalogueEntry& g : CatalogueGroups(m_type)) {
            checkEntry(clbGroups, g);
            cbItemGroup->addItem(g.name);
        }
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，栏目读取失败！\n") + e.message());
    }
    const QList<QListWidgetItem*> found = clbGroups->findItems(keep, Qt::MatchExactly);
    clbGroups->setCurrentRow(found.isEmpty() ? 0 : clbGroups->row(found.first()));
    // Refills the group editor and the item list for the restored selection.
    GroupSelected();
}

QString TfrmSysCz::currentGroup() const {
    return clbGroups->currentItem() ? clbGroups->currentItem()->text() : QString();
}

QString TfrmSysCz::currentItem() const {
    return clbItems->currentItem() ? clbItems->currentItem()->text() : QString();
}

void TfrmSysCz::GroupSelected() {
    const QString group = currentGroup();
    edGroupName->setText(group);
    // The use box copies the tick of the group's row.
    cbGroupUse->setChecked(clbGroups->currentItem() && clbGroups->currentItem()->checkState() == Qt::Checked);
    clbItems->clear();
    // With no current group, the item list stays empty.
    if (group.isEmpty())
        return;
    try {
        for (const CatalogueEntry& e : CatalogueItems(m_type, group)) {
            QListWidgetItem* item = checkEntry(clbItems, e);
            // The icon number is kept on the row as text under Qt::UserRole for ItemSelected.
            item->setData(Qt::UserRole, e.icon);
        }
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，项目读取失败！\n") + e.message());
    }
    if (clbItems->count() > 0)
        clbItems->setCurrentRow(0);
}

void TfrmSysCz::ItemSelected() {
    QListWidgetItem* item = clbItems->currentItem();
    if (!item)
        return;
    edItemName->setText(item->text());
    cbItemUse->setChecked(item->checkState() == Qt::Checked);
    cbItemGroup->setCurrentText(currentGroup());
    // An empty or non-numeric icon text gives 0.
    spIcon->setValue(item->data(Qt::UserRole).toString().toInt());
    // Called directly because valueChanged is not emitted when the new value equals the old one.
    showIcon(spIcon->value());
}

void TfrmSysCz::showIcon(int number) {
    lbIcon->setPixmap(TNavIcons::Large(number));
}

// First click: changes the caption to 保存 and returns false. Second click, with the caption already
// 保存: returns true.
bool TfrmSysCz::isStoreStep(QPushButton* button) {
    if (button->text() == kStore)
        return true;
    button->setText(kStore);
    return false;
}

void TfrmSysCz::resetButton(QPushButton* button, const QString& caption) {
    button->setText(caption);
}

void TfrmSysCz::btnGroupAddClick() {
    if (!isStoreStep(btnGroupAdd)) {
        edGroupName->clear();
        cbGroupUse->setChecked(true);
        edGroupName->setFocus();
        return;
    }
    // The caption is reset before storing, so a refused save starts again from the first click.
    resetButton(btnGroupAdd, QStringLiteral("添加"));
    const QString name = edGroupName->text().trimmed();
    if (AddCatalogueGroup(m_type, name, cbGroupUse->isChecked())) {
        LoadGroups();
        // Replaces the selection that LoadGroups restored by name with the last row.
        clbGroups->setCurrentRow(clbGroups->count() - 1);
    }
}

void TfrmSysCz::btnGroupEditClick() {
    if (!isStoreStep(btnGroupEdit)) {
        edGroupName->setFocus();
        return;
    }
    resetButton(btnGroupEdit, QStringLiteral("修改"));
    // The rename applies to the row selected at the second click, so changing the selection
    // between the two clicks renames that other group.
    const QString old = currentGroup();
    if (old.isEmpty())
        return;
    const QString name = edGroupName->text().trimmed();
    if (EditCatalogueGroup(m_type, old, name, cbGroupUse->isChecked())) {
        // The row is renamed before LoadGroups, so the name kept for reselection is the new one.
        clbGroups->currentItem()->setText(name);
        LoadGroups();
    }
}

void TfrmSysCz::btnGroupDeleteClick() {
    const QString group = currentGroup();
    // Nothing is asked when no group is selected.
    if (group.isEmpty() || !Msg::ask(QStringLiteral("您是否确定删除？")))
        return;
    if (DeleteCatalogueGroup(m_type, group))
        LoadGroups();
}

void TfrmSysCz::btnDelRightsClick() {
    if (!Msg::ask(QStringLiteral("您是否确定删除？")))
        return;
    // Only a successful delete gets the completion message.
    if (DeleteRightsWithoutModule())
        Msg::info(QStringLiteral("删除完成！"));
}

void TfrmSysCz::btnItemAddClick() {
    if (!isStoreStep(btnItemAdd)) {
        edItemName->clear();
        cbItemUse->setChecked(true);
        edItemName->setFocus();
        return;
    }
    resetButton(btnItemAdd, QStringLiteral("添加"));
    // The target group comes from cbItemGroup, not from the selected group.
    const QString group = cbItemGroup->currentText();
    // Statistics items are stored with an empty icon.
    const QString icon = m_type == Navigation ? QString::number(spIcon->value()) : QString();
    if (AddCatalogueItem(m_type, group, edItemName->text(), icon, cbItemUse->isChecked()))
        GroupSelected();
}

void TfrmSysCz::btnItemEditClick() {
    if (!isStoreStep(btnItemEdit)) {
        edItemName->setFocus();
        return;
    }
    resetButton(btnItemEdit, QStringLiteral("修改"));
    const QString oldName = currentItem();
    if (oldName.isEmpty())
        return;
    const QString icon = m_type == Navigation ? QString::number(spIcon->value()) : QString();
    // The old group and name come from the selection, the new ones from the editors. Choosing
    // another group in cbItemGroup therefore moves the item.
    if (EditCatalogueItem(m_type, currentGroup(), oldName, cbItemGroup->currentText(), edItemName->text(),
                          icon, cbItemUse->isChecked()))
        GroupSelected();
}

void TfrmSysCz::btnItemDeleteClick() {
    const QString item = currentItem();
    if (item.isEmpty() || !Msg::ask(QStringLiteral("您是否确定删除？")))
        return;
    if (DeleteCatalogueItem(m_type, currentGroup(), item))
        GroupSelected();
}

// Takes the row out and reinserts it at target. A move past either end is ignored; for example,
// row 0 with step -1 gives target -1.
void TfrmSysCz::MoveEntry(QListWidget* list, int step) {
    const int row = list->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= list->count())
        return;
    QListWidgetItem* item = list->takeItem(row);
    list->insertItem(target, item);
    list->setCurrentRow(target);
}

bool TfrmSysCz::SaveOrder(QListWidget* list) {
    // Items are ordered within the current group. An empty group stands for the group list itself.
    const QString group = list == clbItems ? currentGroup() : QString();
    if (list == clbItems && group.isEmpty())
        return false;
    const bool saved = SaveCatalogueOrder(m_type, group, entryNames(list));
    if (!saved) {
        // Show the order that is stored, not the one that was refused.
        if (list == clbItems)
            GroupSelected();
        else
            LoadGroups();
    }
    return saved;
}

void RunSysParameter() {
    // Without the Advanced right, no form is built at all.
    if (!HasAdminRight(AdminRight::Advanced))
        return;
    TfrmSysCz form;
    form.exec();
}
