/*
 * Runs the built vnadmin binary against a test home with a controlled environment and collects its
 * exit code and output.
 */
#include "VnadminRun.h"
#include "TestHome.h"
#include <QProcess>
#include <QProcessEnvironment>

VnadminRun RunVnadmin(const TestHome& home, const QStringList& args, const QString& password,
                      const VnadminVariables& variables) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing every password variable keeps values from the developer's shell out of the run, so
    // a test sees only what it passes.
    for (const char* name :
         {"VNDESK_PASSWORD", "VNDESK_ADMIN_PASSWORD", "VNDESK_PG_PASSWORD", "VNDESK_NEW_PASSWORD"})
        env.remove(name);
    // A null password sets nothing. An empty but non-null string still sets VNDESK_PASSWORD to an
    // empty value.
    if (!password.isNull())
        env.insert("VNDESK_PASSWORD", password);
    for (const auto& [name, value] : variables)
        env.insert(name, value);
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("VNDESK_BUILD_HOME") + "/vnadmin",
            QStringList{"--home", home.path()} + args);
    // Closing stdin means a vnadmin that tries to prompt reads end-of-file instead of hanging.
    p.closeWriteChannel();
    // The limit is 300000 ms, five minutes. After that the process is killed and reaped, and the
    // default-constructed result has code -1.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
