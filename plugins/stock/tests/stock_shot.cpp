// Picture of the stock module for the documentation: the per-batch list of
// the demo data with its type tree, saved as a PNG.
//   stock_shot FILE.png [库存管理|库存管理(分批)]
#include "KcModuleFrame.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString caption = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("库存管理(分批)");
    RecordingMessageService messages;
    TestHome home;
    home.copyDist();
    TestDatabase t(SqlDialect::SQLite);
    t.install(true);
    t.db().Exec("update APP_User set UserPassword=? where User_Id=-1", {PasswordHash::hash("pw")});
    TMySoft soft;
    CurSoft = &soft;
    if (!soft.CheckLogin("admin", "pw"))
        return 1;
    TModulePlugin module("Invx_KcGLYWPlugin", caption, FrameClass<Invx_KcGL::THqModuleFrame>());
    QWidget window;
    window.setWindowTitle(caption);
    window.resize(1100, 560);
    auto* frame = qobject_cast<Invx_KcGL::THqModuleFrame*>(module.ShowInParent(&window));
    module.ExecuteCommand(caption);
    frame->resize(window.size());
    window.show();
    QTimer::singleShot(800, [&] {
        window.grab().save(QString::fromLocal8Bit(argv[1]));
        app.quit();
    });
    const int rc = app.exec();
    CurSoft = nullptr;
    for (const auto& m : messages.messages)
        std::printf("message: %s\n", qPrintable(m.text));
    return rc;
}
