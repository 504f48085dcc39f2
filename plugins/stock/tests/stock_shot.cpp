// Picture of the stock module for the documentation: the per-batch list of
// the demo data with its type tree, saved as a PNG.
//   stock_shot FILE.png [库存管理|库存管理(分批)]
#include "DocumentApproval.h"
#include "InvxYwApp.h"
#include "KcModuleFrame.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The demo documents' approvals, as vnadmin init applies them.
void applyDemoSteps() {
    // Reads schema/demo.sql under VNDESK_SOURCE_DIR. If the file cannot be opened, no steps are
    // applied and the picture shows the data unapproved.
    QFile demo(qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/schema/demo.sql");
    if (!demo.open(QIODevice::ReadOnly))
        return;
    // Captures the step kind, a word and a number, e.g. "-- approve: purchase 10"; lines are
    // trimmed before matching.
    const QRegularExpression step(QStringLiteral("^-- (approve|allocate): (\\w+) (\\d+)"));
    CurInvxYwApp->SetCurUserName(QStringLiteral("系统管理员"));
    for (const QString& line : QString::fromUtf8(demo.readAll()).split(u'\n')) {
        const QRegularExpressionMatch m = step.match(line.trimmed());
        if (m.hasMatch())
            ApplyDemoStep(m.captured(1), m.captured(2), m.captured(3).toLongLong());
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Without an output file the program exits with 2 before touching any data.
    if (argc < 2)
        return 2;
    // The optional second argument picks the module caption; without it the per-batch list is
    // shown.
    const QString caption = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("库存管理(分批)");
    RecordingMessageService messages;
    TestHome home;
    home.copyDist();
    TestDatabase t(SqlDialect::SQLite);
    t.install(true);
    applyDemoSteps();
    // Gives user -1 the password "pw" used by the admin login below.
    t.db().Exec("update APP_User set UserPassword=? where User_Id=-1", {PasswordHash::hash("pw")});
    TMySoft soft;
    CurSoft = &soft;
    // A failed login exits with 1 and saves no picture.
    if (!soft.CheckLogin("admin", "pw"))
        return 1;
    TModulePlugin module("Invx_KcGLYWPlugin", caption, FrameClass<Invx_KcGL::THqModuleFrame>());
    QWidget window;
    window.setWindowTitle(caption);
    window.resize(1100, 560);
    auto* frame = qobject_cast<Invx_KcGL::THqModuleFrame*>(module.ShowInParent(&window));
    // Running the caption's command fills the frame's list for that caption.
    module.ExecuteCommand(caption);
    // The frame is not in a layout of the window, so it is sized to the window by hand.
    frame->resize(window.size());
    window.show();
    // The 800 ms delay lets the window paint before it is grabbed; quitting then ends exec().
    QTimer::singleShot(800, [&] {
        window.grab().save(QString::fromLocal8Bit(argv[1]));
        app.quit();
    });
    const int rc = app.exec();
    // CurSoft is cleared before soft is destroyed at the end of main.
    CurSoft = nullptr;
    // Messages recorded during the run are printed, so warnings raised in the window still show
    // up.
    for (const auto& m : messages.messages)
        std::printf("message: %s\n", qPrintable(m.text));
    return rc;
}
