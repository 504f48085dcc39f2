#pragma once
#include "ReportData.h"
#include "ReportRenderer.h"
#include "VnForm.h"
#include "VnQuery.h"
#include <QString>
#include <functional>

class QCheckBox;
class QListWidget;
class QPrinter;
class QPushButton;
class TDBAction;

#if defined(VNPRNREPORT_LIBRARY)
#define VNPRNREPORT_EXPORT Q_DECL_EXPORT
#else
#define VNPRNREPORT_EXPORT Q_DECL_IMPORT
#endif

// The print dialog of a module: the reports of the module's section of
// Report/Report.ini, each run for the caller's current row and previewed or
// printed. A report that fails says why and the next ticked one still runs.
class VNPRNREPORT_EXPORT TfrmExecPrn : public TVnForm {
    Q_OBJECT
public:
    // `row` is the caller's current record (the key values); it must outlive the dialog.
    TfrmExecPrn(QWidget* parent, TDBAction* db, const TVnQuery& row, const QString& reportName);

    QListWidget* cbPrnList = nullptr;
    QPushButton* btnPrn = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnDesign = nullptr;
    QCheckBox* cbView = nullptr;
    QCheckBox* cbClose = nullptr;

    void AcPrnExecute();
    void AcDesignExecute();
    // 报表设计 is shown when [FLAG] ShowDesign=Y and the user holds the right.
    void UpdateDesignButton();

    // The printer used when 预览报表 is off; by default the system's default printer.
    void SetPrinter(QPrinter* printer) { FPrinter = printer; }
    // What 报表设计 opens; by default the report designer.
    std::function<bool(QWidget*, const QString& path, const QList<VnReport::TReportDataSet>&)> Designer;
    // What 预览报表 opens; by default the report preview.
    std::function<void(QWidget*, const VnReport::TRenderedReport&, const QString& title)> Preview;
    // Whether the user holds a right; by default the logged-in user's rights.
    std::function<bool(const QString& right)> HasRight;

    // The templates that ran through to a preview or the printer, in order.
    QStringList Printed() const { return FPrinted; }

private:
    void fillList();
    bool designAllowed() const;
    QString templateOf(const QString& item) const;
    bool runOne(const QString& templateName);
    bool output(const VnReport::TRenderedReport& report, const QString& title);

    TDBAction* FDb;
    const TVnQuery& FRow;
    QString FReportName;
    QPrinter* FPrinter = nullptr;
    QStringList FPrinted;
};

// The rights that guard the designer.
inline const QString kReportDesignRight = QStringLiteral("报表设计");
