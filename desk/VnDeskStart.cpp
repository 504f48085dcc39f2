#include "VnDeskStart.h"
#include "DbConnectionInfo.h"
#include "DeskSession.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include "VnForm.h"
#include "VnSoft.h"
#include "WidgetMessageService.h"
#include "frm_ConnetDbUdl.h"
#include "frm_Login.h"
#include "frm_Main.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QScreen>
#include <QTextStream>
#include <QTranslator>
#include <exception>
#include <memory>

Q_LOGGING_CATEGORY(lcDesk, "vndesk.start")

namespace {

// --home DIR (or --home=DIR); false with a message on a usage error.
bool ApplyArguments(const QStringList& args) {
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == "--home") {
            if (i + 1 >= args.size()) {
                QTextStream(stderr) << "用法: VnDesk [--home 目录]" << Qt::endl;
                return false;
            }
            IniInfo::SetHome(args[++i]);
        } else if (arg.startsWith("--home=")) {
            IniInfo::SetHome(arg.mid(7));
        }
    }
    return true;
}

// What the user reads when there is no connection: the reason when the
// setting itself is missing or cannot be opened, with how to set it again;
// otherwise what the connection attempt found.
QString ConnectionFailureText(const QString& connectError) {
    DbConnectionInfo info;
    QString problem;
    DbConnectionInfo::loadFromConfig(&info, &problem);
    if (!problem.isEmpty() || connectError.isEmpty())
        return QStringLiteral("连接错误！") + problem;
    return QStringLiteral("连接错误！\n\n") + connectError;
}

// False with the reason in *error where one is known.
bool ConnectDatabase(QString* error) {
    try {
        return CurDBAction->TestConnect(error);
    } catch (const std::exception& e) {
        qCWarning(lcDesk) << "连接失败:" << e.what();
        return false;
    }
}

// The session may be created only after the connection works; a failure to
// read the system name ends the program like a connection failure.
bool CreateSession(QObject* owner) {
    try {
        CurSoft = new TMySoft(owner);
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcDesk) << "读取系统信息失败:" << e.what();
        return false;
    }
}

} // namespace

bool InstallQtChineseTranslations(QCoreApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        qCWarning(lcDesk) << "Qt 中文翻译未安装:" << folder;
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

int RunVnDesk(QApplication& app) {
    if (!ApplyArguments(app.arguments()))
        return 2;
    InstallQtChineseTranslations(app);
    QApplication::setFont(TVnForm::FormFont());
    WidgetMessageService messages;
    MessageService::install(&messages);
    struct Uninstall {
        ~Uninstall() { MessageService::install(nullptr); }
    } uninstall;

    auto db = std::make_unique<TDBAction>();
    CurDBAction = db.get();
    struct ReleaseGlobals {
        ~ReleaseGlobals() {
            DeskSession::SetApprover(QString());
            delete CurSoft;
            CurSoft = nullptr;
            CurDBAction = nullptr;
        }
    } release;

    QString connectError;
    // Without a working connection the user may set one up here and try again.
    while (!ConnectDatabase(&connectError)) {
        Msg::warn(ConnectionFailureText(connectError));
        if (!Msg::ask(QStringLiteral("是否现在设置数据库连接？")) || !ShowConnetUdl(nullptr))
            return 1;
        connectError.clear();
    }
    if (!CreateSession(nullptr)) {
        Msg::warn(ConnectionFailureText(connectError));
        return 1;
    }
    std::unique_ptr<TfrmMain> window;
    try {
        if (!TfrmLogin::Execute(nullptr))
            return 0;
        DeskSession::SetApprover(DeskSession::UserName());
        window = std::make_unique<TfrmMain>(DeskSession::SkinId());
    } catch (const TDbError& e) {
        // A database error during the login's downloads or while the main
        // window loads: shown, and the program ends without a half-built window.
        ShowDbError(e);
        return 1;
    } catch (const std::exception& e) {
        Msg::error(QString::fromUtf8(e.what()));
        return 1;
    }
    MessageService::setParentWindow(window.get());
    // Without a window manager "maximised" means nothing: fill the screen first.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    const int code = app.exec();
    MessageService::setParentWindow(nullptr);
    return code;
}
