#pragma once
#include "VnSoftAppExport.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QAction;
class QComboBox;
class TADOCachedControl;
class QToolBar;
class TVnDbGrid;
class TVnGridQuery;
class TVnQuery;

// What AddDetailDataFromQr needs of a detail data set edited in memory: the
// table and key field that draw the new row's id, and a way to post one row.
class VNSOFTAPP_EXPORT TDetailDataTarget {
public:
    virtual ~TDetailDataTarget() = default;
    virtual QString MyTbName() const = 0;
    virtual QString MyIdName() const = 0;
    // Appends and posts one row: field name -> value.
    virtual void AppendRecord(const QVariantMap& fields) = 0;
};

// The per-user service every module uses for rights, their registration,
// the operation log, tool bars and reminder entries. Created by the session
// at each login (CurSoft->Operation()); database errors (TDbError) reach the
// caller.
//
// Hints: a tool bar's or action's hint is its dynamic property "hint", else
// its tool tip. An action's category is its dynamic property "category".
class VNSOFTAPP_EXPORT TOperation : public QObject {
    Q_OBJECT
public:
    TOperation(const QString& userId, const QString& userName, const QString& roleId,
               QObject* parent = nullptr);

    QString RoleId() const { return FRoleId; }
    QString UserId() const { return FUserId; }
    QString UserNo() const { return FUserNo; }
    QString UserName() const { return FUserName; }

    // True when the user's role holds the right (names compare without
    // letter case); asks the database every time, nobody is exempt.
    bool CheckHaveRight(const QString& sRight, bool bShowTips);
    // Registers a right (hint + "_" + caption) for each visible button of
    // the tool bar that has none yet, after deleting the rights of modules
    // that are no longer in the catalogue. sFlag empty: the tool bar's hint.
    bool AddRightData(const QString& sFlag, QToolBar* tb);
    // One entry of the operation log; quotes in the remark are kept as "’".
    void AddLog(const QString& sActType, const QString& sRemakr);
    // Rebuilds the tool bar from the actions, in list order: an action gets
    // a button when it is visible and its category is empty or a part of
    // sFlag; a separator action, or one whose hint is "|", a separator.
    void InitActionToToolButton(QToolBar* sToolBar, const QList<QAction*>& sActionList, const QString& sFlag);
    // Copies the current row of qrTmp into a new row of Ac by the field map
    // in section ItemFlag of Config/DetailData_Mui.ini: target field =
    // source field, or "@" + constant.
    void AddDetailDataFromQr(TDetailDataTarget& Ac, const TVnQuery& qrTmp, const QString& fMKeyFile,
                             const QString& sMKeyValue, const QString& ItemFlag);
    // One reminder in App_Tips. sTimeFlag must be a number; sShowTime, when
    // given, a date ("yyyy-MM-dd" with an optional time). Throws TDbError
    // for values that are neither.
    void InsertDataToTips(const QString& sTipsType, const QString& sTipsNr, const QString& sTimeFlag,
                          const QString& sShowTime);

private:
    QString FRoleId;
    QString FUserId;
    QString FUserNo;
    QString FUserName;

public:
    // The grid of a module: hint and right test of the grid, its column
    // layout (DbgridLoadFmt), the footer by [DGFOOTER] <strFalg> of SYS_HQ.ini
    // ("Y" unless set) and, with OutFlag, the first query [OUTLOOKSQL]
    // <strFalg> (closed when empty). Query, when given, becomes the grid's
    // data set. Returns strFalg.
    QString InitFmt(const QString& strFalg, bool OutFlag, TVnGridQuery* Query, TVnDbGrid* Grid);
    // "Sys/" + strFalg + role id + ".vn", else "Sys/" + strFalg + ".vn", else
    // default columns; a damaged file gives default columns silently.
    void DbgridLoadFmt(TVnDbGrid* Grid, const QString& strFalg);
    // The footer sum of the last column showing the field, or "0".
    QString GetDbgSumValue(TVnDbGrid* Grid, const QString& sSumFileName);

    // Selection dialogs. ExectSerGen opens AdoQSer with sSql: exactly one
    // row is the choice at once; otherwise the user picks (true when a row
    // was chosen; the choice is AdoQSer's current record).
    bool ExectSerGen(TVnGridQuery* AdoQSer, const QString& sCaption, const QString& sFName,
                     const QString& sSql);
    bool ExectSerGen_Mui(TADOCachedControl* Ac, const QString& fMKeyFile, const QString& sMKeyValue,
                         const QString& ItemFlag, const QString& strSqlTmp, const QString& sFilter);
    void ExectSerOnly(const QString& sSerType);
    // The picture of one object, and the option list behind a combo box.
    void ObjPicGl(const QString& sMId, const QString& sType, const QString& sName);
    void SetComboboxItems(QComboBox* CurCombobox);
};
