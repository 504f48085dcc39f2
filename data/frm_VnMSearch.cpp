/*
 * Builds the multi-condition search dialog. It has RowCount rows, each with a field, an operator
 * and either a value combo or a date-range panel, joined by and/or choices from the second row on.
 * Field names, operators and suggestions come from the search definition keyed by the label text,
 * which is loaded once on first show. On 确定 the rows become TSearchCondition values that
 * TSearchStatement turns into one SELECT for the current dialect. The dialog closes only when that
 * yields a statement, which MSearch returns.
 */
#include "frm_VnMSearch.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The two join words offered between rows; the chosen text is passed to MultiSearch unchanged.
const QString kAnd = QStringLiteral("同时");
const QString kOr = QStringLiteral("或者");

SqlDialect currentDialect() {
    // Without a current connection, the default-constructed dialect is used.
    return CurDBAction ? CurDBAction->Dialect() : SqlDialect();
}

QComboBox* combo(QWidget* parent, const QString& name, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    // NoInsert keeps typed text in the edit field only, so typed values never pile up as list
    // items.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QDateTimeEdit* picker(QWidget* parent, const QString& name) {
    auto* d = new QDateTimeEdit(QDate::currentDate(), parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

TfrmVnMSearch::TfrmVnMSearch(const QString& tableKey, QWidget* parent, const QString& iniFile)
    : TVnForm(parent), m_iniFile(iniFile) {
    setWindowTitle(QStringLiteral("多重查询"));

    // A plain row: a group box without a title kept an empty band for one.
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询资料库："), this));
    // The label's text is the key that definition() reads, so it must keep tableKey.
    lbTips = new QLabel(tableKey, this);
    lbTips->setObjectName("lbTips");
    top->addWidget(lbTips, 1);
    // A hidden combo whose only item load replaces with the definition's field section name.
    JSK = combo(this, "JSK", false);
    JSK->addItem(tableKey);
    JSK->hide();

    auto* conditions = new QGroupBox(QStringLiteral(" 查询条件 "), this);
    auto* grid = new QGridLayout(conditions);
    for (int n = 1; n <= RowCount; ++n)
        buildRow(n, conditions, grid);

    cbMh = new QCheckBox(QStringLiteral("模糊"), this);
    cbMh->setObjectName("cbMh");
    cbMh->setChecked(true);
    SpeedButton1 = new QPushButton(QStringLiteral("确定"), this);
    SpeedButton1->setObjectName("SpeedButton1");
    // With autoDefault off, neither button becomes the dialog's default, so Enter in an input does
    // not press one.
    SpeedButton1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setAutoDefault(false);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmVnMSearch::OkClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmVnMSearch::CancelClick);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbMh);
    bottom->addStretch();
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(BitBtn2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(conditions);
    all->addLayout(bottom);
}

void TfrmVnMSearch::buildRow(int n, QWidget* parent, QGridLayout* grid) {
    TRow& r = m_rows[n - 1];
    const QString num = QString::number(n);
    const int line = n - 1;
    // Row 1 has no join combo, so its andor stays null and OkClick sends an empty join for it.
    if (n > 1) {
        r.andor = combo(parent, "andor" + num, false);
        r.andor->addItems({kAnd, kOr});
        grid->addWidget(r.andor, line, 0);
    }
    r.cdition = combo(parent, "cdition" + num, false);
    r.cdition->setSizeAdjustPolicy(QComboBox::AdjustToContents); // whole field names
    r.EXp = combo(parent, "EXp" + num, false);
    r.input = combo(parent, "input" + num, true);
    r.input->setMinimumWidth(180);
    grid->addWidget(r.cdition, line, 1);
    grid->addWidget(r.EXp, line, 2);
    grid->addWidget(r.input, line, 3);

    r.pnD = new QWidget(parent);
    r.pnD->setObjectName("pnD" + num);
    auto* dates = new QHBoxLayout(r.pnD);
    dates->setContentsMargins(0, 0, 0, 0);
    r.dtpB = picker(r.pnD, "dtp" + num + "B");
    r.dtpE = picker(r.pnD, "dtp" + num + "E");
    r.cb = new QCheckBox(QStringLiteral("选择范围"), r.pnD);
    r.cb->setObjectName("cb" + num);
    dates->addWidget(r.dtpB);
    dates->addWidget(new QLabel(QStringLiteral("至"), r.pnD));
    dates->addWidget(r.dtpE);
    dates->addWidget(r.cb);
    // The date panel shares the value cell with the input combo, and prepareRow shows one and
    // hides the other.
    grid->addWidget(r.pnD, line, 3);
    r.pnD->hide();

    connect(r.cdition, &QComboBox::currentIndexChanged, this, [this, n] { prepareRow(n); });
    // The toggle enables both pickers of the row; load leaves them disabled at first.
    connect(r.cb, &QCheckBox::toggled, this, [&r](bool range) {
        r.dtpB->setEnabled(range);
        r.dtpE->setEnabled(range);
    });
}

TSearchDefinition TfrmVnMSearch::definition() const {
    return TSearchDefinition(lbTips->text(), m_iniFile);
}

void TfrmVnMSearch::showEvent(QShowEvent* event) {
    // Loading happens once, so later shows keep the rows as the user left them.
    if (!m_loaded) {
        load();
        // The window was sized before the field names were filled in.
        adjustSize();
    }
    TVnForm::showEvent(event);
}

void TfrmVnMSearch::load() {
    m_loaded = true;
    m_result.clear();
    const TSearchDefinition def = definition();
    JSK->setItemText(0, def.FieldSection());
    const QStringList fields = def.FieldNames();
    for (int n = 1; n <= RowCount; ++n) {
        TRow& r = m_rows[n - 1];
        {
            // Blocking signals stops clear and addItems from running prepareRow on each change; it
            // runs once after the block ends.
            const QSignalBlocker block(r.cdition);
            r.cdition->clear();
            r.cdition->addItems(fields);
            // Row n starts on field n-1 when there are enough fields, else on the first: with 3
            // fields, row 4 starts on the first field. An empty list leaves no selection.
            r.cdition->setCurrentIndex(fields.isEmpty() ? -1 : (fields.size() >= n ? n - 1 : 0));
        }
        if (r.andor)
            r.andor->setCurrentIndex(0);
        prepareRow(n);
        for (QDateTimeEdit* d : {r.dtpB, r.dtpE}) {
            d->setDate(QDate::currentDate());
            d->setEnabled(false);
        }
    }
    m_rows[0].input->setFocus();
}

void TfrmVnMSearch::prepareRow(int n) {
    TRow& r = m_rows[n - 1];
    const TSearchField field = definition().Field(r.cdition->currentText());
    r.EXp->clear();
    r.input->clear();
    r.input->setEditText(QString());
    // Operators are filled only while a field is selected.
    if (r.cdition->currentIndex() >= 0)
        r.EXp->addItems(TSearchStatement::Operators(field));
    // Suggestions are added only for fields that are neither number nor date, and none is
    // preselected, so the value starts empty.
    if (!field.IsNumber() && !field.IsDate()) {
        r.input->addItems(TSearchDefinition::Suggestions(field.name));
        r.input->setCurrentIndex(-1);
        r.input->setEditText(QString());
    }
    r.EXp->setCurrentIndex(r.EXp->count() > 0 ? 0 : -1);
    r.pnD->setVisible(field.IsDate());
    r.input->setVisible(!field.IsDate());
}

QString TfrmVnMSearch::GetCdt_Sql(const QString& type, const QString& op, const QString& column,
                                  const QString& value) const {
    // A one-off field carrying only the column and the upper-cased type, turned into a single
    // condition text with the current fuzzy setting.
    TSearchField field;
    field.column = column;
    field.type = type.trimmed().toUpper();
    const TSearchCondition c{field, op, value, cbMh->isChecked()};
    return TSearchStatement(currentDialect()).Condition(c).text;
}

void TfrmVnMSearch::OkClick() {
    const TSearchDefinition def = definition();
    QList<TSearchCondition> rows;
    QStringList joins;
    for (TRow& r : m_rows) {
        const TSearchField field = def.Field(r.cdition->currentText());
        if (field.IsDate()) {
            // A date row sends an empty value unless its range box is checked. In that case the
            // operator becomes Within and the value becomes the range of the two pickers.
            r.input->setEditText(QString());
            if (r.cb->isChecked()) {
                r.EXp->setCurrentIndex(r.EXp->findText(SearchOp::Within));
                r.input->setEditText(TSearchStatement::DateRangeValue(r.dtpB->date(), r.dtpE->date()));
            }
        }
        rows << TSearchCondition{field, r.EXp->currentText(), r.input->currentText(), cbMh->isChecked()};
        // Joins line up with the rows by index, and the first entry is empty.
        joins << (r.andor ? r.andor->currentText() : QString());
    }
    const TSearchText s = TSearchStatement(currentDialect()).MultiSearch(def.From(), rows, joins);
    // A refused statement shows a warning and keeps the dialog open; a statement without any
    // condition does the same with a notice.
    if (s.Refused()) {
        Msg::warn(s.error, QStringLiteral("查询"));
        return;
    }
    if (s.text.isEmpty()) {
        Msg::info(kSearchNoCondition, QStringLiteral("查询"));
        return;
    }
    m_result = s.text;
    accept();
}

void TfrmVnMSearch::CancelClick() {
    m_result.clear();
    reject();
}

QString MSearch(const QString& tableKey, const QString& iniFile) {
    TfrmVnMSearch dlg(tableKey, QApplication::activeWindow(), iniFile);
    dlg.exec();
    // Only an accepted dialog returns its statement; cancel and close return empty text.
    return dlg.result() == QDialog::Accepted ? dlg.Result() : QString();
}
