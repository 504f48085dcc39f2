/*
 * Edits one wages row. The constructor builds the hidden key and staff fields and the visible
 * inputs. FormShown sets the column rules and fills the staff list and the times for add or edit.
 * StaffChosen copies the chosen staff id and base wage into the form. SaveClick checks the values
 * and the times, derives Time_B, Time_E and Hr_Num from the time editors, submits, and then either
 * closes or resets for another row.
 */
#include "frm_Wages.h"
#include "MessageService.h"
#include "VnDateEdit.h"
#include "VnDbAction.h"
#include "VnQuery.h"
#include "WagesHours.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace Invx_WagesGL {

namespace {

// The format written for Time_B and Time_E, and the first one tried when reading them back.
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

template <class W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// An editable rate box offering 0.3 and 0.02, starting with the given text even when it is not in
// the list.
QComboBox* rateCombo(QWidget* parent, const char* name, const QString& value) {
    auto* combo = named<QComboBox>(parent, name);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("0.3"), QStringLiteral("0.02")});
    combo->setEditText(value);
    return combo;
}

// Stored times are "HH:mm:ss" (older rows may hold "HH:mm").
QTime storedTime(const QString& text) {
    QTime t = QTime::fromString(text.trimmed(), kTimeFormat);
    if (!t.isValid())
        t = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm"));
    // Text that parses in neither format gives midnight.
    return t.isValid() ? t : QTime(0, 0);
}

} // namespace

TfrmWages::TfrmWages(QWidget* parent) : TEntityManagerForm(parent) {
    resize(460, 420);
    GroupBox1 = new QGroupBox(QStringLiteral("温馨提示：所有有关工资数据如果不计算请填写 0"), this);
    GroupBox1->setObjectName("GroupBox1");
    Wages_IdW = named<QLineEdit>(this, "Wages_IdW");
    SatffId_WagesW = named<QLineEdit>(this, "SatffId_WagesW");
    OperationW = named<QLineEdit>(this, "OperationW");
    OperationW->setText(QStringLiteral("0"));
    // These fields carry the key, the staff id and the operation value without being shown.
    for (QLineEdit* hidden : {Wages_IdW, SatffId_WagesW, OperationW})
        hidden->hide();
    cbStaff = named<QComboBox>(GroupBox1, "cbStaff");
    Work_DateW = named<TVnDateEdit>(GroupBox1, "Work_DateW");
    Work_DateW->SetDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    tmBegin = named<QTimeEdit>(GroupBox1, "tmBegin");
    tmEnd = named<QTimeEdit>(GroupBox1, "tmEnd");
    // The editors show only hours and minutes; SaveClick also drops seconds before storing.
    for (QTimeEdit* t : {tmBegin, tmEnd})
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    Xx_HourW = named<QLineEdit>(GroupBox1, "Xx_HourW");
    Xx_HourW->setText(QStringLiteral("1"));
    Gz_HrW = named<QComboBox>(GroupBox1, "Gz_HrW");
    Gz_HrW->setEditable(true);
    // Unlike the other rate boxes this one starts with no items and no text.
    Gz_HrW->setProperty("hint", QStringLiteral("时薪"));
    Jj_NumW = named<QLineEdit>(GroupBox1, "Jj_NumW");
    Jj_NumW->setText(QStringLiteral("0"));
    Gz_JjW = rateCombo(GroupBox1, "Gz_JjW", QStringLiteral("0.3"));
    // The base wage starts at 0 and is replaced by the staff member's wage when one is chosen.
    JbgzW = rateCombo(GroupBox1, "JbgzW", QStringLiteral("0"));
    TcgzW = rateCombo(GroupBox1, "TcgzW", QStringLiteral("0"));
    Remark_WagesW = named<QLineEdit>(GroupBox1, "Remark_WagesW");
    chkContinue = named<QCheckBox>(this, "chkContinue");
    chkContinue->setText(QStringLiteral("连续添加"));
    btnSave = named<QPushButton>(this, "btnSave");
    btnSave->setText(QStringLiteral("保存[&S]"));
    btnClose = named<QPushButton>(this, "btnClose");
    btnClose->setText(QStringLiteral("关闭[&C]"));

    auto* form = new QFormLayout(GroupBox1);
    form->addRow(QStringLiteral("员工："), cbStaff);
    form->addRow(QStringLiteral("工作日期："), Work_DateW);
    form->addRow(QStringLiteral("上班时间："), tmBegin);
    form->addRow(QStringLiteral("下班时间："), tmEnd);
    form->addRow(QStringLiteral("休息(小时)："), Xx_HourW);
    form->addRow(QStringLiteral("时薪："), Gz_HrW);
    form->addRow(QStringLiteral("计件数量："), Jj_NumW);
    form->addRow(QStringLiteral("件薪："), Gz_JjW);
    form->addRow(QStringLiteral("基本工资："), JbgzW);
    form->addRow(QStringLiteral("提成工资："), TcgzW);
    form->addRow(QStringLiteral("备注："), Remark_WagesW);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkContinue);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(GroupBox1);
    main->addLayout(buttons);

    // Choosing a staff member fills the hidden id and the base wage.
    connect(cbStaff, &QComboBox::currentIndexChanged, this, &TfrmWages::StaffChosen);
    connect(btnSave, &QPushButton::clicked, this, &TfrmWages::SaveClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmWages::CloseForm);
}

// Marks these columns as numbers and gives them captions for the generator's checks; the staff
// column must also not be null.
void TfrmWages::setColumnRules() {
    const QList<QPair<const char*, QString>> numbers = {
        {"SatffId_Wages", QStringLiteral("员工")}, {"Xx_Hour", QStringLiteral("休息(小时)")},
        {"Gz_Hr", QStringLiteral("时薪")},         {"Jj_Num", QStringLiteral("计件数量")},
        {"Gz_Jj", QStringLiteral("件薪")},         {"Jbgz", QStringLiteral("基本工资")},
        {"Tcgz", QStringLiteral("提成工资")},
    };
    for (const auto& [column, caption] : numbers) {
        // A column the generator does not know is skipped.
        if (TSQLColumnItem* c = FSQLGenerator->ColumnByName(QLatin1String(column))) {
            c->DataType = dtNumber;
            c->Msg = caption;
        }
    }
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName("SatffId_Wages"))
        c->AllowNull = false;
}

void TfrmWages::fillStaff(qint64 currentStaffId) {
    // Signals are blocked while the list is rebuilt, so StaffChosen does not run and an edited row
    // keeps its stored base wage.
    const QSignalBlocker quiet(cbStaff);
    cbStaff->clear();
    // Staff who left stay selectable on their own old rows.
    TVnQuery staff;
    // Active staff, plus the row's own member even when no longer active; -1 matches no member
    // when adding.
    CurDBAction->Query("select Staff_Id, ZgNo, ZgName from " + TDBAction::Prefix() +
                           "Jb_Staff where UseSate=1 or Staff_Id=? order by ZgNo, Staff_Id",
                       {currentStaffId}, staff);
    for (staff.First(); !staff.Eof(); staff.Next()) {
        const QString no = staff.FieldByName("ZgNo").AsString();
        const QString name = staff.FieldByName("ZgName").AsString();
        // Items read "name [number]", or just the name when the number is empty; the item data is
        // the staff id.
        cbStaff->addItem(no.isEmpty() ? name : name + QStringLiteral(" [") + no + QStringLiteral("]"),
                         staff.FieldByName("Staff_Id").AsString().toLongLong());
    }
    // When adding, findData(-1) finds nothing, so no member is selected and the hidden id stays as
    // it was.
    cbStaff->setCurrentIndex(cbStaff->findData(currentStaffId));
}

void TfrmWages::FormShown() {
    setColumnRules();
    Wages_IdW->setText(FEntityManager->KeyValue);
    chkContinue->setVisible(FAction == faAdd);
    if (FAction == faEdit) {
        // The current staff member comes from whatever id the hidden SatffId_WagesW holds when the
        // form shows.
        fillStaff(SatffId_WagesW->text().toLongLong());
        // The original row is read under upper-case keys, and old "HH:mm" values are accepted.
        tmBegin->setTime(storedTime(FOriginal.value(QStringLiteral("TIME_B")).toString()));
        tmEnd->setTime(storedTime(FOriginal.value(QStringLiteral("TIME_E")).toString()));
    } else {
        fillStaff(-1);
        const QTime now = QTime::currentTime();
        // A new row starts with both times at the current minute, so its hours are 0 until the end
        // is changed.
        tmBegin->setTime(QTime(now.hour(), now.minute()));
        tmEnd->setTime(QTime(now.hour(), now.minute()));
    }
}

void TfrmWages::StaffChosen(int index) {
    const qint64 staffId = cbStaff->itemData(index).toLongLong();
    // No selection or an id of 0 clears the hidden id instead of querying the staff table.
    if (index < 0 || staffId == 0) {
        SatffId_WagesW->clear();
        return;
    }
    SatffId_WagesW->setText(QString::number(staffId));
    const TVnField baseWage = CurDBAction->ScalarQuery(
        "select Jbgz from " + TDBAction::Prefix() + "Jb_Staff where Staff_Id=?", {staffId});
    // An empty base wage becomes "0", as the form asks for 0 on unused wage fields.
    JbgzW->setEditText(baseWage.AsString().isEmpty() ? QStringLiteral("0") : baseWage.AsString());
}

void TfrmWages::SaveClick() {
    if (!FSQLGenerator->CheckValue())
        return;
    // Runs after the generator's own checks and before any column value is set, so a refused save
    // changes nothing.
    if (EndsBeforeStart(tmBegin->time(), tmEnd->time())) {
        Msg::warn(QStringLiteral("上班时间大于下班时间！"));
        tmEnd->setFocus();
        return;
    }
    // Seconds are dropped so the stored times match the minutes used for the hours: 08:00 to 17:30
    // stores 08:00:00, 17:30:00 and 9.5.
    const QTime begin(tmBegin->time().hour(), tmBegin->time().minute());
    const QTime end(tmEnd->time().hour(), tmEnd->time().minute());
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName("Time_B"))
        c->Value = begin.toString(kTimeFormat);
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName("Time_E"))
        c->Value = end.toString(kTimeFormat);
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName("Hr_Num"))
        c->Value = HoursWorkedText(begin, end);
    // A failed submit keeps the form open with its inputs.
    if (!Submit())
        return;
    // An edit, or an add without 连续添加, closes the form after saving.
    if (!(FAction == faAdd && chkContinue->isChecked())) {
        close();
        return;
    }
    Msg::info(QStringLiteral("保存成功！请继续"));
    // The next row: a new key and no staff member chosen; date and rates stay.
    const bool saved = FbSubmit;
    // FbSubmit is saved and restored around DoShow, so the form still records that this row was
    // submitted.
    DoShow();
    FbSubmit = saved;
    cbStaff->setFocus();
}

} // namespace Invx_WagesGL
