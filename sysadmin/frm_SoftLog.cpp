/*
 * Shows the operation log as a read-only table, filtered by operator, type, remark text and an
 * optional date on either side. FormShown fills the operator and type lists, sets today's period
 * and runs a first search. btnSearchClick builds a SoftLog::Filter from the controls, fills qLog
 * through SoftLog::Search and copies each record into the table. RunGetLogData checks the system
 * right before it creates the dialog.
 */
#include "frm_SoftLog.h"
#include "AdminChange.h"
#include "DbError.h"
#include "MessageService.h"
#include "SoftLogService.h"
#include "VnDateEdit.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// These are the field names read from qLog, in table-column order. Index 1, the time column, is
// shortened by shownTime and given a width of 150.
const QStringList kColumns{QStringLiteral("LogUser"), QStringLiteral("LogTime"), QStringLiteral("LogType"),
                           QStringLiteral("LogRemark")};

// A time of midnight says nothing: such entries show the date alone.
QString shownTime(const QString& stored) {
    // The suffix is nine characters long. A value ending in " 00:00:00" keeps only the part before
    // it, and any other time is shown whole.
    return stored.endsWith(QLatin1String(" 00:00:00")) ? stored.left(stored.size() - 9) : stored;
}

TVnDateEdit* datePicker() {
    auto* picker = new TVnDateEdit;
    // The check box lets the user switch a bound off. btnSearchClick then leaves that side of the
    // filter as an invalid date.
    picker->SetShowCheckBox(true);
    picker->SetWithTime(false);
    return picker;
}

} // namespace

TfrmSoftLog::TfrmSoftLog(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("日志管理"));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    auto* filter = new QGroupBox(QStringLiteral("日志过滤"));
    auto* grid = new QGridLayout(filter);
    cbCzy = new QComboBox;
    // The operator and type combos are editable, so the user can type a value that is not in the
    // list.
    cbCzy->setEditable(true);
    cbType = new QComboBox;
    cbType->setEditable(true);
    dtpB = datePicker();
    dtpE = datePicker();
    edBz = new QLineEdit;
    btnSearch = new QPushButton(QStringLiteral("检索"));
    grid->addWidget(new QLabel(QStringLiteral("操作员：")), 0, 0);
    grid->addWidget(cbCzy, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("类型：")), 0, 2);
    grid->addWidget(cbType, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("时间：")), 1, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(dtpB);
    period->addWidget(new QLabel(QStringLiteral("至")));
    period->addWidget(dtpE);
    grid->addLayout(period, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("说  明：")), 2, 0);
    grid->addWidget(edBz, 2, 1, 1, 2);
    grid->addWidget(btnSearch, 2, 3);
    layout->addWidget(filter);

    gbList = new QGroupBox(QStringLiteral("日志列表："));
    auto* listLayout = new QVBoxLayout(gbList);
    dgLog = new QTableWidget(0, kColumns.size());
    dgLog->setHorizontalHeaderLabels(
        {QStringLiteral("操作员"), QStringLiteral("时间"), QStringLiteral("类型"), QStringLiteral("说明")});
    dgLog->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    dgLog->horizontalHeader()->setStretchLastSection(true);
    dgLog->horizontalHeader()->resizeSection(1, 150);
    dgLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgLog->verticalHeader()->hide();
    listLayout->addWidget(dgLog);
    layout->addWidget(gbList, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnClose = new QPushButton(QStringLiteral("退出[&C]"));
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSoftLog::FormShown() {
    try {
        cbCzy->addItems(SoftLog::Operators());
        cbType->addItems(SoftLog::Types());
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，日志读取失败！\n") + e.message());
    }
    // The text is cleared after filling the lists so the first search is not narrowed to the first
    // listed operator or type.
    cbCzy->setCurrentText(QString());
    cbType->setCurrentText(QString());
    const QDate today = QDate::currentDate();
    // The period runs from midnight today to midnight tomorrow. Only the dates reach the filter,
    // so the bounds are today and tomorrow.
    dtpB->SetDateTime(QDateTime(today, QTime(0, 0)));
    dtpE->SetDateTime(QDateTime(today.addDays(1), QTime(0, 0)));
    dtpB->SetChecked(true);
    dtpE->SetChecked(true);
    btnSearchClick();
}

void TfrmSoftLog::btnSearchClick() {
    SoftLog::Filter filter;
    filter.user = cbCzy->currentText();
    filter.type = cbType->currentText();
    filter.remark = edBz->text();
    // An unchecked picker leaves filter.from as a default, invalid QDate.
    if (dtpB->Checked())
        filter.from = dtpB->DateTime().date();
    if (dtpE->Checked())
        filter.to = dtpE->DateTime().date();
    if (filter.from.isValid() && filter.to.isValid() && filter.to < filter.from) {
        Msg::warn(QStringLiteral("日期止不能少于起始日期！"));
        dtpE->setFocus();
    }
    // When the search fails, the query is cleared so the table empties instead of showing the
    // previous result.
    if (!SoftLog::Search(filter, qLog))
        qLog.Clear();
    // The old rows are dropped before the refill, and each record then appends one row.
    dgLog->setRowCount(0);
    for (qLog.First(); !qLog.Eof(); qLog.Next()) {
        const int row = dgLog->rowCount();
        dgLog->insertRow(row);
        for (int c = 0; c < kColumns.size(); ++c) {
            // Every cell is read by field name through kColumns, so the table's columns follow
            // that list.
            QString text = qLog.FieldByName(kColumns.at(c)).AsString();
            if (c == 1)
                text = shownTime(text);
            dgLog->setItem(row, c, new QTableWidgetItem(text));
        }
    }
    // The title shows how many records the query holds.
    gbList->setTitle(QStringLiteral("日志列表：【%1】").arg(qLog.RecordCount()));
}

void RunGetLogData() {
    // Without the system right, the function returns without showing anything.
    if (!HasAdminRight(AdminRight::System))
        return;
    TfrmSoftLog form;
    form.FormShown();
    form.exec();
}
