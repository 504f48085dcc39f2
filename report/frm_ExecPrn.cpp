/*
 * Runs the print dialog. Its list holds the items of the module's section of the report ini,
 * ticked when their value is Y. Printing runs each ticked item's mapped template against the
 * caller's row, then previews or prints it. The Designer, Preview and HasRight hooks are set in
 * the constructor before the list and design button are filled, and every later use goes through
 * them, so a caller may replace them after construction. Templates that reach output are recorded
 * in order in FPrinted.
 */
#include "frm_ExecPrn.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "Operation.h"
#include "ReportPreview.h"
#include "ReportRunner.h"
#include "VnSoft.h"
#include "uPrnWithNoForm.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace VnReport;

namespace {

const QString kCaption = QStringLiteral("打印");

// Needs a current soft object and operation; any std::exception thrown while checking counts as no
// right.
bool loggedInUserHolds(const QString& right) {
    try {
        return CurSoft && CurSoft->Operation() && CurSoft->Operation()->CheckHaveRight(right, false);
    } catch (const std::exception&) {
        return false; // no right can be confirmed without the database
    }
}

} // namespace

TfrmExecPrn::TfrmExecPrn(QWidget* parent, TDBAction* db, const TVnQuery& row, const QString& reportName)
    : TVnForm(parent), FDb(db), FRow(row), FReportName(reportName) {
    setWindowTitle(reportName + QStringLiteral("_打印"));
    // The hooks are set before fillList and UpdateDesignButton, because designAllowed calls
    // HasRight.
    Designer = [](QWidget* owner, const QString& path, const QList<TReportDataSet>& sample) {
        return ShowReportDesigner(owner, path, sample);
    };
    Preview = [](QWidget* owner, const TRenderedReport& report, const QString& title) {
        ShowReportPreview(owner, report, title);
    };
    HasRight = loggedInUserHolds;

    auto* label = new QLabel(QStringLiteral("请选择你要打印的资料："), this);
    cbPrnList = new QListWidget(this);
    cbPrnList->setObjectName(QStringLiteral("cbPrnList"));
    cbPrnList->setMinimumSize(260, 220);
    auto* left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(cbPrnList);

    btnPrn = new QPushButton(QStringLiteral("打印"), this);
    btnClose = new QPushButton(QStringLiteral("取消"), this);
    cbView = new QCheckBox(QStringLiteral("预览报表"), this);
    cbClose = new QCheckBox(QStringLiteral("自动关闭"), this);
    btnDesign = new QPushButton(QStringLiteral("报表设计"), this);
    // Both boxes start ticked: reports are previewed rather than printed, and the dialog closes
    // after a print run.
    cbView->setChecked(true);
    cbClose->setChecked(true);
    auto* right = new QVBoxLayout;
    right->addWidget(btnPrn);
    right->addWidget(btnClose);
    right->addSpacing(12);
    right->addWidget(cbView);
    right->addWidget(cbClose);
    right->addStretch();
    right->addWidget(btnDesign);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(btnPrn, &QPushButton::clicked, this, &TfrmExecPrn::AcPrnExecute);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDesign, &QPushButton::clicked, this, &TfrmExecPrn::AcDesignExecute);

    fillList();
    UpdateDesignButton();
}

void TfrmExecPrn::UpdateDesignButton() {
    btnDesign->setVisible(designAllowed());
}

void TfrmExecPrn::fillList() {
    // Each key of the FReportName section becomes one item, which starts ticked only when its
    // value is exactly Y after trimming.
    cbPrnList->clear();
    const QString ini = ReportRunner::ReportIni();
    for (const auto& [item, value] : IniInfo::ReadSectionValues(ini, FReportName)) {
        auto* entry = new QListWidgetItem(item, cbPrnList);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(value.trimmed() == QStringLiteral("Y") ? Qt::Checked : Qt::Unchecked);
    }
    // A lone item is always ticked, and the first item is made current so 报表设计 has a target.
    if (cbPrnList->count() == 1)
        cbPrnList->item(0)->setCheckState(Qt::Checked);
    if (cbPrnList->count() > 0)
        cbPrnList->setCurrentRow(0);
}

// The flag shows the button; the right decides who may use it.
bool TfrmExecPrn::designAllowed() const {
    const QString flag = IniInfo::ReadString(ReportRunner::ReportIni(), QStringLiteral("FLAG"),
                                             QStringLiteral("ShowDesign"), QStringLiteral("N"));
    // The flag defaults to N and must be exactly Y after trimming; an unset HasRight denies.
    return flag.trimmed() == QStringLiteral("Y") && HasRight && HasRight(kReportDesignRight);
}

QString TfrmExecPrn::templateOf(const QString& item) const {
    // [打印转换] can map a list item to another template name; a blank mapping keeps the item's own
    // name.
    const QString mapped =
        IniInfo::ReadString(ReportRunner::ReportIni(), QStringLiteral("打印转换"), item).trimmed();
    return mapped.isEmpty() ? item : mapped;
}

bool TfrmExecPrn::output(const TRenderedReport& report, const QString& title) {
    // Previewing always counts as success; only a failed print shows a warning and returns false.
    if (cbView->isChecked()) {
        Preview(this, report, title);
        return true;
    }
    QString error;
    if (PrnWithNoForm::PrintReport(report, FPrinter, &error))
        return true;
    Msg::warn(QStringLiteral("报表〖%1〗打印失败：%2").arg(title, error), kCaption);
    return false;
}

bool TfrmExecPrn::runOne(const QString& templateName) {
    QList<ReportRunner::TSqlFragment> keys;
    TRenderedReport report;
    QString error;
    // Key values come from the caller's row for this template. If either step fails, its error is
    // shown and the template is not recorded.
    if (!ReportRunner::KeyValuesOfRow(ReportRunner::ReportIni(), templateName, FRow, &keys, &error) ||
        !ReportRunner::RunReport(FDb, templateName, keys, &report, &error)) {
        Msg::warn(error, kCaption);
        return false;
    }
    if (!output(report, templateName))
        return false;
    FPrinted.append(templateName);
    return true;
}

void TfrmExecPrn::AcPrnExecute() {
    // With nothing listed, nothing runs and the dialog stays open.
    if (cbPrnList->count() == 0)
        return;
    for (int i = 0; i < cbPrnList->count(); ++i) {
        const QListWidgetItem* item = cbPrnList->item(i);
        if (item->checkState() == Qt::Checked)
            runOne(templateOf(item->text())); // a failure is shown; the next report still runs
    }
    // Closing does not wait on success: failed items were already reported, and the dialog is
    // accepted anyway.
    if (cbClose->isChecked())
        accept();
}

// Designs the selected item's own template (never the 打印转换 one), with
// the data sets of a run when the run works.
void TfrmExecPrn::AcDesignExecute() {
    const QListWidgetItem* item = cbPrnList->currentItem();
    if (!item)
        return;
    // The right is checked again here because this public method can be called while the button is
    // hidden.
    if (!designAllowed()) {
        Msg::warn(QStringLiteral("对不起，您没有该操作权限！"), kCaption);
        return;
    }
    const QString name = item->text();
    const QString path = ReportRunner::TemplatePath(ReportRunner::ReportFolder(), name);
    // An empty path ends the action silently.
    if (path.isEmpty())
        return;
    QList<ReportRunner::TSqlFragment> keys;
    QList<TReportDataSet> sample;
    // Both calls take nullptr for the error, so a failure shows nothing; the designer then opens
    // with only the company data set.
    if (!ReportRunner::KeyValuesOfRow(ReportRunner::ReportIni(), name, FRow, &keys, nullptr) ||
        !ReportRunner::ReportDataSets(FDb, name, keys, &sample, nullptr))
        sample = {ReportRunner::CompanyDataSet(name)};
    Designer(this, path, sample);
}
