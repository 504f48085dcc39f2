#pragma once
#include <QString>
#include <QStringList>
#include <QTextStream>

class TDBAction;
struct DbConnectionInfo;

// Exit codes of every command.
enum AdminExit { ExitDone = 0, ExitRefused = 1, ExitUsage = 2, ExitFailed = 3 };

// What a command gets: its own arguments, the --user given, and the
// database once opened.
class AdminContext {
public:
    QStringList args;
    QString user;
    QTextStream out{stdout};
    QTextStream err{stderr};

    // Opens the installation's database (Config.ini); prints the error.
    bool openDatabase();
    TDBAction* db() const;
    // Logs --user in (password from VNDESK_PASSWORD, else asked on the
    // terminal) and checks that the user holds `right` (empty: any user).
    // Prints the message and returns the exit code to use when refused.
    AdminExit login(const QString& right);
    int fail(AdminExit code, const QString& message);

    // Whether a person can be asked: standard input is a terminal.
    static bool interactive();
    // One line typed on the terminal without echo (from a pipe: the line as
    // it comes), after `prompt` on stderr.
    QString askPassword(const QString& prompt);
    // A password kept off the command line: the environment variable, else
    // asked on the terminal; empty when there is neither.
    QString secret(const char* variable, const QString& prompt);
    // A new password: VNDESK_NEW_PASSWORD, else typed twice on the terminal.
    // False with *error when there is none or the two differ.
    bool newPassword(QString* password, QString* error);
    // Takes "--engine sqlite|postgresql" and "--database 文件或URL" out of
    // args (SQLite "vndesk.db" in the home when absent). A PostgreSQL URL
    // without a password takes it from VNDESK_PG_PASSWORD, else from the
    // terminal. False with *error on a usage error.
    bool takeConnectionOptions(QStringList& args, DbConnectionInfo* info, QString* error);
};

using AdminCommandFn = int (*)(AdminContext&);

struct AdminCommand {
    QString name;
    QString usage; // shown by --help
    AdminCommandFn run;
    // Draws text or charts (reports): runs under a GUI application.
    bool needsGui = false;
};

// Registers a command at start-up; a command file holds one static
// instance per command.
class AdminCommandRegistrar {
public:
    AdminCommandRegistrar(const QString& name, const QString& usage, AdminCommandFn run);
    AdminCommandRegistrar(const QString& name, const QString& usage, AdminCommandFn run, bool needsGui);
    static const QList<AdminCommand>& all();
    // Whether the command named first on the command line needs a GUI application.
    static bool NeedsGui(int argc, char** argv);
};
