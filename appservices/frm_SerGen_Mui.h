#pragma once
#include "VnForm.h"
#include "VnSoftAppExport.h"
#include <QList>
#include <QStringList>
#include <QVariantList>

class QComboBox;
class QGroupBox;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class TADOCachedControl;
class TVnDbGrid;
class TVnGridQuery;
class TVnSearchPanel;

// Multi selection: candidates on the left (tree filter, search bar), the
// chosen records on the right; "确定" copies each chosen record into the
// cached lines by the field map of section ItemFlag of
// Config/DetailData_Mui.ini (target=source field or =@constant).
class VNSOFTAPP_EXPORT TfrmSerGen_Mui : public TVnForm {
    Q_OBJECT
public:
    TfrmSerGen_Mui(TADOCachedControl* ac, const QString& mKeyField, const QString& mKeyValue,
                   const QString& itemFlag, const QString& sqlTmp, const QString& filter,
                   QWidget* parent = nullptr);

    void FormShow();
    // Adds the current candidate to the chosen list (once).
    void AddCurrentCandidate();
    void RemoveSelected(int row);
    void TvMainClick();
    // Copies the chosen records into the lines; closes with result true.
    void BitBtn1Click();
    bool Result() const { return FResult; }
    int SelectedCount() const { return int(FChosen.size()); }

    QGroupBox* gbFl;
    QTreeWidget* TvMain;
    TVnSearchPanel* VnSearchPanel1;
    TVnGridQuery* qrMain;
    TVnDbGrid* dbgMain;
    QTableWidget* dbgDetail;
    QPushButton* BitBtn1;

private:
    QString setting(const QString& section) const;
    void showChosen();

    TADOCachedControl* CurAc;
    QString CurMKeyFile;
    QString CurMKeyValue;
    QString CurItemFlag;
    QString CurSql;
    QString CurFilter;
    QString sTreeFlag;
    QStringList FFields;
    QList<QVariantList> FChosen;
    bool FResult = false;
};

VNSOFTAPP_EXPORT bool RunSerGen_Mui(TADOCachedControl* Ac, const QString& fMKeyFile,
                                    const QString& sMKeyValue, const QString& ItemFlag,
                                    const QString& strSqlTmp, const QString& sFilter);
