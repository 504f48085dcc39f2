// Start-up benchmark: the program from process start to the login dialog, and
// from Enter at the login to the main window and to the first module page
// painted, against a bare QMainWindow program (bench_startup_bare) started in
// the same run. Every figure is its own process (offscreen), best of the runs.
//   bench_startup [runs]       a fresh SQLite demo home made by vnadmin
//   bench_startup --desk --home DIR   one scripted run (used by the above)
// The scripted run starts the program as VnDesk does (RunVnDesk) and plays
// the user the way tests/desk/vndesk_scripted.cpp does: it types the login
// into the dialog's widgets. It prints steady-clock times in µs.
#include "Upfmanager.h"
#include "VnDeskStart.h"
#include "frm_Login.h"
#include "frm_Main.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// The admin password handed to vnadmin when the demo home is made, and the one typed into the
// login dialog by the scripted run; the two uses must match or the login cannot succeed.
const QString kPassword = QStringLiteral("Bench-Start-1");

long long nowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Writes one "NAME µs" line and flushes it at once, so the line is already in the pipe when the
// parent reads the output; runChild splits each line at its first space into a name and a number.
void stamp(const char* what) {
    std::printf("%s %lld\n", what, nowMicroseconds());
    std::fflush(stdout);
}

// Walks from the widget up through its parents, so a paint of any child widget inside the page
// named "ywPage" counts as the page painted, not only a paint of the page itself.
bool insidePage(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("ywPage"))
            return true;
    return false;
}

// Plays the user of one scripted run, driven by the events themselves so
// that no polling delay lands in the figures.
class Driver : public QObject {
public:
    // The filter goes on the whole application because the login dialog and the main window are
    // created inside RunVnDesk, where no pointer reaches them. The 60 s single-shot ends the
    // process with code 3 when a run hangs, well before the parent's own 120 s limit.
    Driver() {
        qApp->installEventFilter(this);
        QTimer::singleShot(60000, [] {
            stamp("TIMEOUT");
            std::exit(3);
        });
    }

protected:
    // Returns false in every case, so each event still reaches its widget; the driver only watches
    // Show and Paint.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show)
            shown(widget);
        else if (event->type() == QEvent::Paint)
            painted(widget);
        return false;
    }

private:
    // Any message box ends the run with code 4 after printing its text, since the script expects
    // none. Only the first TfrmMain shown is kept, and its PostStartFinished signal is connected
    // once.
    void shown(QWidget* widget) {
        if (auto* box = qobject_cast<QMessageBox*>(widget)) {
            std::printf("MESSAGE %s\n", qPrintable(box->text()));
            std::exit(4);
        }
        if (auto* main = qobject_cast<TfrmMain*>(widget); main && !m_main) {
            m_main = main;
            connect(main, &TfrmMain::PostStartFinished, this, [this] {
                stamp("POST_START_DONE");
                m_postStartDone = true;
                finishWhenDone();
            });
        }
    }

    // The login is stamped at its first paint, not its show, so the figure covers a dialog
    // actually drawn. Typing is deferred through a zero timer so it runs after this paint event
    // returns. The page branch needs m_main, so paints before the main window exists are not taken
    // for the page.
    void painted(QWidget* widget) {
        if (auto* login = qobject_cast<TfrmLogin*>(widget); login && !m_loginSeen) {
            m_loginSeen = true;
            stamp("LOGIN_SHOWN");
            QTimer::singleShot(0, login, [this, login] { typeLogin(login); });
        } else if (widget == m_main && !m_mainSeen) {
            m_mainSeen = true;
            stamp("MAIN_SHOWN");
        } else if (m_main && !m_pageSeen && insidePage(widget)) {
            m_pageSeen = true;
            stamp("PAGE_PAINTED");
            finishWhenDone();
        }
    }

    // Both fields are cleared before typing so a remembered user or leftover text does not join
    // the typed one. LOGIN_ENTER is stamped just before Return is sent; it is the zero point of
    // the main-window and page figures.
    void typeLogin(TfrmLogin* login) {
        login->edUser->lineEdit()->clear();
        QTest::keyClicks(login->edUser->lineEdit(), "admin");
        login->edMm->clear();
        login->edMm->setFocus();
        QTest::keyClicks(login->edMm, kPassword);
        stamp("LOGIN_ENTER");
        QTest::keyClick(login->edMm, Qt::Key_Return);
    }

    // Proceeds only after both the post-start signal and the first page paint, which may come in
    // either order. The close is deferred through a zero timer so it does not run inside the
    // signal or paint handler that called this.
    void finishWhenDone() {
        if (!m_postStartDone || !m_pageSeen)
            return;
        const QStringList pages = [this] {
            QStringList names;
            for (int i = 0; i < m_main->Pager()->count(); ++i)
                names << m_main->Pager()->tabText(i);
            return names;
        }();
        std::printf("PAGES %s\nMODULES %s\n", qPrintable(pages.join('|')),
                    qPrintable(m_main->PluginManager()->LoadedNames().join('|')));
        std::fflush(stdout);
        QTimer::singleShot(0, m_main, [main = m_main] { main->close(); });
    }

    QPointer<TfrmMain> m_main;
    bool m_loginSeen = false;
    bool m_mainSeen = false;
    bool m_pageSeen = false;
    bool m_postStartDone = false;
};

int runScriptedDesk(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("VnDesk");
    // The driver is built before RunVnDesk so its filter is in place before the login dialog is
    // first shown or painted.
    Driver driver;
    return RunVnDesk(app);
}

// One child process; its "NAME µs" lines, with "START" the parent's time
// just before the start.
struct Child {
    bool ok = false;
    QMap<QString, long long> times;
    QStringList lines;
    // Milliseconds between two stamps; a name that never arrived reads as 0. Example: START
    // 1000000 and LOGIN_SHOWN 1450000 give 450.0 ms.
    double ms(const QString& from, const QString& to) const {
        return (times.value(to) - times.value(from)) / 1000.0;
    }
};

// Each child runs on the offscreen platform and without VNDESK_HOME, so only the --home argument
// chooses the home. START is taken just before the start, so process launch counts. A child past
// 120 s is killed and is then not ok. "LOGIN_SHOWN 12345" becomes times["LOGIN_SHOWN"] = 12345,
// while "PAGES a|b" has no number and stays only in lines.
Child runChild(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("VNDESK_HOME");
    p.setProcessEnvironment(env);
    Child child;
    child.times.insert("START", nowMicroseconds());
    p.start(program, args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
    }
    child.lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : child.lines) {
        const QString name = line.section(' ', 0, 0);
        bool number = false;
        const long long at = line.section(' ', 1).toLongLong(&number);
        if (number)
            child.times.insert(name, at);
    }
    child.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!child.ok)
        std::fprintf(stderr, "%s failed:\n%s\n%s\n", qPrintable(program), qPrintable(child.lines.join('\n')),
                     p.readAllStandardError().constData());
    return child;
}

// Returns the rest of the first line that starts with the prefix, or an empty string when none
// does.
QString lineStarting(const Child& child, const QString& prefix) {
    for (const QString& line : child.lines)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}

// Closing the write channel gives vnadmin end of input at once. Either a timeout after 300 s or a
// non-zero exit code counts as failure.
bool makeDemoHome(const QString& folder, const QString& home) {
    QProcess init;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VNDESK_ADMIN_PASSWORD", kPassword);
    init.setProcessEnvironment(env);
    init.start(folder + "/vnadmin", {"--home", home, "init", "--demo"});
    init.closeWriteChannel();
    if (!init.waitForFinished(300000) || init.exitCode() != 0) {
        std::fprintf(stderr, "vnadmin init --demo failed: %s\n", init.readAllStandardError().constData());
        return false;
    }
    return true;
}

struct Best {
    // Each figure starts at 1e18 so the first run's value always replaces it through std::min.
    double bare = 1e18, login = 1e18, main = 1e18, page = 1e18;
};

// The run count comes from argv[1] and is at least 1, so "0" or "abc" (toInt gives 0) means one
// run; with no argument it is 5. Every run starts the bare program and then the desk, and any
// failed child ends the bench with 1. Each best figure is kept on its own, so the table's columns
// may come from different runs: login 450 and bare 150 give b/a = 3.00×. The PAGES and MODULES
// lines are taken from the last run.
int runBench(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const QString folder = QCoreApplication::applicationDirPath();
    QTemporaryDir home;
    if (!home.isValid() || !makeDemoHome(folder, home.path()))
        return 1;
    Best best;
    Child last;
    for (int i = 0; i < runs; ++i) {
        const Child bare = runChild(folder + "/bench_startup_bare", {});
        const Child desk =
            runChild(QCoreApplication::applicationFilePath(), {"--desk", "--home", home.path()});
        if (!bare.ok || !desk.ok)
            return 1;
        best.bare = std::min(best.bare, bare.ms("START", "WINDOW_SHOWN"));
        best.login = std::min(best.login, desk.ms("START", "LOGIN_SHOWN"));
        best.main = std::min(best.main, desk.ms("LOGIN_ENTER", "MAIN_SHOWN"));
        best.page = std::min(best.page, desk.ms("LOGIN_ENTER", "PAGE_PAINTED"));
        std::printf("run %d: bare %.0f ms, login dialog %.0f ms, Enter → main window %.0f ms, "
                    "→ first page painted %.0f ms\n",
                    i + 1, bare.ms("START", "WINDOW_SHOWN"), desk.ms("START", "LOGIN_SHOWN"),
                    desk.ms("LOGIN_ENTER", "MAIN_SHOWN"), desk.ms("LOGIN_ENTER", "PAGE_PAINTED"));
        std::fflush(stdout);
        last = desk;
    }
    std::printf("\nBest of %d (SQLite demo; first page: %s; modules loaded: %s)\n\n", runs,
                qPrintable(lineStarting(last, "PAGES ")), qPrintable(lineStarting(last, "MODULES ")));
    std::printf("| bare window (a) | login dialog (b) | b/a | Enter → main window (c) | Enter → first page "
                "painted |\n|---|---|---|---|---|\n");
    std::printf("| %.0f ms | %.0f ms | %.2f× | %.0f ms | %.0f ms |\n", best.bare, best.login,
                best.login / best.bare, best.main, best.page);
    return 0;
}

} // namespace

// "--desk" as the first argument makes this process the scripted child that the benchmark itself
// starts; anything else runs the benchmark.
int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--desk")
        return runScriptedDesk(argc, argv);
    return runBench(argc, argv);
}
