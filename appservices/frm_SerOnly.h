#pragma once
#include "VnForm.h"
#include "VnSoftAppExport.h"

class QAction;
class QGroupBox;
class QLabel;
class QTreeWidget;
class TVnDbGrid;
class TVnGridQuery;
class TVnSearchPanel;

// A search-only browser over the stored query [OUTLOOKSQL] <caption> of
// SYS_HQ.ini, with the search bar <caption> of Search.ini and, when
// [通用查询TV分类转换] names a tree flag, a classification tree whose click
// runs [LEFT_TV_SQL] <caption>_TVSQL for the node and its subtypes.
class VNSOFTAPP_EXPORT TfrmSerOnly : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmSerOnly(QWidget* parent = nullptr);

    void FormShow();
    void TvMainClick();
    void nSumClick();

    TVnSearchPanel* VnSearchPanel1;
    QLabel* lbTvIdS;
    TVnGridQuery* adoQmain;
    TVnDbGrid* DbgMain;
    QGroupBox* gbFl;
    QTreeWidget* TvMain;
    QAction* nSum;

private:
    bool FShowSum = false;
};

VNSOFTAPP_EXPORT void RunSerOnly(const QString& sSerType);
