#pragma once
#include "ReportData.h"
#include "ReportRenderer.h"
#include "TjbbCondition.h"
#include "VnForm.h"
#include <QList>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDBAction;
class TTvDbgCombobox;

// The statistics dialog (统计报表): a report picked from the catalogue tree,
// a period, up to five additional conditions; the report's SQL from
// HqTjbb/Tjbb.ini runs with every value bound and the result is previewed.
class TfrmExecTjbb : public TVnForm {
    Q_OBJECT
public:
    TfrmExecTjbb(QWidget* parent, TDBAction* db, const QString& flag);

    QString iniTjbb;     // HqTjbb/Tjbb.ini
    QString iniTjSer;    // HqTjbb/TjSearch.ini
    QString CurTjbbFlag; // the statistics name passed by the caller
    QString sTjFlag;     // condition section of the selected report
    QString sSoftData;   // replacement of "$SOFT_DATA."

    TTvDbgCombobox* TbBbNameW;
    QTreeWidget* TvTj;
    QToolButton* btnTime;
    QDateEdit* dtpB;
    QDateEdit* dtpE;
    QCheckBox* cbFjtj;
    QGroupBox* gbFjtj;
    QCheckBox* cbJq;
    QComboBox* cdition[5];
    QComboBox* EXp[5];
    QLineEdit* input[5];
    QComboBox* andor[5]; // andor[0] is null: row 1 has no connector
    QPushButton* AcTjbb;
    QPushButton* AcClose;
    QPushButton* AcDesign;

    // The tree: HqTjbb/<flag>.tv when it exists, else the catalogue.
    void BuildTree();
    // Condition rows for the report named in TbBbNameW.
    void InitSearch();
    void SetPeriod(VnReport::TjbbCondition::TPeriod period);
    // Runs the report in TbBbNameW: preview, or the designer when `design`.
    // False when nothing was shown (no report, refused condition, failure).
    bool RunTjbb(bool design);

    // What shows a finished report; by default the modal preview. Tests
    // replace it so nothing blocks.
    using PreviewRunner = std::function<void(const VnReport::TRenderedReport&, const QString& title)>;
    void SetPreviewRunner(PreviewRunner runner) { m_preview = std::move(runner); }
    // Data sets of the last run (the report's and VnCs).
    const QList<VnReport::TReportDataSet>& LastDataSets() const { return m_dataSets; }

private:
    void buildLayout();
    QWidget* buildBasicGroup();
    QWidget* buildConditionGroup();
    QWidget* buildButtons();
    void buildPeriodMenu();
    void addCatalogueGroups();
    void loadTreeFile(const QString& path);
    void onTreeOpened();
    void onReportPicked(QTreeWidgetItem* node);
    void fillOperators(int row);
    QList<VnReport::TjbbCondition::TConditionRow> conditionRows() const;
    bool conditionFragment(VnReport::ReportRunner::TSqlFragment* condition, bool* built);
    void reportSqlError(const QString& report, const QString& error);
    bool designAllowed() const;

    TDBAction* m_db;
    QList<VnReport::TjbbCondition::TConditionField> m_fields;
    QList<VnReport::TReportDataSet> m_dataSets;
    PreviewRunner m_preview;
};
