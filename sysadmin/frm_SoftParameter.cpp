/*
 * Edits the software title and the APP_PuFlag parameters of three groups. The company and other
 * groups appear in two-column grids with editable values, and the option group is a check list
 * where a tick means "1". Each row's name cell, or each list item, keeps the parameter id and note
 * under kIdRole and kNoteRole. showNote, selectedId and the save methods read them from there. The
 * OK button gathers every value and switch and passes them to SaveParameterValues, while the title
 * is saved on its own. A hidden menu, enabled by double-clicking the blank bottom label, adds,
 * edits and deletes parameters of the active page, and m_editId tracks whether the editor is
 * hidden, adding or editing.
 */
#include "frm_SoftParameter.h"
#include "AdminChange.h"
#include "DbError.h"
#include "MessageService.h"
#include "SysParameterService.h"
#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace SysParameter;

namespace {

// These item-data roles hold the parameter id and note, on a grid's name cell or on a list item.
constexpr int kIdRole = Qt::UserRole;
constexpr int kNoteRole = Qt::UserRole + 1;

QTableWidget* parameterGrid() {
    auto* grid = new QTableWidget(0, 2);
    grid->setHorizontalHeaderLabels({QStringLiteral("项目名称"), QStringLiteral("项目值")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->resizeSection(0, 180);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

// Rebuilds the grid from scratch. The name cell is read-only, so only the value can be edited in
// place. The first row is selected so a note appears right away.
void fillGrid(QTableWidget* grid, const QList<PuFlagRow>& rows) {
    grid->setRowCount(0);
    for (const PuFlagRow& r : rows) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        auto* name = new QTableWidgetItem(r.name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        name->setData(kIdRole, r.id);
        name->setData(kNoteRole, r.note);
        grid->setItem(row, 0, name);
        grid->setItem(row, 1, new QTableWidgetItem(r.value));
    }
    if (grid->rowCount() > 0)
        grid->selectRow(0);
}

// Values are trimmed and appended in row order. SaveXxCsData calls this for the company grid
// before the other grid.
void collectValues(QTableWidget* grid, QList<QPair<qint64, QString>>* values) {
    for (int row = 0; row < grid->rowCount(); ++row)
        values->append(
            {grid->item(row, 0)->data(kIdRole).toLongLong(), grid->item(row, 1)->text().trimmed()});
}

} // namespace

TfrmSoftParameter::TfrmSoftParameter(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("参数设置"));
    resize(560, 460);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("软件标题：")));
    edTitle = new QLineEdit;
    edTitle->setMaxLength(100);
    top->addWidget(edTitle, 1);
    btnSaveTitle = new QPushButton(QStringLiteral("保存"));
    top->addWidget(btnSaveTitle);
    layout->addLayout(top);

    pcPages = new QTabWidget;
    dgCompany = parameterGrid();
    clbOptions = new QListWidget;
    dgOther = parameterGrid();
    pcPages->addTab(dgCompany, QStringLiteral("帐套参数设置"));
    pcPages->addTab(clbOptions, QStringLiteral("选项参数设置"));
    pcPages->addTab(dgOther, QStringLiteral("其他参数设置"));
    layout->addWidget(pcPages, 1);
    lbNote = new QLabel;
    lbNote->setWordWrap(true);
    layout->addWidget(lbNote);

    gbMaintain = new QGroupBox;
    auto* form = new QFormLayout(gbMaintain);
    edItemName = new QLineEdit;
    edItemName->setMaxLength(50);
    edItemValue = new QLineEdit;
    edItemValue->setMaxLength(50);
    btnSaveItem = new QPushButton(QStringLiteral("保存"));
    form->addRow(QStringLiteral("项目名称："), edItemName);
    form->addRow(QStringLiteral("项目值："), edItemValue);
    form->addRow(QString(), btnSaveItem);
    gbMaintain->hide();
    layout->addWidget(gbMaintain);

    auto* bottom = new QHBoxLayout;
    lbMaintain = new QLabel(QStringLiteral("    "));
    lbMaintain->installEventFilter(this);
    bottom->addWidget(lbMaintain, 1);
    btnOk = new QPushButton(QStringLiteral("确定[&S]"));
    bottom->addWidget(btnOk);
    layout->addLayout(bottom);

    connect(btnSaveTitle, &QPushButton::clicked, this, [this] { btnSaveTitleClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (SaveXxCsData())
            accept();
    });
    connect(btnSaveItem, &QPushButton::clicked, this, [this] { btnSaveItemClick(); });
    connect(dgCompany, &QTableWidget::itemSelectionChanged, this, [this] { showNote(); });
    connect(dgOther, &QTableWidget::itemSelectionChanged, this, [this] { showNote(); });
    connect(pcPages, &QTabWidget::currentChanged, this, [this] { showNote(); });
}

bool TfrmSoftParameter::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the double-click on the blank label.
    if (watched == lbMaintain && event->type() == QEvent::MouseButtonDblClick) {
        ShowMaintenanceMenu();
        return true;
    }
    return TVnForm::eventFilter(watched, event);
}

void TfrmSoftParameter::ShowMaintenanceMenu() {
    // Once the actions are installed the policy is ActionsContextMenu, so later double-clicks
    // return here instead of adding duplicate entries.
    if (pcPages->contextMenuPolicy() == Qt::ActionsContextMenu)
        return;
    const QList<QPair<QString, void (TfrmSoftParameter::*)()>> entries{
        {QStringLiteral("添加"), &TfrmSoftParameter::AddClick},
        {QStringLiteral("修改"), &TfrmSoftParameter::EditClick},
        {QStringLiteral("删除"), &TfrmSoftParameter::DeleteClick}};
    for (const auto& entry : entries) {
        auto* action = new QAction(entry.first, pcPages);
        // The member pointer is captured by value, so each action calls its own handler.
        connect(action, &QAction::triggered, this, [this, fn = entry.second] { (this->*fn)(); });
        pcPages->addAction(action);
    }
    pcPages->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TfrmSoftParameter::LoadData() {
    try {
        edTitle->setText(SoftTitle());
        fillGrid(dgCompany, PuFlagRows(CompanyGroup));
        fillGrid(dgOther, PuFlagRows(OtherGroup));
        clbOptions->clear();
        for (const PuFlagRow& r : PuFlagRows(OptionGroup)) {
            auto* item = new QListWidgetItem(r.name, clbOptions);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Only a value that is exactly "1" after trimming gives a tick. For example, "0" or
            // "yes" leave the item unticked.
            item->setCheckState(r.value.trimmed() == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
            item->setData(kIdRole, r.id);
            item->setData(kNoteRole, r.note);
        }
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，参数读取失败！\n") + e.message());
    }
    // The note is refreshed after every reload, including one that failed.
    showNote();
}

void TfrmSoftParameter::btnSaveTitleClick() {
    if (SaveSoftTitle(edTitle->text()))
        Msg::info(QStringLiteral("已成功保存！"));
}

// The grid values are sent as id and text pairs, and the option ticks as id and bool pairs, in a
// single SaveParameterValues call.
bool TfrmSoftParameter::SaveXxCsData() {
    QList<QPair<qint64, QString>> values;
    collectValues(dgCompany, &values);
    collectValues(dgOther, &values);
    QList<QPair<qint64, bool>> switches;
    for (int i = 0; i < clbOptions->count(); ++i)
        switches.append({clbOptions->item(i)->data(kIdRole).toLongLong(),
                         clbOptions->item(i)->checkState() == Qt::Checked});
    return SaveParameterValues(values, switches);
}

// The page indexes follow the addTab order: 0 is company, 1 is options and 2 is other.
QString TfrmSoftParameter::activeGroup() const {
    switch (pcPages->currentIndex()) {
    case 1:
        return OptionGroup;
    case 2:
        return OtherGroup;
    default:
        return CompanyGroup;
    }
}

// A null result means the options page, where the list widget is used instead of a grid.
QTableWidget* TfrmSoftParameter::activeGrid() const {
    if (pcPages->currentIndex() == 1)
        return nullptr;
    return pcPages->currentIndex() == 2 ? dgOther : dgCompany;
}

qint64 TfrmSoftParameter::selectedId() const {
    if (QTableWidget* grid = activeGrid()) {
        const int row = grid->currentRow();
        // 0 stands for "nothing selected", and EditClick and DeleteClick return on it.
        return row < 0 ? 0 : grid->item(row, 0)->data(kIdRole).toLongLong();
    }
    QListWidgetItem* item = clbOptions->currentItem();
    return item ? item->data(kIdRole).toLongLong() : 0;
}

void TfrmSoftParameter::showNote() {
    QString note;
    if (QTableWidget* grid = activeGrid()) {
        if (grid->currentRow() >= 0)
            note = grid->item(grid->currentRow(), 0)->data(kNoteRole).toString();
    } else if (clbOptions->currentItem()) {
        note = clbOptions->currentItem()->data(kNoteRole).toString();
    }
    lbNote->setText(note);
}

void TfrmSoftParameter::AddClick() {
    edItemName->clear();
    edItemValue->clear();
    // An m_editId of 0 tells btnSaveItemClick and SavePuFlag that a new parameter is being added.
    m_editId = 0;
    gbMaintain->setTitle(activeGroup());
    gbMaintain->show();
    edItemName->setFocus();
}

void TfrmSoftParameter::EditClick() {
    const qint64 id = selectedId();
    if (id == 0)
        return;
    if (QTableWidget* grid = activeGrid()) {
        edItemName->setText(grid->item(grid->currentRow(), 0)->text());
        edItemValue->setText(grid->item(grid->currentRow(), 1)->text());
    } else {
        edItemName->setText(clbOptions->currentItem()->text());
        // On the options page, the value field shows the tick as "1" or "0".
        edItemValue->setText(clbOptions->currentItem()->checkState() == Qt::Checked ? QStringLiteral("1")
                                                                                    : QStringLiteral("0"));
    }
    m_editId = id;
    gbMaintain->setTitle(activeGroup());
    gbMaintain->show();
}

void TfrmSoftParameter::btnSaveItemClick() {
    // A negative m_editId means the editor is hidden and nothing is being added or edited. Both
    // fields must be non-blank after trimming, but the untrimmed text is what gets saved.
    if (m_editId < 0 || edItemName->text().trimmed().isEmpty() || edItemValue->text().trimmed().isEmpty())
        return;
    if (!Msg::ask(QStringLiteral("您是否确定保存？")))
        return;
    // On failure the editor stays open with its text, so the user can try again.
    if (!SavePuFlag(activeGroup(), m_editId, edItemName->text(), edItemValue->text()))
        return;
    // After a save the editor is reset and hidden, then the pages are reloaded. The reload also
    // discards any unsaved edits in the grids.
    m_editId = -1;
    gbMaintain->hide();
    LoadData();
}

void TfrmSoftParameter::DeleteClick() {
    const qint64 id = selectedId();
    if (id == 0 || !Msg::ask(QStringLiteral("您是否确定删除？")))
        return;
    // On failure the editor and the pages are left as they were.
    if (!DeletePuFlag(id))
        return;
    m_editId = -1;
    gbMaintain->hide();
    LoadData();
}

void RunSoftParameter() {
    // Without the system right, the function returns without showing anything.
    if (!HasAdminRight(AdminRight::System))
        return;
    TfrmSoftParameter form;
    form.LoadData();
    form.exec();
}
