#pragma once
#include "InvxAppUiExport.h"
#include "VnForm.h"

class QGroupBox;
class QPushButton;
class QTreeWidget;
class TVnDbGrid;
class TVnGridQuery;
class TVnQuery;
class TVnSearchPanel;

// Picks one goods of a kind: the type tree, the search bar and the list of
// the caller's statement (or the kind's goods list). The chosen row is
// handed back in the caller's query.
class INVXAPPUI_EXPORT TfrmInvxSerOnly_Tv : public TVnForm {
    Q_OBJECT
public:
    TfrmInvxSerOnly_Tv(TVnQuery* result, const QString& itemFlag, const QString& sqlTmp = QString(),
                       QWidget* parent = nullptr);

    void FormShow();
    void TvMainClick();
    // Closes with true when the list has a current row (copied to the
    // caller's query), false for an empty list.
    void Choose();
    bool Result() const { return FResult; }
    QString Kind() const { return FKind; }

    QGroupBox* gbFl;
    QTreeWidget* TvMain;
    TVnSearchPanel* VnSearchPanel1;
    TVnGridQuery* qrMain;
    TVnDbGrid* dbgMain;
    QPushButton* btnOk;
    QPushButton* btnCancel;

private:
    TVnQuery* FResultQuery;
    QString FItemFlag;
    QString FKind;
    QString FSql;
    bool FResult = false;
};

INVXAPPUI_EXPORT bool RunJxcSerOnly_Mui(TVnQuery* QrSer, const QString& ItemFlag, const QString& strSqlTmp);
