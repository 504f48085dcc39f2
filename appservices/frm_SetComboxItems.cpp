/*
 * Edits the option list behind one combo box, stored in the tables APP_OptionList and
 * APP_OptionItem. FormShow takes the list name from the combo's "hint" property, or from its
 * tooltip, then finds or creates the list row and loads its items. Every edit is written in a
 * transaction and followed by loadItems, so the grid always shows the stored rows. FormClose can
 * be reached from closeEvent and again from RunSetComboboxItems, but FClosed lets it run only
 * once; it writes names and flags to the list's section of the option-list ini and refills the
 * combo.
 */
#include "frm_SetComboxItems.h"
#include "DbError.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include "VnQuery.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Marks the default item in OptionItem_Value; every other item holds an empty value.
const QString kDefault = QStringLiteral("默认");

// Table names carry the database action's prefix.
QString table(const char* name) {
    return TDBAction::Prefix() + QString::fromLatin1(name);
}

} // namespace

TfrmSetComboxItems::TfrmSetComboxItems(QComboBox* combo, QWidget* parent) : TVnForm(parent), FCombo(combo) {
    setWindowTitle(QStringLiteral("选项设置"));
    resize(420, 400);
    OptionItem_OrderW = new QSpinBox(this);
    OptionItem_OrderW->setRange(0, 99999);
    OptionItem_NameW = new QLineEdit(this);
    btnOk = new QPushButton(QStringLiteral("添加[&A]"), this);
    auto* addBox = new QGroupBox(QStringLiteral("添加操作"), this);
    auto* addForm = new QFormLayout(addBox);
    addForm->addRow(QStringLiteral("序号："), OptionItem_OrderW);
    addForm->addRow(QStringLiteral("选项内容："), OptionItem_NameW);
    addForm->addRow(btnOk);
    DbgMain = new QTableWidget(0, 3, this);
    DbgMain->setHorizontalHeaderLabels(
        {QStringLiteral("序"), QStringLiteral("选项内容"), QStringLiteral("标识")});
    DbgMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgMain->setSelectionMode(QAbstractItemView::SingleSelection);
    btUp = new QPushButton(QStringLiteral("上移"), this);
    btDown = new QPushButton(QStringLiteral("下移"), this);
    btnDel = new QPushButton(QStringLiteral("删除[&D]"), this);
    Button1 = new QPushButton(QStringLiteral("设为默认"), this);
    Button2 = new QPushButton(QStringLiteral("取消默认"), this);
    btnCancel = new QPushButton(QStringLiteral("关闭[&C]"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btUp, btDown, btnDel, Button1, Button2, btnCancel})
        buttons->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->addWidget(addBox);
    main->addWidget(DbgMain, 1);
    main->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &TfrmSetComboxItems::btnOkClick);
    connect(DbgMain, &QTableWidget::cellDoubleClicked, this, &TfrmSetComboxItems::btnOkClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmSetComboxItems::btnDelClick);
    connect(btUp, &QPushButton::clicked, this, &TfrmSetComboxItems::btUpClick);
    connect(btDown, &QPushButton::clicked, this, &TfrmSetComboxItems::btDownClick);
    connect(Button1, &QPushButton::clicked, this, &TfrmSetComboxItems::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmSetComboxItems::Button2Click);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

QString TfrmSetComboxItems::listName() const {
    // The hint property takes precedence; the tooltip is used only when the hint is empty and a
    // combo exists.
    const QString hint = FCombo ? FCombo->property("hint").toString() : QString();
    return hint.isEmpty() && FCombo ? FCombo->toolTip() : hint;
}

bool TfrmSetComboxItems::FormShow() {
    PrepareControls();
    const QString name = listName();
    if (name.isEmpty()) {
        Msg::warn(QStringLiteral("对不起，该下拉框没有设置选项列表名称！"));
        return false;
    }
    // Looks up and, when needed, inserts the list in one transaction; FListId is set on both
    // paths.
    const bool ok = SaveInTransaction([&](TDBAction* db) {
        const TVnField id = db->ScalarQuery(
            "select OptionList_ID from " + table("APP_OptionList") + " where OptionList_Name=?", {name});
        if (!id.IsNull()) {
            FListId = id.AsLargeInt();
            return;
        }
        FListId = db->GetTbId(table("APP_OptionList"), "OptionList_ID").toLongLong();
        db->Exec("insert into " + table("APP_OptionList") +
                     "(OptionList_ID,OptionList_Name,OptionList_Group,OptionList_Level) values(?,?,?,?)",
                 {FListId, name, QStringLiteral("基本设置"), QStringLiteral("系统级")});
    });
    if (ok)
        loadItems();
    return ok;
}

void TfrmSetComboxItems::loadItems() {
    // The selection survives the reload: the row whose item id matches the previous current item
    // is selected again.
    const qint64 keep = currentItemId();
    TVnQuery q;
    CurDBAction->Query("select OptionItem_ID, OptionItem_Name, OptionItem_Value, OptionItem_Order from " +
                           table("APP_OptionItem") +
                           " where OptionList_ID=? order by OptionItem_Order, OptionItem_ID",
                       {FListId}, q);
    DbgMain->setRowCount(0);
    int row = 0;
    for (q.First(); !q.Eof(); q.Next(), ++row) {
        DbgMain->insertRow(row);
        // The item id is kept in the UserRole data of column 0, which is where currentItemId and
        // moveCurrent read it.
        auto* order = new QTableWidgetItem(q.FieldByName("OptionItem_Order").AsString());
        order->setData(Qt::UserRole, q.FieldByName("OptionItem_ID").AsLargeInt());
        DbgMain->setItem(row, 0, order);
        DbgMain->setItem(row, 1, new QTableWidgetItem(q.FieldByName("OptionItem_Name").AsString()));
        DbgMain->setItem(row, 2, new QTableWidgetItem(q.FieldByName("OptionItem_Value").AsString()));
        if (q.FieldByName("OptionItem_ID").AsLargeInt() == keep)
            DbgMain->selectRow(row);
    }
    // Suggests the next order number; with three items the spin box shows 4.
    OptionItem_OrderW->setValue(row + 1);
}

qint64 TfrmSetComboxItems::currentItemId() const {
    const int row = DbgMain->currentRow();
    // Returns 0 when no row is current, and callers treat 0 as nothing selected.
    if (row < 0 || !DbgMain->item(row, 0))
        return 0;
    return DbgMain->item(row, 0)->data(Qt::UserRole).toLongLong();
}

void TfrmSetComboxItems::btnOkClick() {
    const QString text = OptionItem_NameW->text().trimmed();
    // Double-clicking the grid also lands here, so with an empty name box the double-click does
    // nothing.
    if (text.isEmpty())
        return;
    // Duplicate order numbers are allowed; loadItems breaks ties by item id.
    const int order = OptionItem_OrderW->value();
    SaveInTransaction([&](TDBAction* db) {
        const QString id = db->GetTbId(table("APP_OptionItem"), "OptionItem_ID");
        db->Exec("insert into " + table("APP_OptionItem") +
                     "(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Order) values(?,?,?,?)",
                 {id.toLongLong(), FListId, text, order});
    });
    OptionItem_NameW->clear();
    loadItems();
}

void TfrmSetComboxItems::btnDelClick() {
    const qint64 id = currentItemId();
    if (id == 0)
        return;
    SaveInTransaction([&](TDBAction* db) {
        db->Exec("delete from " + table("APP_OptionItem") + " where OptionItem_ID=?", {id});
    });
    loadItems();
}

// The two items change places; all items are numbered 1..n in the new order,
// so equal order numbers cannot keep them where they were.
void TfrmSetComboxItems::moveCurrent(int step) {
    const int row = DbgMain->currentRow();
    const int other = row + step;
    // Moving the first row up or the last row down does nothing.
    if (row < 0 || other < 0 || other >= DbgMain->rowCount())
        return;
    QList<qint64> ids;
    for (int r = 0; r < DbgMain->rowCount(); ++r)
        ids << DbgMain->item(r, 0)->data(Qt::UserRole).toLongLong();
    // Ids [7,3,9] with row 2 and step -1 become [7,9,3], which are then saved with orders 1, 2 and
    // 3.
    ids.swapItemsAt(row, other);
    SaveInTransaction([&](TDBAction* db) {
        for (int i = 0; i < ids.size(); ++i)
            db->Exec("update " + table("APP_OptionItem") + " set OptionItem_Order=? where OptionItem_ID=?",
                     {i + 1, ids[i]});
    });
    loadItems();
}

void TfrmSetComboxItems::Button1Click() {
    const qint64 id = currentItemId();
    if (id == 0)
        return;
    // All values in the list are cleared before one item is marked, so at most one item in the
    // list carries the default mark.
    SaveInTransaction([&](TDBAction* db) {
        db->Exec("update " + table("APP_OptionItem") + " set OptionItem_Value='' where OptionList_ID=?",
                 {FListId});
        db->Exec("update " + table("APP_OptionItem") + " set OptionItem_Value=? where OptionItem_ID=?",
                 {kDefault, id});
    });
    loadItems();
}

// Clears the default mark from every item in the list.
void TfrmSetComboxItems::Button2Click() {
    SaveInTransaction([&](TDBAction* db) {
        db->Exec("update " + table("APP_OptionItem") + " set OptionItem_Value='' where OptionList_ID=?",
                 {FListId});
    });
    loadItems();
}

void TfrmSetComboxItems::FormClose() {
    // FListId 0 means no list was found or created, so there is nothing to write.
    if (FClosed || FListId == 0)
        return;
    FClosed = true;
    // Removes item rows with no list id anywhere in the table, not only rows of this list.
    SaveInTransaction([](TDBAction* db) {
        db->Exec("delete from " + table("APP_OptionItem") + " where OptionList_ID is null");
    });
    // Items are taken from the grid in display order as name and value pairs.
    QList<QPair<QString, QString>> items;
    for (int r = 0; r < DbgMain->rowCount(); ++r)
        items.append({DbgMain->item(r, 1)->text(), DbgMain->item(r, 2)->text()});
    const QString name = listName();
    // A failed ini write only warns; the combo is still refilled.
    if (!IniInfo::ReplaceSection(IniInfo::OptionListIni(), name, items))
        Msg::warn(QStringLiteral("对不起，选项列表文件写入失败！"));
    if (!FCombo)
        return;
    FCombo->clear();
    for (const auto& item : items)
        FCombo->addItem(item.first);
    // Starts with no selection and searches from the end, so the last default item wins; with no
    // default the combo stays unselected.
    FCombo->setCurrentIndex(-1);
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        if (items[i].second == kDefault) {
            FCombo->setCurrentIndex(i);
            break;
        }
    }
}

void TfrmSetComboxItems::closeEvent(QCloseEvent* event) {
    // Runs the write-back on every close path, including the close button.
    FormClose();
    TVnForm::closeEvent(event);
}

void RunSetComboboxItems(QComboBox* ComboBox) {
    if (!ComboBox)
        return;
    // FormClose is called again after exec; the FClosed guard makes that second call do nothing
    // once closeEvent has run.
    TfrmSetComboxItems form(ComboBox);
    if (form.FormShow())
        form.exec();
    form.FormClose();
}
