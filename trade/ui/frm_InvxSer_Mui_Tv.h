#pragma once
#include "InvxAppUiExport.h"
#include "VnForm.h"
#include <QVariantMap>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class TADOCachedControl;
class TLinesGrid;
class TVnDbGrid;
class TVnGridQuery;
class TVnSearchPanel;

// Picks goods into a document's lines: the kind's goods list on the left,
// filtered by the type tree and a number-or-name text, the document's own
// lines on the right. Each pick is appended at once as a line of the kind;
// the lines are written when the document is saved.
class INVXAPPUI_EXPORT TfrmInvxSer_Mui_Tv : public TVnForm {
    Q_OBJECT
public:
    TfrmInvxSer_Mui_Tv(TADOCachedControl* lines, const QString& mainIdValue, const QString& moduleCaption,
                       const QString& sqlTmp = QString(), QWidget* parent = nullptr);

    void FormShow();
    QString Kind() const { return FKind; }

    // The type clicked narrows the goods list to it and its subtypes.
    void TvMainClick();
    // The number-or-name text changed: the goods list is reread.
    void SearchTextChanged();
    // Appends the current goods as a line; false (with a message for a bad
    // quantity) when nothing was added.
    bool AddCurrentGoods();
    // Double click on a line of the right-hand grid.
    void RemoveLine(int row);

    QGroupBox* gbFl;
    QTreeWidget* TvMain;
    TVnSearchPanel* VnSearchPanel1;
    TVnGridQuery* qrMain;
    TVnDbGrid* dbgMain;
    QWidget* pnEntry;
    QLineEdit* edSer;
    QLineEdit* edNum;
    QLabel* lbPc;
    QLineEdit* edPc;
    QComboBox* cbUnit;
    QPushButton* btnAdd;
    TLinesGrid* dbgDetail;
    QPushButton* BitBtn1;

private:
    bool handleKey(QWidget* sender, int key);
    void addAndRestart();
    void showUnitsOfCurrentGoods();
    QVariantMap currentGoods() const;

    TADOCachedControl* CurAc;
    QString CurMainIdValue;
    QString CurModule;
    QString CurSql;
    QString FKind;
    QString FGoodsSql;
};

// Opens the dialog over the lines; they keep what was added.
INVXAPPUI_EXPORT void RunJxcSerGen_Mui(TADOCachedControl* QrAc, const QString& MainIdValue,
                                       const QString& ItemFlag, const QString& strSqlTmp);
