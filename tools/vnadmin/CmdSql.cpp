// vnadmin sql: typed SQL for administrators holding "高级设置".
#include "AdminCommand.h"
#include "VnDbAction.h"

namespace {

// NULL prints as empty; tabs and newlines become spaces so each row stays on one tab-separated
// line.
QString cell(const QVariant& v) {
    QString s = v.isNull() ? QString() : TVnField(v).AsString();
    return s.replace('\t', ' ').replace('\n', ' ');
}

int runSql(AdminContext& ctx) {
    if (ctx.args.size() != 1)
        return ctx.fail(ExitUsage, "用法: vnadmin --user 用户 sql \"语句\"");
    // A statement made only of semicolons and whitespace, such as ";;", is rejected before login.
    if (QString(ctx.args.first()).remove(';').trimmed().isEmpty())
        return ctx.fail(ExitUsage, "SQL 语句是空的，没有执行。");
    const AdminExit login = ctx.login("高级设置");
    if (login != ExitDone)
        return login;
    TVnQuery q;
    int affected = 0;
    try {
        // ExecuteTyped returns the affected-row count, and q becomes active when the statement
        // yields a result set.
        affected = ctx.db()->ExecuteTyped(ctx.args.first(), q);
    } catch (const TDbError& e) {
        return ctx.fail(ExitFailed, "SQL语句错误: " + e.message());
    }
    if (!q.Active()) {
        ctx.out << affected << " 行受影响" << Qt::endl;
        return ExitDone;
    }
    // A result set prints as a tab-separated header line followed by one line per record.
    ctx.out << q.FieldNames().join('\t') << '\n';
    for (int r = 0; r < q.RecordCount(); ++r) {
        QStringList row;
        for (int c = 0; c < q.FieldCount(); ++c)
            row << cell(q.Value(r, c));
        ctx.out << row.join('\t') << '\n';
    }
    // The rows end in '\n' rather than Qt::endl, so the stream is flushed once at the end.
    ctx.out.flush();
    return ExitDone;
}

AdminCommandRegistrar sqlCommand("sql", "--user 用户 sql \"语句\"  执行一条 SQL（需要“高级设置”权限）",
                                 runSql);

} // namespace
