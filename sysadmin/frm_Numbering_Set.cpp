/*
 * Edit form for one numbering rule, run by the entity manager. Its input widgets get object names
 * after the rule's columns. The use-date checkbox, the 年/月/日 radio group and the cycle checkbox
 * are turned into NUMBERING_CYCLE and the date format on save. FormShown makes Numbering_Flag
 * required and sets the controls from the values read for an edit; the preview grid and label show
 * the parts from NumberingRules::PreviewParts. Before SQL is built, DoBeforGetSQL drops or fills
 * the counter columns. After an edit, AfterHead writes a changed counter by a compare-and-set
 * against the value the form opened with.
 */
#include "frm_Numbering_Set.h"
#include "AdminChange.h"
#include "MessageService.h"
#include "NumberingRuleService.h"
#include "VnDbAction.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Creates a widget and sets its object name from a Latin-1 literal.
template <class W> W* named(const char* name) {
    auto* w = new W;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Written by drawing a number; the dialog never writes them back from what it read.
const QStringList kDrawnColumns{QStringLiteral("LASTNUMBER"), QStringLiteral("LASTDATE"),
                                QStringLiteral("RESETDATE")};

} // namespace

TfrmNumbering_Set::TfrmNumbering_Set(QWidget* parent) : TEntityManagerForm(parent) {
    setWindowTitle(QStringLiteral("编号方式设置"));
    Numbering_NameW = named<QLineEdit>("Numbering_NameW");
    Numbering_DescW = named<QLineEdit>("Numbering_DescW");
    Numbering_FlagW = named<QLineEdit>("Numbering_FlagW");
    Numbering_PrefixW = named<QLineEdit>("Numbering_PrefixW");
    Numbering_PostfixW = named<QLineEdit>("Numbering_PostfixW");
    DateFormatStringW = named<QComboBox>("DateFormatStringW");
    DateFormatStringW->setEditable(true);
    DateFormatStringW->addItems(
        {QStringLiteral("yymmdd"), QStringLiteral("yyyymmdd"), QStringLiteral("yymd")});
    // A tool tip, not the "hint" property: option-list filling must leave these items alone.
    DateFormatStringW->setToolTip(QStringLiteral("格式为年yyyy或yy，月mm，日dd"));
    LastNumberW = named<QSpinBox>("LastNumberW");
    LastNumberW->setRange(0, 999999999);
    LastNumberW->setValue(1);
    NumberLengthW = named<QSpinBox>("NumberLengthW");
    // The serial part is 1 to 18 characters long.
    NumberLengthW->setRange(1, 18);
    NumberLengthW->setValue(3);
    PatcheryW = named<QCheckBox>("PatcheryW");
    PatcheryW->setText(QStringLiteral("流水号前补零"));
    PatcheryW->setChecked(true);
    Numbering_CycleW = named<QLineEdit>("Numbering_CycleW");
    Numbering_CycleW->setText(QStringLiteral("0"));
    // The hidden cycle and ID fields only carry values; btnSaveClick and FormShown fill them.
    Numbering_CycleW->hide();
    Numbering_IDW = named<QLineEdit>("Numbering_IDW");
    Numbering_IDW->setText(QStringLiteral("0"));
    Numbering_IDW->hide();
    cbUseDate = new QCheckBox(QStringLiteral("使用日期"));
    cbUseDate->setChecked(true);
    rgCycle = new QGroupBox(QStringLiteral(" 循环 "));
    cycleButtons = new QButtonGroup(this);
    auto* cycleRow = new QHBoxLayout(rgCycle);
    const QStringList cycles{QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
    for (int i = 0; i < cycles.size(); ++i) {
        auto* button = new QRadioButton(cycles.at(i));
        cycleButtons->addButton(button, i);
        cycleRow->addWidget(button);
    }
    // Button ids 0, 1 and 2 stand for 年, 月 and 日, and btnSaveClick saves id plus one; 日 is the
    // default.
    cycleButtons->button(2)->setChecked(true);
    cbCycle = new QCheckBox(QStringLiteral("循环"));
    cbCycle->setChecked(true);
    // Disabled here because the date starts checked; cbUseDateClick enables it only when the date
    // is off.
    cbCycle->setEnabled(false);
    sgPreview = new QTableWidget(2, 4);
    sgPreview->horizontalHeader()->hide();
    sgPreview->verticalHeader()->hide();
    sgPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The height fits exactly the title row and the value row, plus a small margin.
    sgPreview->setFixedHeight(2 * sgPreview->verticalHeader()->defaultSectionSize() + 4);
    lbPreview = new QLabel;
    btnSave = new QPushButton(QStringLiteral("保存"));
    btnCancel = new QPushButton(QStringLiteral("取消"));
    btnPreview = new QPushButton(QStringLiteral("预览"));

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("编号名称："), Numbering_NameW);
    form->addRow(QStringLiteral("编号描述："), Numbering_DescW);
    form->addRow(QStringLiteral("编号标识："), Numbering_FlagW);
    form->addRow(QStringLiteral("前缀："), Numbering_PrefixW);
    form->addRow(QStringLiteral("后缀："), Numbering_PostfixW);
    form->addRow(QString(), cbUseDate);
    form->addRow(QStringLiteral("日期格式："), DateFormatStringW);
    form->addRow(rgCycle);
    form->addRow(QStringLiteral("最后值："), LastNumberW);
    form->addRow(QStringLiteral("长度："), NumberLengthW);
    auto* checks = new QHBoxLayout;
    checks->addWidget(PatcheryW);
    checks->addWidget(cbCycle);
    form->addRow(checks);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("最终格式")));
    layout->addWidget(sgPreview);
    layout->addWidget(lbPreview);
    layout->addWidget(Numbering_CycleW);
    layout->addWidget(Numbering_IDW);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPreview);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(cbUseDate, &QCheckBox::toggled, this, [this] { cbUseDateClick(); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { btnPreviewClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CloseForm(); });
    AfterHead = [this](TDBAction* db, const QString& key) {
        // Runs only for an edit, and only when the spin box differs from the LASTNUMBER read when
        // the form opened. That old value is passed so the counter changes only if it still holds
        // it.
        if (FAction == faEdit && LastNumberW->value() != shownCounter())
            NumberingRules::SetCounterIfUnchanged(db, key.toLongLong(), shownCounter(), LastNumberW->value());
    };
}

qint64 TfrmNumbering_Set::shownCounter() const {
    // A missing LASTNUMBER reads as 0.
    return FOriginal.value(QStringLiteral("LASTNUMBER")).toLongLong();
}

void TfrmNumbering_Set::FormShown() {
    // Numbering_Flag becomes required, and 编号标识 is the name shown when it is left empty.
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName(QStringLiteral("Numbering_Flag"))) {
        c->AllowNull = false;
        c->Msg = QStringLiteral("编号标识");
    }
    Numbering_IDW->setText(FEntityManager->KeyValue);
    if (FAction == faEdit) {
        const int cycle = FOriginal.value(QStringLiteral("NUMBERING_CYCLE")).toInt();
        // For an edit, a date counts as used when the loaded format is not blank.
        cbUseDate->setChecked(!DateFormatStringW->currentText().trimmed().isEmpty());
        if (cbUseDate->isChecked() && cycle >= 1 && cycle <= 3)
            cycleButtons->button(cycle - 1)->setChecked(true);
        cbCycle->setChecked(cycle > 0);
    } else {
        DateFormatStringW->setCurrentText(QStringLiteral("yymmdd"));
    }
    cbUseDateClick();
    // cbUseDateClick has just forced cbCycle to match the date checkbox, so the saved cycle state
    // is applied again for an edit.
    if (FAction == faEdit)
        cbCycle->setChecked(FOriginal.value(QStringLiteral("NUMBERING_CYCLE")).toInt() > 0);
    btnPreviewClick();
}

void TfrmNumbering_Set::cbUseDateClick() {
    const bool useDate = cbUseDate->isChecked();
    cbCycle->setChecked(useDate);
    // With a date, cycling is forced on and locked; without one, the user decides.
    cbCycle->setEnabled(!useDate);
    DateFormatStringW->setEnabled(useDate);
    rgCycle->setEnabled(useDate);
}

QStringList TfrmNumbering_Set::previewParts() const {
    NumberingRules::RuleText rule;
    rule.prefix = Numbering_PrefixW->text();
    rule.useDate = cbUseDate->isChecked();
    rule.dateFormat = DateFormatStringW->currentText().trimmed();
    rule.numberLength = NumberLengthW->value();
    rule.lastNumber = LastNumberW->value();
    rule.padded = PatcheryW->isChecked();
    rule.postfix = Numbering_PostfixW->text();
    return NumberingRules::PreviewParts(rule, QDateTime::currentDateTime());
}

QString TfrmNumbering_Set::PreviewText() const {
    return previewParts().join(QString());
}

void TfrmNumbering_Set::btnPreviewClick() {
    const QStringList titles{QStringLiteral("前缀"), QStringLiteral("日期"), QStringLiteral("流水号"),
                             QStringLiteral("后缀")};
    const QStringList parts = previewParts();
    // Row 0 holds the part titles and row 1 the current values; the label joins the values into
    // the full number.
    for (int c = 0; c < 4; ++c) {
        sgPreview->setItem(0, c, new QTableWidgetItem(titles.at(c)));
        sgPreview->setItem(1, c, new QTableWidgetItem(parts.at(c)));
    }
    lbPreview->setText(parts.join(QString()));
}

void TfrmNumbering_Set::DoBeforGetSQL() {
    // An edit leaves the counter and its dates to the compare-and-set in
    // AfterHead; a new rule starts with today's dates.
    QList<TSQLColumnItem>& columns = FSQLGenerator->Columns;
    if (FAction == faEdit) {
        // For an edit, LASTNUMBER, LASTDATE and RESETDATE are removed whatever the case of their
        // names, so the update never overwrites a counter drawn meanwhile.
        columns.erase(
            std::remove_if(columns.begin(), columns.end(),
                           [](const TSQLColumnItem& c) { return kDrawnColumns.contains(c.Name.toUpper()); }),
            columns.end());
    } else {
        // A new rule gets today at midnight in the form yyyy-MM-dd 00:00:00 for both dates.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + " 00:00:00";
        for (TSQLColumnItem& c : columns)
            if (c.Name.toUpper() == QLatin1String("LASTDATE") ||
                c.Name.toUpper() == QLatin1String("RESETDATE"))
                c.Value = today;
    }
    // The base class is called after the columns are adjusted, so it sees the trimmed or filled
    // list.
    TEntityManagerForm::DoBeforGetSQL();
}

bool TfrmNumbering_Set::btnSaveClick() {
    if (!HasAdminRight(AdminRight::System))
        return false;
    // The user must confirm the full number shown by the preview before anything is saved.
    if (!Msg::ask(QStringLiteral("您所的设置编号格式为 【%1】！,您是否同意?").arg(PreviewText())))
        return false;
    if (cbUseDate->isChecked()) {
        // A used date stores the checked button id plus one: 年 gives 1, 月 2, 日 3.
        Numbering_CycleW->setText(QString::number(cycleButtons->checkedId() + 1));
    } else {
        // Without a date, the cycle is 8 when cycling is checked and 0 otherwise, and the format
        // is cleared so no date part is stored.
        Numbering_CycleW->setText(cbCycle->isChecked() ? QStringLiteral("8") : QStringLiteral("0"));
        DateFormatStringW->setCurrentText(QString());
    }
    // When Submit fails, the dialog stays open with the values kept.
    if (!Submit())
        return false;
    accept();
    return true;
}
