/*
 * Provides a per-user service over the database: right checks and right registration, log and
 * reminder rows, tool bar building, and the setup of a module's grid. A right check follows user
 * to role to role-right to right rows. The right name is compared case-insensitively through the
 * database dialect. Grid setup hands the grid a right callback bound to this object, so grid menus
 * test the same rights as the module's actions. The selection and picture methods pass straight on
 * to other dialog functions.
 */
#include "Operation.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "SqlValue.h"
#include "VnDbAction.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "frm_ObjPic.h"
#include "frm_SerGen.h"
#include "frm_SerGen_Mui.h"
#include "frm_SerOnly.h"
#include "frm_SetComboxItems.h"
#include <QAction>
#include <QPointer>
#include <QToolBar>

namespace {

// A non-empty "hint" property wins over the tool tip. Objects that are neither actions nor widgets
// give an empty hint.
QString hintOf(const QObject* o) {
    const QString hint = o->property("hint").toString();
    if (!hint.isEmpty())
        return hint;
    if (const auto* action = qobject_cast<const QAction*>(o))
        return action->toolTip();
    if (o->isWidgetType())
        return static_cast<const QWidget*>(o)->toolTip();
    return {};
}

QString table(const QString& name) {
    return TDBAction::Prefix() + name;
}

QString rightFlagIs(const QString& column) {
    // Produces a case-insensitive equality of the column against a "?" placeholder. The caller
    // must bind the compared name at that position, after any earlier placeholders.
    return CurDBAction->Dialect().equalsIgnoreCase(column, "?");
}

// "yyyy-MM-dd", with an optional time of day.
QDateTime dateTimeFromText(const QString& text) {
    const QString t = text.trimmed();
    // Formats are tried in order, padded first, then unpadded, with seconds optional. When none
    // matches, a bare date becomes midnight and anything else an invalid value.
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-M-d H:m:s", "yyyy-M-d H:m"}) {
        const QDateTime value = QDateTime::fromString(t, QLatin1String(format));
        if (value.isValid())
            return value;
    }
    const QDate date = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

} // namespace

TOperation::TOperation(const QString& userId, const QString& userName, const QString& roleId, QObject* parent)
    : QObject(parent), FRoleId(roleId), FUserId(userId), FUserName(userName) {}

bool TOperation::CheckHaveRight(const QString& sRight, bool bShowTips) {
    bool numeric = false;
    // A user id that is not a number skips the query, so the check fails as if no right were held.
    const qint64 userId = FUserId.toLongLong(&numeric);
    TVnQuery rows;
    if (numeric)
        CurDBAction->Query(
            "select a.User_Id from " + table("APP_User") + " a," + table("APP_Role_Right") + " b," +
                table("APP_SysRight") +
                " c where a.User_Id=? and a.RoleId_User=b.ROLEID and b.RIGHTID=c.Right_Id and " +
                rightFlagIs("c.Right_Flag"),
            {userId, sRight}, rows);
    if (!rows.IsEmpty())
        return true;
    if (bShowTips)
        Msg::warn(QStringLiteral("对不起，您没有该操作权限！"), QStringLiteral("提示"));
    return false;
}

bool TOperation::AddRightData(const QString& sFlag, QToolBar* tb) {
    if (!tb)
        return true;
    const QString hint = hintOf(tb);
    // RightType stores sFlag when it is given, but the right name is always built from the tool
    // bar's hint.
    const QString module = sFlag.isEmpty() ? hint : sFlag;
    TDbTransaction tx(CurDBAction);
    // Rights of modules no longer in the catalogue go, also those without a module.
    CurDBAction->Exec("delete from " + table("APP_SysRight") +
                      " where RightType is null or RightType not in " + "(select ItemName from " +
                      table("APP_SysParameter") + " where ItemName is not null)");
    // Example: hint "Goods" and button "Add" give right "Goods_Add". The lookup by name means a
    // second call adds no duplicate. The purge, the lookups and the inserts share one transaction.
    for (QAction* button : tb->actions()) {
        if (button->isSeparator() || !button->isVisible())
            continue;
        const QString right = hint + "_" + button->text();
        TVnQuery existing;
        CurDBAction->Query("select Right_Id from " + table("APP_SysRight") + " where " +
                               rightFlagIs("Right_Flag"),
                           {right}, existing);
        if (!existing.IsEmpty())
            continue;
        const qint64 id = CurDBAction->GetTbId(table("APP_SysRight"), "Right_Id").toLongLong();
        CurDBAction->Exec(
            "insert into " + table("APP_SysRight") +
                "(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(?,'VnSoft',?,?,?)",
            {id, module, right, right});
    }
    tx.commit();
    return true;
}

void TOperation::AddLog(const QString& sActType, const QString& sRemakr) {
    QString remark = sRemakr;
    remark.replace(QChar(u'\''), QChar(0x2019));
    TDbTransaction tx(CurDBAction);
    const qint64 id = CurDBAction->GetTbId(table("APP_SysLog"), "Log_Id").toLongLong();
    const QString now = CurDBAction->FormatDateTime(CurDBAction->GetServerTime());
    CurDBAction->Exec("insert into " + table("APP_SysLog") +
                          "(Log_Id,LogUser,LogTime,LogType,LogRemark)values(?,?," + now + ",?,?)",
                      {id, FUserName, sActType, remark});
    tx.commit();
}

// An action belongs to every module when its category is empty, to modules
// whose name contains it (商品 -> 商品资料, 商品类型), and to each module
// named in a list of captions separated by "," (审核 in five document
// modules, which no single substring can express).
namespace {
bool categoryShowsIn(const QString& category, const QString& module) {
    // Example: category "A,B" and module "B". "B" does not contain "A,B", so the split list
    // decides and gives true. An empty module matches only an empty category.
    if (category.isEmpty() || module.contains(category))
        return true;
    return category.split(u',', Qt::SkipEmptyParts).contains(module);
}
} // namespace

void TOperation::InitActionToToolButton(QToolBar* sToolBar, const QList<QAction*>& sActionList,
                                        const QString& sFlag) {
    if (!sToolBar)
        return;
    // The bar is cleared first, so it holds only what this pass adds. Visibility and category are
    // tested before the separator test, so separators are filtered the same way.
    sToolBar->clear();
    for (QAction* action : sActionList) {
        if (!action->isVisible() || !categoryShowsIn(action->property("category").toString(), sFlag))
            continue;
        if (action->isSeparator() || hintOf(action) == QLatin1String("|")) {
            sToolBar->addSeparator();
            continue;
        }
        sToolBar->addAction(action);
        // The widget can be null, so the cursor is set only when a button exists for the action.
        if (QWidget* button = sToolBar->widgetForAction(action))
            button->setCursor(Qt::PointingHandCursor);
    }
}

void TOperation::AddDetailDataFromQr(TDetailDataTarget& Ac, const TVnQuery& qrTmp, const QString& fMKeyFile,
                                     const QString& sMKeyValue, const QString& ItemFlag) {
    const auto fieldMap = IniInfo::ReadSectionValues(IniInfo::ConfigPath() + "DetailData_Mui.ini", ItemFlag);
    QVariantMap record;
    // The id goes in first and the master key next. A mapped target with either field name
    // replaces them, because later inserts overwrite keys. Source "@x" stores the constant "x";
    // any other source is read as text from qrTmp's current row.
    record.insert(Ac.MyIdName(), CurDBAction->GetTbId(Ac.MyTbName(), Ac.MyIdName()).toLongLong());
    if (!fMKeyFile.isEmpty())
        record.insert(fMKeyFile, sMKeyValue);
    for (const auto& [target, source] : fieldMap)
        record.insert(target, source.startsWith(u'@') ? source.mid(1) : qrTmp.FieldByName(source).AsString());
    Ac.AppendRecord(record);
}

void TOperation::InsertDataToTips(const QString& sTipsType, const QString& sTipsNr, const QString& sTimeFlag,
                                  const QString& sShowTime) {
    // Both inputs are checked before the transaction opens, so a bad value throws without drawing
    // an id or writing anything.
    const QString timeFlag = SqlValue::NumberFromText(sTimeFlag.trimmed());
    if (timeFlag.isEmpty())
        throw TDbError(QStringLiteral("提醒的时间标志不是数字：") + sTimeFlag);
    QDateTime showTime;
    if (!sShowTime.isEmpty()) {
        showTime = dateTimeFromText(sShowTime);
        if (!showTime.isValid())
            throw TDbError(QStringLiteral("提醒时间不是日期：") + sShowTime);
    }
    TDbTransaction tx(CurDBAction);
    // App_Tips is named without the table prefix.
    const qint64 id = CurDBAction->GetTbId("App_Tips", "TipsId").toLongLong();
    const QVariantList values{id, sTipsType, sTipsNr, timeFlag.toDouble()};
    // The ShowTime column is left out when no time was given; ViewFlag always starts at 0.
    if (showTime.isValid())
        CurDBAction->Exec(
            "insert into App_Tips(TipsId,ViewFlag,TipsType,TipsNr,TimeFlag,ShowTime)values(?,0,?,?,?," +
                CurDBAction->FormatDateTime(showTime) + ")",
            values);
    else
        CurDBAction->Exec("insert into App_Tips(TipsId,ViewFlag,TipsType,TipsNr,TimeFlag)values(?,0,?,?,?)",
                          values);
    tx.commit();
}

void TOperation::DbgridLoadFmt(TVnDbGrid* Grid, const QString& strFalg) {
    if (!Grid)
        return;
    // The grid's menu asks for rights (module + "_导出"/"_打印", the layout
    // right) the same way the module's actions do.
    const QPointer<TOperation> self(this);
    // The grid keeps this callback. Through the QPointer, once this object is destroyed the check
    // answers false instead of calling it.
    Grid->SetRightCheck([self](const QString& right) { return self && self->CheckHaveRight(right, true); });
    Grid->LoadLayout(strFalg, FRoleId);
}

QString TOperation::InitFmt(const QString& strFalg, bool OutFlag, TVnGridQuery* Query, TVnDbGrid* Grid) {
    if (!Grid)
        return strFalg;
    // Order: swap the data set, close it when OutFlag, apply layout and footer, then reopen it.
    // The first query therefore opens only after layout and footer are set.
    if (Query && Query != Grid->Query())
        Grid->SetQuery(Query);
    if (OutFlag)
        Grid->Query()->Close();
    DbgridLoadFmt(Grid, strFalg);
    Grid->ApplyFooterSetting(strFalg);
    if (OutFlag)
        Grid->OpenFirstQuery(strFalg);
    return strFalg;
}

QString TOperation::GetDbgSumValue(TVnDbGrid* Grid, const QString& sSumFileName) {
    return Grid ? Grid->FooterSumText(sSumFileName) : QStringLiteral("0");
}

bool TOperation::ExectSerGen(TVnGridQuery* AdoQSer, const QString& sCaption, const QString& sFName,
                             const QString& sSql) {
    // A failed open returns false without a dialog. Exactly one row selects record 0 and skips the
    // dialog.
    if (!AdoQSer || !AdoQSer->Open(sSql))
        return false;
    if (AdoQSer->RecordCount() == 1) {
        AdoQSer->SetRecNo(0);
        return true;
    }
    return RunSerGen(AdoQSer, sCaption, sFName, sSql);
}

bool TOperation::ExectSerGen_Mui(TADOCachedControl* Ac, const QString& fMKeyFile, const QString& sMKeyValue,
                                 const QString& ItemFlag, const QString& strSqlTmp, const QString& sFilter) {
    return RunSerGen_Mui(Ac, fMKeyFile, sMKeyValue, ItemFlag, strSqlTmp, sFilter);
}

void TOperation::ExectSerOnly(const QString& sSerType) {
    RunSerOnly(sSerType);
}

void TOperation::ObjPicGl(const QString& sMId, const QString& sType, const QString& sName) {
    ShowObjPicForm(sMId, sType, sName);
}

void TOperation::SetComboboxItems(QComboBox* CurCombobox) {
    RunSetComboboxItems(CurCombobox);
}
