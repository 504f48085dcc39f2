/*
 * Runs the statistics dialog. The user picks a report from a drop-down tree, sets a period, and
 * may fill up to five condition rows, then previews the rendered report or opens the designer. The
 * tree comes from a tab-indented .tv file named after the module flag when one exists, else from
 * catalogue rows. Picking a report reloads m_fields, which fillOperators and conditionFragment
 * read. RunTjbb turns the period and condition into D_B, D_E and QT_TJ fragments, loads data sets
 * from Tjbb.ini, and adds the company data set into m_dataSets.
 */
#include "frm_ExecTjbb.h"
#include "DbError.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "Operation.h"
#include "ReportPreview.h"
#include "ReportRunner.h"
#include "SafeFileName.h"
#include "TvDbgCombobox.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace VnReport;
using namespace VnReport::TjbbCondition;

namespace {

const QString kSearchCaption = QStringLiteral("检索");
const QString kDesignRight = QStringLiteral("报表设计");

QString statisticsFolder() {
    return IniInfo::AppPath() + QStringLiteral("HqTjbb/");
}

// Starts on today's date, shows ISO days and pops up a calendar.
QDateEdit* makeDateEdit(QWidget* parent, const char* name) {
    auto* edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

// Null when no current soft object exists; callers check before use.
TOperation* currentOperation() {
    return CurSoft ? CurSoft->Operation() : nullptr;
}

} // namespace

TfrmExecTjbb::TfrmExecTjbb(QWidget* parent, TDBAction* db, const QString& flag)
    : TVnForm(parent), CurTjbbFlag(flag), m_db(db) {
    setObjectName(QStringLiteral("frmExecTjbb"));
    setWindowTitle(flag.isEmpty() ? QStringLiteral("统计报表") : flag + QStringLiteral("_统计"));
    // The ini paths are set before AcDesign's visibility is decided, since designAllowed reads
    // iniTjbb. The tree is built last because TvTj is created in buildLayout.
    sSoftData = SysInfo::Soft_Data();
    iniTjbb = statisticsFolder() + QStringLiteral("Tjbb.ini");
    iniTjSer = statisticsFolder() + QStringLiteral("TjSearch.ini");
    buildLayout();
    AcDesign->setVisible(designAllowed());
    BuildTree();
}

void TfrmExecTjbb::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    // The basic group must come first: it creates TbBbNameW and cbFjtj, which the condition group
    // and the tree wiring below use.
    layout->addWidget(buildBasicGroup());
    layout->addWidget(buildConditionGroup());
    layout->addWidget(buildButtons());
    // The tree drops down over the dialog under the report field.
    TvTj = new QTreeWidget(this);
    TvTj->setObjectName(QStringLiteral("TvTj"));
    TvTj->setHeaderHidden(true);
    TbBbNameW->HqResultType = TreeView;
    TbBbNameW->HqTvSelTextLevel = QStringLiteral("1,2,3,4,5,6,7,8,9");
    TbBbNameW->HqTvAutoSize = true;
    TbBbNameW->SetHqTreeView(TvTj);
    connect(TbBbNameW, &TTvDbgCombobox::OnTvClickResult, this, &TfrmExecTjbb::onTreeOpened);
    // The conditions follow the report the user picked (not the node that
    // happened to be selected when the tree was last opened).
    connect(TbBbNameW, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.trimmed().isEmpty())
            InitSearch();
    });
    resize(560, 380);
}

QWidget* TfrmExecTjbb::buildBasicGroup() {
    auto* group = new QGroupBox(QStringLiteral("基本设置"), this);
    TbBbNameW = new TTvDbgCombobox(group);
    TbBbNameW->setObjectName(QStringLiteral("TbBbNameW"));
    TbBbNameW->setReadOnly(true);
    btnTime = new QToolButton(group);
    btnTime->setObjectName(QStringLiteral("btnTime"));
    btnTime->setText(QStringLiteral("期限选择∨"));
    btnTime->setPopupMode(QToolButton::InstantPopup);
    buildPeriodMenu();
    dtpB = makeDateEdit(group, "dtpB");
    dtpE = makeDateEdit(group, "dtpE");
    cbFjtj = new QCheckBox(QStringLiteral("增加附加条件"), group);
    cbFjtj->setObjectName(QStringLiteral("cbFjtj"));

    auto* period = new QHBoxLayout;
    period->addWidget(btnTime);
    period->addWidget(dtpB);
    period->addWidget(new QLabel(QStringLiteral("至"), group));
    period->addWidget(dtpE);
    period->addStretch();
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("请选择统计报表："), group), 0, 0);
    grid->addWidget(TbBbNameW, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("统计期限："), group), 1, 0);
    grid->addLayout(period, 1, 1);
    grid->addWidget(cbFjtj, 2, 1);
    return group;
}

void TfrmExecTjbb::buildPeriodMenu() {
    auto* menu = new QMenu(btnTime);
    for (const auto& [period, caption] : PeriodMenu()) {
        // The period is copied into a plain variable so each menu action's lambda captures its own
        // value.
        const TPeriod chosen = period;
        QAction* entry = menu->addAction(caption);
        connect(entry, &QAction::triggered, this, [this, chosen] { SetPeriod(chosen); });
    }
    btnTime->setMenu(menu);
}

QWidget* TfrmExecTjbb::buildConditionGroup() {
    gbFjtj = new QGroupBox(QStringLiteral("附加条件〖如需设置，请先选择[增加附加条件]〗"), this);
    gbFjtj->setObjectName(QStringLiteral("gbFjtj"));
    // The group starts disabled and follows cbFjtj's tick; rows keep their values while disabled.
    gbFjtj->setEnabled(false);
    connect(cbFjtj, &QCheckBox::toggled, gbFjtj, &QWidget::setEnabled);
    auto* grid = new QGridLayout(gbFjtj);
    // Row 0 has no connector, so andor[0] stays null. Later rows offer 同时 at index 0 or 或者 at
    // index 1.
    for (int row = 0; row < 5; ++row) {
        andor[row] = nullptr;
        if (row > 0) {
            andor[row] = new QComboBox(gbFjtj);
            andor[row]->setObjectName(QStringLiteral("andor%1").arg(row + 1));
            andor[row]->addItems({QStringLiteral("同时"), QStringLiteral("或者")});
            grid->addWidget(andor[row], row, 0);
        }
        cdition[row] = new QComboBox(gbFjtj);
        cdition[row]->setObjectName(QStringLiteral("cdition%1").arg(row + 1));
        cdition[row]->setMinimumWidth(120);
        EXp[row] = new QComboBox(gbFjtj);
        EXp[row]->setObjectName(QStringLiteral("EXp%1").arg(row + 1));
        input[row] = new QLineEdit(gbFjtj);
        input[row]->setObjectName(QStringLiteral("input%1").arg(row + 1));
        input[row]->setPlaceholderText(QStringLiteral("检索值输入域（输入关键字）"));
        grid->addWidget(cdition[row], row, 1);
        grid->addWidget(EXp[row], row, 2);
        grid->addWidget(input[row], row, 3);
        connect(cdition[row], &QComboBox::currentIndexChanged, this, [this, row] { fillOperators(row); });
        // With m_fields still empty, every row starts with the STRING operators.
        fillOperators(row);
    }
    cbJq = new QCheckBox(QStringLiteral("精确"), gbFjtj);
    cbJq->setObjectName(QStringLiteral("cbJq"));
    // Exact matching is on by default and reaches BuildCondition as `exact`.
    cbJq->setChecked(true);
    grid->addWidget(cbJq, 5, 3, Qt::AlignRight);
    grid->setColumnStretch(3, 1);
    return gbFjtj;
}

QWidget* TfrmExecTjbb::buildButtons() {
    auto* bar = new QWidget(this);
    AcTjbb = new QPushButton(QStringLiteral("开始统计"), bar);
    AcTjbb->setObjectName(QStringLiteral("AcTjbb"));
    AcDesign = new QPushButton(QStringLiteral("报表设计"), bar);
    AcDesign->setObjectName(QStringLiteral("AcDesign"));
    AcClose = new QPushButton(QStringLiteral("取消"), bar);
    AcClose->setObjectName(QStringLiteral("AcClose"));
    connect(AcTjbb, &QPushButton::clicked, this, [this] { RunTjbb(false); });
    // Both buttons share RunTjbb, so the design path loads the same data sets before opening the
    // designer.
    connect(AcDesign, &QPushButton::clicked, this, [this] { RunTjbb(true); });
    connect(AcClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(AcTjbb);
    row->addWidget(AcDesign);
    row->addWidget(AcClose);
    return bar;
}

bool TfrmExecTjbb::designAllowed() const {
    // ShowDesign is compared case-insensitively here. The right is checked only for a Y flag, and
    // a TDbError while checking denies.
    if (IniInfo::ReadString(iniTjbb, QStringLiteral("FLAG"), QStringLiteral("ShowDesign"),
                            QStringLiteral("N"))
            .trimmed()
            .toUpper() != QLatin1String("Y"))
        return false;
    TOperation* operation = currentOperation();
    try {
        return operation && operation->CheckHaveRight(kDesignRight, false);
    } catch (const TDbError&) {
        return false;
    }
}

void TfrmExecTjbb::BuildTree() {
    TvTj->clear();
    // Without a flag, the tree lists every catalogue group. With a flag, a .tv file named after it
    // is used when it exists as a file; otherwise the catalogue is narrowed to that group.
    const QString treeFile =
        CurTjbbFlag.isEmpty() ? QString()
                              : SafeFileName::Inside(statisticsFolder(), CurTjbbFlag, QStringLiteral(".tv"));
    if (!treeFile.isEmpty() && QFileInfo(treeFile).isFile())
        loadTreeFile(treeFile);
    else
        addCatalogueGroups();
    TvTj->expandAll();
}

// One node per line, nested by leading tabs.
void TfrmExecTjbb::loadTreeFile(const QString& path) {
    QFile file(path);
    // An unreadable file leaves the tree empty without a message.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    // A leading UTF-8 byte-order mark is dropped so the first line's tabs count from its first
    // character.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<QTreeWidgetItem*> parents;
    // A trailing carriage return is removed by trimmed, so files with CRLF endings load the same
    // way.
    for (const QString& raw : QString::fromUtf8(bytes).split(u'\n')) {
        int depth = 0;
        while (depth < raw.size() && raw.at(depth) == u'\t')
            ++depth;
        const QString text = raw.mid(depth).trimmed();
        if (text.isEmpty())
            continue;
        // A line indented more than one level below the last node is clamped: depth 3 after a
        // depth-0 line becomes 1, a child of that line. Shallower lines pop the stack back to
        // their parent.
        depth = qMin(depth, int(parents.size()));
        parents.resize(depth);
        auto* node =
            depth == 0 ? new QTreeWidgetItem(TvTj, {text}) : new QTreeWidgetItem(parents.last(), {text});
        parents.append(node);
    }
}

void TfrmExecTjbb::addCatalogueGroups() {
    // Groups are enabled rows with no ItemSection, and reports are rows whose ItemSection names
    // their group; both are sorted by iXh, then pId.
    const QString table = TDBAction::Prefix() + QStringLiteral("APP_SysParameter");
    const QString where = QStringLiteral(" where ItemType=1 and UseFlag=1 and ");
    QString groupsSql =
        QStringLiteral("select ItemName from ") + table + where + QStringLiteral("ItemSection is null");
    QVariantList groupParams;
    // The flag is bound as a parameter and narrows the groups to the one with that name.
    if (!CurTjbbFlag.isEmpty()) {
        groupsSql += QStringLiteral(" and ItemName=?");
        groupParams << CurTjbbFlag;
    }
    groupsSql += QStringLiteral(" order by iXh, pId");
    const QString reportsSql = QStringLiteral("select ItemName from ") + table + where +
                               QStringLiteral("ItemSection=? order by iXh, pId");
    try {
        TVnQuery groups;
        m_db->Query(groupsSql, groupParams, groups);
        for (groups.First(); !groups.Eof(); groups.Next()) {
            const QString group = groups.FieldByName(QStringLiteral("ItemName")).AsString();
            auto* groupNode = new QTreeWidgetItem(TvTj, {group});
            TVnQuery reports;
            // Runs one query per group to fetch its reports.
            m_db->Query(reportsSql, {group}, reports);
            for (reports.First(); !reports.Eof(); reports.Next())
                new QTreeWidgetItem(groupNode, {reports.FieldByName(QStringLiteral("ItemName")).AsString()});
        }
    } catch (const TDbError& e) {
        // A database error shows a message; groups and reports already added stay in the tree.
        Msg::error(QStringLiteral("统计报表目录读取失败：") + e.message());
    }
}

// The tree was opened with the button: a group node clears the report.
void TfrmExecTjbb::onTreeOpened() {
    QTreeWidgetItem* node = TvTj->currentItem();
    if (!node)
        return;
    if (!node->parent()) {
        TbBbNameW->clear();
        return;
    }
    // Reloading here also covers a pick that leaves the text unchanged, for which textChanged does
    // not fire.
    if (!TbBbNameW->text().trimmed().isEmpty())
        InitSearch();
}

void TfrmExecTjbb::InitSearch() {
    const QString report = TbBbNameW->text().trimmed();
    // sTjFlag keeps the section actually read, which may be a mapped name rather than the report.
    sTjFlag = ConditionSection(iniTjSer, report);
    m_fields = ConditionFields(iniTjSer, report);
    QStringList captions;
    for (const TConditionField& field : m_fields)
        captions << field.caption;
    for (int row = 0; row < 5; ++row) {
        {
            // Signals are blocked while the list is refilled, so fillOperators does not run for
            // each intermediate index; it runs once below.
            const QSignalBlocker block(cdition[row]);
            cdition[row]->clear();
            cdition[row]->addItems(captions);
            // Row i preselects field i, so with three fields rows 3 and 4 show no field and get
            // the STRING operators. Typed values are kept.
            cdition[row]->setCurrentIndex(row < captions.size() ? row : -1);
        }
        if (andor[row])
            andor[row]->setCurrentIndex(0);
        fillOperators(row);
    }
}

void TfrmExecTjbb::fillOperators(int row) {
    const int index = cdition[row]->currentIndex();
    // No selection, or an index past m_fields, falls back to STRING, giving only 等于 and 不等于.
    const QString type =
        index >= 0 && index < m_fields.size() ? m_fields[index].type : QStringLiteral("STRING");
    EXp[row]->clear();
    EXp[row]->addItems(Operators(type));
    EXp[row]->setCurrentIndex(0);
}

void TfrmExecTjbb::SetPeriod(TPeriod period) {
    // Ranges are computed from the date on which the menu entry is chosen.
    const TDateRange range = PeriodRange(period, QDate::currentDate());
    dtpB->setDate(range.start);
    dtpE->setDate(range.end);
}

QList<TConditionRow> TfrmExecTjbb::conditionRows() const {
    QList<TConditionRow> rows;
    // All five rows are passed, blank ones too, since BuildCondition skips rows without a value or
    // field. A connector means or only at index 1.
    for (int row = 0; row < 5; ++row)
        rows.append({cdition[row]->currentText(), EXp[row]->currentText(), input[row]->text(),
                     andor[row] && andor[row]->currentIndex() == 1});
    return rows;
}

// QT_TJ of this run: empty unless 增加附加条件 is ticked and a row has a value.
bool TfrmExecTjbb::conditionFragment(ReportRunner::TSqlFragment* condition, bool* built) {
    *built = false;
    *condition = {QStringLiteral("QT_TJ"), QString(), {}};
    if (!cbFjtj->isChecked())
        return true;
    QString error;
    // Only a refused value stops the run. Empty tells the user and still runs with an empty QT_TJ.
    // `built` reports whether a condition was added, which decides whether RunTjbb closes the
    // dialog.
    switch (BuildCondition(m_fields, conditionRows(), cbJq->isChecked(), condition, &error)) {
    case TBuildResult::Refused:
        Msg::warn(error, kSearchCaption);
        return false;
    case TBuildResult::Empty:
        Msg::info(QStringLiteral("  您还没有输入查询条件! "), kSearchCaption);
        return true;
    case TBuildResult::Built:
        *built = true;
        return true;
    }
    return true;
}

// The user is told which report failed; the statements go to the user's
// operation log (never into the shared Tjbb.ini).
void TfrmExecTjbb::reportSqlError(const QString& report, const QString& error) {
    Msg::warn(QStringLiteral("统计报表设置错误：%1\n%2").arg(report, error));
    QStringList statements;
    // DS_NUM defaults to 1, and entries SQL1 through SQL<DS_NUM> are collected for the log.
    const int count = IniInfo::ReadInteger(iniTjbb, report, QStringLiteral("DS_NUM"), 1);
    for (int i = 1; i <= count; ++i)
        statements << IniInfo::ReadString(iniTjbb, report, QStringLiteral("SQL%1").arg(i));
    TOperation* operation = currentOperation();
    // Without a current operation, the message is the only report of the error.
    if (!operation)
        return;
    try {
        operation->AddLog(QStringLiteral("统计报表错误"),
                          QStringLiteral("%1：%2\nSQL：%3").arg(report, error, statements.join(u'\n')));
    } catch (const TDbError&) {
        // The message above was shown; a broken connection cannot log it.
    }
}

bool TfrmExecTjbb::RunTjbb(bool design) {
    const QString report = TbBbNameW->text().trimmed();
    // With no report chosen, nothing runs and nothing is said.
    if (report.isEmpty())
        return false;
    const QDate start = dtpB->date();
    const QDate end = dtpE->date();
    if (start > end) {
        Msg::warn(QStringLiteral("开始日期不能晚于结束日期，请重新选择统计期限。"));
        return false;
    }
    ReportRunner::TSqlFragment condition;
    // Set by conditionFragment only when a condition was actually built.
    bool closeAfterRun = false;
    if (!conditionFragment(&condition, &closeAfterRun))
        return false;
    // Fragment order is D_B, D_E, then QT_TJ, which is always present even when its SQL is empty.
    QList<ReportRunner::TSqlFragment> fragments = PeriodFragments(start, end);
    fragments << condition;

    m_dataSets.clear();
    QString error;
    if (!ReportRunner::LoadDataSets(m_db, iniTjbb, report, fragments, &m_dataSets, &error)) {
        // Cleared again so a failed run leaves no partial data sets behind.
        m_dataSets.clear();
        reportSqlError(report, error);
        return false;
    }
    // The company data set carries TjQx, the period text, for the template to show.
    m_dataSets << ReportRunner::CompanyDataSet(report, {{QStringLiteral("TjQx"), PeriodText(start, end)}});
    const QString templatePath = ReportRunner::TemplatePath(statisticsFolder(), report);
    // The design path needs the right again and opens the designer with the loaded data; no render
    // happens.
    if (design) {
        if (!designAllowed()) {
            Msg::warn(QStringLiteral("对不起，您没有该操作权限！"));
            return false;
        }
        ShowReportDesigner(this, templatePath, m_dataSets);
        return true;
    }
    TRenderedReport rendered;
    if (!ReportRunner::RenderReport(templatePath, m_dataSets, &rendered, &error)) {
        Msg::warn(error);
        return false;
    }
    // A render with no pages counts as nothing to show and stops the run.
    if (rendered.pages.isEmpty()) {
        Msg::warn(QStringLiteral("统计报表〖%1〗没有可显示的内容。").arg(report));
        return false;
    }
    // m_preview, when set, replaces the built-in preview.
    if (m_preview)
        m_preview(rendered, report);
    else
        ShowReportPreview(this, rendered, report);
    // With a condition the dialog has done its job once the preview closes.
    if (closeAfterRun)
        accept();
    return true;
}
