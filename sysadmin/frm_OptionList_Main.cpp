/*
 * Shows option lists filtered by group in a left grid and the selected list's entries in a right
 * grid. Each grid offers add, edit and delete on its context menu, and edit on double-click.
 * Choosing a group reloads the lists, and a change of list selection reloads the entries; each
 * reload keeps the earlier row where it still exists. Edits go through the entity manager on
 * qLists and qEntries, whose record pointer is first moved to the selected grid row.
 */
#include "frm_OptionList_Main.h"
#include "AdminChange.h"
#include "DbError.h"
#include "MessageService.h"
#include "OptionListService.h"
#include "VnEntityManager.h"
#include "frm_OptionItem.h"
#include "frm_OptionList.h"
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds a read-only grid with one column per title; it selects one whole row at a time and shows
// its QActions as the context menu.
QTableWidget* listGrid(const QStringList& titles) {
    auto* grid = new QTableWidget(0, titles.size());
    grid->setHorizontalHeaderLabels(titles);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    return grid;
}

// Rewrites the grid from the query, one row per record and one cell per named field in the given
// order. Signals are blocked so the refill does not trigger the selection handlers, such as the
// entries reload tied to the lists grid.
void fill(QTableWidget* grid, TVnQuery& q, const QStringList& columns) {
    const QSignalBlocker block(grid);
    grid->setRowCount(0);
    for (q.First(); !q.Eof(); q.Next()) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        for (int c = 0; c < columns.size(); ++c)
            grid->setItem(row, c, new QTableWidgetItem(q.FieldByName(columns.at(c)).AsString()));
    }
}

// Adds 添加, 编辑 and 删除 actions, owned by the grid, to its context menu, and makes a double-click on
// any cell run the edit handler.
void addMenu(QWidget* owner, QTableWidget* grid, const std::function<void()>& add,
             const std::function<void()>& edit, const std::function<void()>& remove) {
    const QList<QPair<QString, std::function<void()>>> entries{
        {QStringLiteral("添加"), add}, {QStringLiteral("编辑"), edit}, {QStringLiteral("删除"), remove}};
    for (const auto& e : entries) {
        auto* action = new QAction(e.first, grid);
        QObject::connect(action, &QAction::triggered, owner, e.second);
        grid->addAction(action);
    }
    QObject::connect(grid, &QTableWidget::cellDoubleClicked, owner, [edit] { edit(); });
}

// Clamps the row into the grid: with three rows, 5 selects row 2 and -1 selects row 0. An empty
// grid is left alone.
void selectRow(QTableWidget* grid, int row) {
    if (grid->rowCount() == 0)
        return;
    grid->selectRow(qBound(0, row, grid->rowCount() - 1));
}

} // namespace

TfrmOptionList_Main::TfrmOptionList_Main(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("选项设置"));
    resize(720, 460);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("项目分类：")));
    cbGroup = new QComboBox;
    top->addWidget(cbGroup, 1);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("项目列表【右键可以添加、修改和删除】：")));
    dgLists = listGrid({QStringLiteral("名称"), QStringLiteral("描述")});
    left->addWidget(dgLists, 1);
    middle->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("选项列表【右键可以添加、修改和删除】：")));
    dgEntries = listGrid({QStringLiteral("序"), QStringLiteral("名称"), QStringLiteral("选项值")});
    dgEntries->horizontalHeader()->resizeSection(0, 40);
    right->addWidget(dgEntries, 1);
    middle->addLayout(right, 1);
    auto* arrows = new QVBoxLayout;
    btnUp = new QPushButton(QStringLiteral("∧"));
    btnDown = new QPushButton(QStringLiteral("∨"));
    arrows->addStretch(1);
    arrows->addWidget(btnUp);
    arrows->addWidget(btnDown);
    arrows->addStretch(1);
    middle->addLayout(arrows);
    layout->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnSave = new QPushButton(QStringLiteral("保存"));
    btnCancel = new QPushButton(QStringLiteral("取消"));
    bottom->addWidget(btnSave);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    addMenu(
        this, dgLists, [this] { ListAdd(); }, [this] { ListEdit(); }, [this] { ListDelete(); });
    addMenu(
        this, dgEntries, [this] { EntryAdd(); }, [this] { EntryEdit(); }, [this] { EntryDelete(); });
    // The group combo drives the lists and the list selection drives the entries, so the two grids
    // stay in step.
    connect(cbGroup, &QComboBox::currentIndexChanged, this, [this] { LoadLists(); });
    connect(dgLists, &QTableWidget::itemSelectionChanged, this, [this] { LoadEntries(); });
    connect(btnUp, &QPushButton::clicked, this, [this] { MoveEntry(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { MoveEntry(1); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The combo's signals are blocked while it is refilled, so LoadLists runs once at the end instead
// of on each index change. On a read error the combo stays empty and a warning is shown. The
// earlier group is reselected by text, or else the first one.
void TfrmOptionList_Main::LoadGroups() {
    const QString keep = cbGroup->currentText();
    {
        const QSignalBlocker block(cbGroup);
        cbGroup->clear();
        try {
            cbGroup->addItems(OptionLists::Groups());
        } catch (const TDbError& e) {
            Msg::warn(QStringLiteral("对不起，选项读取失败！\n") + e.message());
        }
        const int found = cbGroup->findText(keep);
        cbGroup->setCurrentIndex(found >= 0 ? found : 0);
    }
    LoadLists();
}

// The current row is read before the refill empties the grid, then restored or clamped.
void TfrmOptionList_Main::LoadLists() {
    const int row = dgLists->currentRow();
    try {
        OptionLists::ListsOfGroup(cbGroup->currentText(), qLists);
    } catch (const TDbError& e) {
        qLists.Clear();
        Msg::warn(QStringLiteral("对不起，选项读取失败！\n") + e.message());
    }
    fill(dgLists, qLists, {QStringLiteral("OptionList_Name"), QStringLiteral("OptionList_Desc")});
    selectRow(dgLists, row);
    // Called directly as well, because selecting the row may raise no selection change, for
    // example when the lists grid is empty, and the entries must still follow.
    LoadEntries();
}

// Returns 0 when no list row is selected or the row lies outside the query; EntryAdd and EntryEdit
// treat 0 as no list.
qint64 TfrmOptionList_Main::selectedListId() const {
    const int row = dgLists->currentRow();
    if (row < 0 || row >= qLists.RecordCount())
        return 0;
    return qLists.Value(row, qLists.FieldIndex(QStringLiteral("OptionList_ID"))).toLongLong();
}

void TfrmOptionList_Main::LoadEntries() {
    const int row = dgEntries->currentRow();
    qEntries.Clear();
    if (const qint64 id = selectedListId()) {
        try {
            OptionLists::EntriesOfList(id, qEntries);
        } catch (const TDbError& e) {
            Msg::warn(QStringLiteral("对不起，选项读取失败！\n") + e.message());
        }
    }
    fill(dgEntries, qEntries,
         {QStringLiteral("OptionItem_Order"), QStringLiteral("OptionItem_Name"),
          QStringLiteral("OptionItem_Value")});
    selectRow(dgEntries, row);
}

// Moves qLists' record pointer to the selected grid row, relying on fill adding rows in query
// order; returns false with no valid selection.
bool TfrmOptionList_Main::positionLists() {
    const int row = dgLists->currentRow();
    if (row < 0 || row >= qLists.RecordCount())
        return false;
    qLists.SetRecNo(row);
    return true;
}

bool TfrmOptionList_Main::positionEntries() {
    const int row = dgEntries->currentRow();
    if (row < 0 || row >= qEntries.RecordCount())
        return false;
    qEntries.SetRecNo(row);
    return true;
}

void TfrmOptionList_Main::ListAdd() {
    if (!HasAdminRight(AdminRight::System))
        return;
    // A new list may bring a new group, so both the continued-add callback and the close callback
    // reload from the groups down.
    const auto factory = [this]() -> TEntityManagerForm* {
        auto* form = new TfrmOptionList(this);
        form->OnSaved = [this] { LoadGroups(); };
        return form;
    };
    TEntityManager::CreateEntityManager(faAdd, QStringLiteral("选项列表"), &qLists, factory,
                                        cbGroup->currentText(), [this] { LoadGroups(); });
}

void TfrmOptionList_Main::ListEdit() {
    if (!positionLists() || !HasAdminRight(AdminRight::System))
        return;
    TEntityManager::CreateEntityManager(
        faEdit, QStringLiteral("选项列表"), &qLists, [this] { return new TfrmOptionList(this); },
        cbGroup->currentText(), [this] { LoadGroups(); });
}

void TfrmOptionList_Main::ListDelete() {
    if (!positionLists())
        return;
    const QString name = qLists.FieldByName(QStringLiteral("OptionList_Name")).AsString();
    if (!Msg::ask(QStringLiteral("您是否确定删除名称为：〖%1〗的选项列表及其内容资料？").arg(name)))
        return;
    if (OptionLists::DeleteList(selectedListId()))
        LoadGroups();
}

void TfrmOptionList_Main::EntryAdd() {
    const qint64 listId = selectedListId();
    // A list must be selected; its ID goes to the entry form as the manager's Parameter.
    if (listId == 0 || !HasAdminRight(AdminRight::System))
        return;
    const auto factory = [this]() -> TEntityManagerForm* {
        auto* form = new TfrmOptionItem(this);
        form->OnSaved = [this] { LoadEntries(); };
        return form;
    };
    TEntityManager::CreateEntityManager(faAdd, QStringLiteral("选项内容管理"), &qEntries, factory,
                                        QString::number(listId), [this] { LoadEntries(); });
}

void TfrmOptionList_Main::EntryEdit() {
    const qint64 listId = selectedListId();
    if (listId == 0 || !positionEntries() || !HasAdminRight(AdminRight::System))
        return;
    TEntityManager::CreateEntityManager(
        faEdit, QStringLiteral("选项内容管理"), &qEntries, [this] { return new TfrmOptionItem(this); },
        QString::number(listId), [this] { LoadEntries(); });
}

void TfrmOptionList_Main::EntryDelete() {
    if (!positionEntries() || !HasAdminRight(AdminRight::System))
        return;
    // Delete opens no form, so the factory is empty; the manager works on the record positioned
    // above.
    TEntityManager::CreateEntityManager(faDelete, QStringLiteral("选项内容管理"), &qEntries, {},
                                        QString::number(selectedListId()), [this] { LoadEntries(); });
}

void TfrmOptionList_Main::MoveEntry(int step) {
    const int row = dgEntries->currentRow();
    if (row < 0 || row >= qEntries.RecordCount())
        return;
    // The neighbour is clamped into the query: at the top, "∧" gives other equal to row, so
    // SwapEntries gets the same ID twice.
    const int other = qBound(0, row + step, qEntries.RecordCount() - 1);
    const int idColumn = qEntries.FieldIndex(QStringLiteral("OptionItem_ID"));
    if (!OptionLists::SwapEntries(qEntries.Value(row, idColumn).toLongLong(),
                                  qEntries.Value(other, idColumn).toLongLong()))
        return;
    // After the reload the neighbour's row, which now holds the moved entry, is selected.
    LoadEntries();
    selectRow(dgEntries, other);
}

void TfrmOptionList_Main::btnSaveClick() {
    if (OptionLists::DownLoadOptions())
        Msg::info(QStringLiteral("选项已写入选项设置文件！"));
}

// Checks the system right, then fills the groups, and through them the lists and entries, before
// the modal loop.
void RunOptionListManager() {
    if (!HasAdminRight(AdminRight::System))
        return;
    TfrmOptionList_Main form;
    form.LoadGroups();
    form.exec();
}
