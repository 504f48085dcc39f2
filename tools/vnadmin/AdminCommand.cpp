/*
 * Keeps the list of vnadmin commands and gives each command a context to work in. The static
 * AdminCommandRegistrar in each command file appends to one shared list. all() returns that list,
 * and NeedsGui searches it for the first plain argument. A running command uses AdminContext:
 * openDatabase opens one process-wide TDBAction from the configuration, login checks a user and a
 * right against it, and the password helpers read secrets from environment variables or from the
 * terminal without echo.
 */
#include "AdminCommand.h"
#include "DbConnectionInfo.h"
#include "DbError.h"
#include "IniInfo.h"
#include "Operation.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include <QList>
#include <termios.h>
#include <unistd.h>

namespace {

// The list is a function-local static, so registrars in other files can append to it during static
// initialisation whatever order those files start in.
QList<AdminCommand>& registry() {
    static QList<AdminCommand> commands;
    return commands;
}

// Created by the first openDatabase and kept for the rest of the process, so every context shares
// one connection.
TDBAction* g_db = nullptr;

// One line from the terminal, not echoed; from a pipe the line as it comes.
QString readPassword(QTextStream& err, const QString& prompt) {
    // Echo is turned off only for a terminal, and only there is the prompt written; a piped line
    // is read as it comes.
    const bool terminal = AdminContext::interactive();
    termios saved{};
    if (terminal) {
        err << prompt << Qt::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (terminal) {
        // The saved settings are put back after reading, and a newline is written because the
        // user's Enter was not echoed.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        err << Qt::endl;
    }
    return line;
}

} // namespace

AdminCommandRegistrar::AdminCommandRegistrar(const QString& name, const QString& usage, AdminCommandFn run) {
    registry().append({name, usage, run});
}

AdminCommandRegistrar::AdminCommandRegistrar(const QString& name, const QString& usage, AdminCommandFn run,
                                             bool needsGui) {
    registry().append({name, usage, run, needsGui});
}

bool AdminCommandRegistrar::NeedsGui(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // These two options take a value, so their value is skipped as well; any other "--" option
        // is taken to stand alone.
        if (arg == "--home" || arg == "--user") {
            ++i;
            continue;
        }
        if (arg.startsWith("--"))
            continue;
        // The first plain argument decides: a registered name gives its needsGui flag, and an
        // unknown name gives false.
        for (const AdminCommand& c : registry())
            if (c.name == arg)
                return c.needsGui;
        return false;
    }
    return false;
}

const QList<AdminCommand>& AdminCommandRegistrar::all() {
    return registry();
}

int AdminContext::fail(AdminExit code, const QString& message) {
    err << message << Qt::endl;
    return code;
}

bool AdminContext::interactive() {
    return isatty(STDIN_FILENO);
}

QString AdminContext::askPassword(const QString& prompt) {
    return readPassword(err, prompt);
}

QString AdminContext::secret(const char* variable, const QString& prompt) {
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable);
    return interactive() ? askPassword(prompt) : QString();
}

bool AdminContext::takeConnectionOptions(QStringList& args, DbConnectionInfo* info, QString* error) {
    QString engine = "sqlite";
    QString database;
    // Each matched option is removed from args together with its value, and i stays in place; a
    // later repeat overrides an earlier one, and all other arguments are left for the command.
    for (int i = 0; i < args.size();) {
        const QString a = args.at(i);
        if (a != "--engine" && a != "--database") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            *error = "选项 " + a + " 缺少参数";
            return false;
        }
        (a == "--engine" ? engine : database) = args.at(i + 1);
        args.remove(i, 2);
    }
    engine = engine.toLower();
    if (engine == "sqlite") {
        // Without --database SQLite uses "vndesk.db"; a value that parses to another engine is
        // refused.
        if (!DbConnectionInfo::fromUrl(database.isEmpty() ? "vndesk.db" : database, info) ||
            info->engine != SqlDialect::SQLite) {
            *error = "SQLite 数据库须是一个文件名";
            return false;
        }
        return true;
    }
    if (engine != "postgresql") {
        *error = "数据库类型只能是 sqlite 或 postgresql";
        return false;
    }
    if (!DbConnectionInfo::fromUrl(database, info) || info->engine != SqlDialect::PostgreSQL) {
        *error = "PostgreSQL 数据库须写成 postgresql://用户@主机:端口/数据库（口令取自环境变量 "
                 "VNDESK_PG_PASSWORD，或在终端询问）";
        return false;
    }
    // Only a URL without a password asks for one; with no VNDESK_PG_PASSWORD and no terminal the
    // password stays empty.
    if (info->password.isEmpty())
        info->password = secret("VNDESK_PG_PASSWORD", "PostgreSQL 用户 " + info->user + " 的口令: ");
    return true;
}

bool AdminContext::openDatabase() {
    if (!g_db)
        g_db = new TDBAction;
    // CurDBAction points at the shared connection, so code that queries through it, such as the
    // doc command's lookups, uses the same one.
    CurDBAction = g_db;
    if (g_db->IsOpen() || g_db->TestConnect())
        return true;
    DbConnectionInfo info;
    QString problem;
    // When the configuration loads, the failure lies in opening that database, so the message
    // names the file; otherwise problem keeps loadFromConfig's own reason.
    if (DbConnectionInfo::loadFromConfig(&info, &problem))
        problem = "无法打开 " + IniInfo::ConfigIni() + " 中设置的数据库。";
    err << "连接错误！" << problem << Qt::endl;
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
                                     : askPassword("口令: ");
        // CheckLogin and CheckHaveRight print their own messages.
        if (!CurSoft->CheckLogin(user, password))
            return ExitRefused;
        // An empty right skips the check, so any user who logs in passes.
        if (!right.isEmpty() && !CurSoft->Operation()->CheckHaveRight(right, true))
            return ExitRefused;
    } catch (const TDbError& e) {
        fail(ExitFailed, e.message());
        return ExitFailed;
    }
    return ExitDone;
}

bool AdminContext::newPassword(QString* password, QString* error) {
    // The environment variable is taken once, with no confirmation; only the terminal asks twice.
    if (qEnvironmentVariableIsSet("VNDESK_NEW_PASSWORD")) {
        *password = qEnvironmentVariable("VNDESK_NEW_PASSWORD");
    } else if (interactive()) {
        *password = askPassword("新口令: ");
        if (askPassword("再输入一次: ") != *password) {
            *error = "两次输入的新口令不同，口令未修改。";
            return false;
        }
    } else {
        *error = "没有新口令：请设置环境变量 VNDESK_NEW_PASSWORD，或在终端运行。";
        return false;
    }
    // Whatever its source, the password is refused when TMySoft::PasswordText gives an empty
    // result for it.
    if (TMySoft::PasswordText(*password).isEmpty()) {
        *error = "新口令不能空，口令未修改。";
        return false;
    }
    return true;
}
