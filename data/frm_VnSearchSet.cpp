/*
 * Manages the field order of one search section: on its first show the dialog reads that section
 * of the search definition file into two list widgets kept at matching indices, the display names
 * in lbItem and their stored values in the hidden lbValue. The four move buttons reorder both
 * lists together through moveTo. Save writes the whole section back in the shown order, together
 * with the module's Y/N partial-matching switch in the main ini. RunSearchSet sets sItemTmp and
 * IniFileName before exec, because load reads them only at the first show, and afterwards copies
 * the shown order into a combo box.
 */
#include "frm_VnSearchSet.h"
#include "IniInfo.h"
#include "MessageService.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Section of the main ini that holds each module's default partial-matching switch, keyed by the
// field-list section name.
const QString kDefaultPartialSection = QStringLiteral("默认查询");

// setAutoDefault(false) keeps these buttons from becoming the dialog's default button when they
// take focus, so Enter does not press whichever one has focus.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmVnSearchSet::TfrmVnSearchSet(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("查询设置"));
    lbItem = new QListWidget(this);
    lbItem->setObjectName("lbItem");
    lbValue = new QListWidget(this);
    lbValue->setObjectName("lbValue");
    // Never shown; it only carries each entry's value so that Save can write name=value pairs back
    // in the new order.
    lbValue->hide();
    cbMh = new QCheckBox(QStringLiteral("将该模块的查询设置为默认模糊查询"), this);
    cbMh->setObjectName("cbMh");
    btnUp = button(this, "btnUp", QStringLiteral("↑(上移)"));
    btnDown = button(this, "btnDown", QStringLiteral("↓(下移)"));
    btnTop = button(this, "btnTop", QStringLiteral("↑↑(置顶)"));
    btnBottom = button(this, "btnBottom", QStringLiteral("↓↓(置底)"));
    btnSave = button(this, "btnSave", QStringLiteral("保存[&S]"));
    btnCancel = button(this, "btnCancel", QStringLiteral("取消[&C]"));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnUp, btnDown, btnTop, btnBottom})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* list = new QVBoxLayout;
    list->addWidget(lbItem);
    list->addWidget(cbMh);
    auto* all = new QHBoxLayout(this);
    all->addLayout(list, 1);
    all->addLayout(buttons);
    resize(320, 360);

    connect(btnUp, &QPushButton::clicked, this, &TfrmVnSearchSet::MoveUp);
    connect(btnDown, &QPushButton::clicked, this, &TfrmVnSearchSet::MoveDown);
    connect(btnTop, &QPushButton::clicked, this, &TfrmVnSearchSet::MoveTop);
    connect(btnBottom, &QPushButton::clicked, this, &TfrmVnSearchSet::MoveBottom);
    connect(btnSave, &QPushButton::clicked, this, &TfrmVnSearchSet::Save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmVnSearchSet::iniFile() const {
    return IniFileName.isEmpty() ? IniInfo::SearchIni() : IniFileName;
}

// Loading waits for the first show so that sItemTmp and IniFileName, which are set after
// construction, are in place; m_loaded keeps a later show from discarding a reordering.
void TfrmVnSearchSet::showEvent(QShowEvent* event) {
    if (!m_loaded)
        load();
    QDialog::showEvent(event);
}

void TfrmVnSearchSet::load() {
    m_loaded = true;
    lbItem->clear();
    lbValue->clear();
    // Each name/value pair goes into both lists at the same index; moveTo and Save depend on the
    // lists staying parallel this way.
    for (const auto& [name, value] : IniInfo::ReadSectionValues(iniFile(), sItemTmp)) {
        lbItem->addItem(name);
        lbValue->addItem(value);
    }
    if (lbItem->count() > 0)
        lbItem->setCurrentRow(0);
    // The box is checked only for an exact "Y"; a missing key falls back to "N" and leaves it
    // unchecked.
    cbMh->setChecked(IniInfo::ReadString(IniInfo::MainIni(), kDefaultPartialSection, sItemTmp, "N") == "Y");
}

QStringList TfrmVnSearchSet::Items() const {
    QStringList names;
    for (int i = 0; i < lbItem->count(); ++i)
        names << lbItem->item(i)->text();
    return names;
}

// Moves the entry and its value together, keeping the two lists parallel.
void TfrmVnSearchSet::moveTo(int from, int to) {
    // Returns early for -1 (no current row), any index out of range, and a move onto itself, such
    // as MoveTop on row 0.
    if (from < 0 || from >= lbItem->count() || to < 0 || to >= lbItem->count() || from == to)
        return;
    // The item is taken out first and then inserted at `to`. With A B C D, from=3 and to=0 give D
    // A B C; from=0 and to=3 leave B C D, and inserting at 3 gives B C D A.
    lbItem->insertItem(to, lbItem->takeItem(from));
    lbValue->insertItem(to, lbValue->takeItem(from));
    lbItem->setCurrentRow(to);
}

void TfrmVnSearchSet::MoveUp() {
    const int row = lbItem->currentRow();
    if (row > 0)
        moveTo(row, row - 1);
}

void TfrmVnSearchSet::MoveDown() {
    const int row = lbItem->currentRow();
    if (row >= 0 && row < lbItem->count() - 1)
        moveTo(row, row + 1);
}

void TfrmVnSearchSet::MoveTop() {
    moveTo(lbItem->currentRow(), 0);
}

void TfrmVnSearchSet::MoveBottom() {
    moveTo(lbItem->currentRow(), lbItem->count() - 1);
}

void TfrmVnSearchSet::Save() {
    QList<QPair<QString, QString>> values;
    for (int i = 0; i < lbItem->count(); ++i)
        values.append({lbItem->item(i)->text(), lbValue->item(i)->text()});
    // Both writes always run: `&& ok` follows the WriteString call, so short-circuiting cannot
    // skip the second write when the first one failed.
    bool ok = IniInfo::ReplaceSection(iniFile(), sItemTmp, values);
    ok = IniInfo::WriteString(IniInfo::MainIni(), kDefaultPartialSection, sItemTmp,
                              cbMh->isChecked() ? "Y" : "N") &&
         ok;
    if (!ok)
        Msg::warn(QStringLiteral("查询设置保存失败，请检查设置文件是否可以写入！"));
    // The dialog is accepted even after a failed save, once the warning has been shown.
    accept();
}

void RunSearchSet(const QString& section, QComboBox* combo, const QString& iniFile) {
    TfrmVnSearchSet dlg(QApplication::activeWindow());
    dlg.sItemTmp = section;
    dlg.IniFileName = iniFile;
    dlg.exec();
    // With no combo the dialog still runs and can save; only the refill is skipped.
    if (!combo)
        return;
    combo->clear();
    // The combo is refilled from the shown order whether the user saved or cancelled.
    combo->addItems(dlg.Items());
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}
