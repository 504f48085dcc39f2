/*
 * Builds and runs the operation-log search and fills the filter pickers. SearchStatement turns a
 * Filter into SQL with bound parameters. Search runs that SQL after the System right check; on a
 * database error it clears the output and shows the message. Operators and Types read the choices
 * for the pickers.
 */
#include "SoftLogService.h"
#include "AdminChange.h"
#include "DbError.h"
#include "MessageService.h"
#include "SqlValue.h"
#include "VnDbAction.h"
#include "VnQuery.h"

namespace SoftLog {

namespace {

// Empty values are dropped so that no picker offers a blank choice; duplicates are left to the
// SQL.
QStringList distinctValues(const QString& sql) {
    TVnQuery q;
    CurDBAction->Query(sql, {}, q);
    QStringList values;
    for (q.First(); !q.Eof(); q.Next())
        if (const QString v = q.Field(0).AsString(); !v.isEmpty())
            values << v;
    return values;
}

} // namespace

Statement SearchStatement(const Filter& filter) {
    TDBAction* db = CurDBAction;
    Statement s;
    // A leading always-true condition lets every filter append itself with " and".
    QString where = QStringLiteral(" 1=1");
    if (!filter.user.trimmed().isEmpty()) {
        where += QStringLiteral(" and LogUser=?");
        s.params << filter.user.trimmed();
    }
    if (!filter.type.trimmed().isEmpty()) {
        where += QStringLiteral(" and LogType=?");
        s.params << filter.type.trimmed();
    }
    if (!filter.remark.trimmed().isEmpty()) {
        where += " and " + db->Dialect().likeIgnoreCase(QStringLiteral("LogRemark"), QStringLiteral("?"));
        // The trimmed remark is escaped for LIKE and wrapped in %, so it matches anywhere in
        // LogRemark.
        s.params << '%' + SqlValue::LikeEscaped(filter.remark.trimmed()) + '%';
    }
    // Dates come from the pickers, never typed text; the end day counts whole.
    if (filter.from.isValid())
        where += " and LogTime>=" + db->FormatDate(filter.from);
    if (filter.to.isValid())
        where += " and LogTime<" + db->FormatDate(filter.to.addDays(1));
    s.sql = "select Log_Id,LogUser,LogTime,LogType,LogRemark from " + TDBAction::Prefix() +
            "APP_SysLog where" + where + " order by Log_Id desc";
    return s;
}

bool Search(const Filter& filter, TVnQuery& out) {
    if (!HasAdminRight(AdminRight::System))
        return false;
    try {
        const Statement s = SearchStatement(filter);
        CurDBAction->Query(s.sql, s.params, out);
        return true;
    } catch (const TDbError& e) {
        // The output is cleared so no rows from an earlier search stay on show after a failure.
        out.Clear();
        Msg::warn(QStringLiteral("对不起，日志读取失败！\n") + e.message());
    }
    return false;
}

QStringList Operators() {
    return distinctValues("select TureName from " + TDBAction::Prefix() +
                          "APP_User order by UserOrder, User_Id");
}

QStringList Types() {
    return distinctValues("select LogType from " + TDBAction::Prefix() +
                          "APP_SysLog group by LogType order by LogType");
}

} // namespace SoftLog
