#include "AdminCommand.h"
#include "DbError.h"
#include "IniInfo.h"
#include "Operation.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include <QList>
#include <termios.h>
#include <unistd.h>

namespace {

QList<AdminCommand>& registry() {
    static QList<AdminCommand> commands;
    return commands;
}

TDBAction* g_db = nullptr;

// One line from the terminal, not echoed; from a pipe the line as it comes.
QString readPassword(QTextStream& err) {
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        err << "口令: " << Qt::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        err << Qt::endl;
    }
    return line;
}

} // namespace

AdminCommandRegistrar::AdminCommandRegistrar(const QString& name, const QString& usage, AdminCommandFn run) {
    registry().append({name, usage, run});
}

const QList<AdminCommand>& AdminCommandRegistrar::all() {
    return registry();
}

int AdminContext::fail(AdminExit code, const QString& message) {
    err << message << Qt::endl;
    return code;
}

bool AdminContext::openDatabase() {
    if (!g_db)
        g_db = new TDBAction;
    CurDBAction = g_db;
    if (g_db->IsOpen() || g_db->TestConnect())
        return true;
    err << "连接错误！无法打开 " << IniInfo::ConfigIni() << " 中设置的数据库。" << Qt::endl;
    return false;
}

TDBAction* AdminContext::db() const {
    return g_db;
}

AdminExit AdminContext::login(const QString& right) {
    if (!openDatabase())
        return ExitFailed;
    try {
        if (!CurSoft)
            CurSoft = new TMySoft;
        const QString password = qEnvironmentVariableIsSet("VNDESK_PASSWORD")
                                     ? qEnvironmentVariable("VNDESK_PASSWORD")
                                     : readPassword(err);
        // CheckLogin and CheckHaveRight print their own messages.
        if (!CurSoft->CheckLogin(user, password))
            return ExitRefused;
        if (!right.isEmpty() && !CurSoft->Operation()->CheckHaveRight(right, true))
            return ExitRefused;
    } catch (const TDbError& e) {
        fail(ExitFailed, e.message());
        return ExitFailed;
    }
    return ExitDone;
}
