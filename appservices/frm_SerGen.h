#pragma once
#include "VnForm.h"
#include "VnSoftAppExport.h"

class QLabel;
class QPushButton;
class TVnDbGrid;
class TVnGridQuery;
class TVnSearchPanel;

// Single selection over a prepared query: the caller's query is shown with
// the search bar "<caption>_查" of Search.ini; the chosen record is the
// query's current record.
class VNSOFTAPP_EXPORT TfrmSerGen : public TVnForm {
    Q_OBJECT
public:
    TfrmSerGen(TVnGridQuery* dataSet, QWidget* parent = nullptr);

    // Search bar, layout and focus; runs before the dialog is shown.
    void FormShow();
    // Result true when the query has a current record; closes.
    void Choose();
    bool Result() const { return FResult; }

    TVnSearchPanel* VnSearchPanel1;
    TVnDbGrid* DbgMain;
    QLabel* Label2;
    QPushButton* btnOk;
    QPushButton* btnCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TVnGridQuery* FDataSet;
    bool FResult = false;
};

// Shows the dialog over `DataSet` (already opened with sSql by the caller);
// true when a record was chosen. sFName is not used.
VNSOFTAPP_EXPORT bool RunSerGen(TVnGridQuery* DataSet, const QString& sCaption, const QString& sFName,
                                const QString& sSql);
