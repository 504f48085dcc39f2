// vnadmin: administration of a VnDesk installation from the shell.
#include "AdminCommand.h"
#include "IniInfo.h"
#include "MessageService.h"
#include <QApplication>
#include <QCoreApplication>
#include <memory>

namespace {

void printHelp(QTextStream& out) {
    out << "用法: vnadmin [--home 目录] [--user 用户] 命令 [参数...]\n\n命令:\n";
    for (const AdminCommand& c : AdminCommandRegistrar::all())
        out << "  " << c.usage << "\n";
    out << "\n退出码: 0 完成, 1 被系统规则拒绝, 2 用法错误, 3 数据库或文件错误\n"
           "口令不必写在命令行上（命令行会出现在 ps 和 shell 历史中）：\n"
           "  --user 的口令        环境变量 VNDESK_PASSWORD，否则在终端询问\n"
           "  init 的管理员口令    环境变量 VNDESK_ADMIN_PASSWORD，否则在终端询问；都没有则是内置默认口令\n"
           "  PostgreSQL 的口令    环境变量 VNDESK_PG_PASSWORD（URL 中没有口令时），否则在终端询问\n"
           "  passwd 的新口令      环境变量 VNDESK_NEW_PASSWORD，否则在终端询问\n";
}

// Messages of the services go to stderr: there is no window here.
class ConsoleMessageService : public MessageService {
public:
    void show(const QString& text, const QString& caption, MsgIcon) override {
        QTextStream(stderr) << (caption.isEmpty() ? QString() : caption + ": ") << text << Qt::endl;
    }
    bool ask(const QString& text, const QString& caption) override {
        QTextStream(stderr) << caption << ": " << text << " (否)" << Qt::endl;
        return false;
    }
};

// Reports need fonts and charts, hence a GUI application; without a display
// it draws offscreen unless the user chose a platform.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    if (!AdminCommandRegistrar::NeedsGui(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
    QCoreApplication& app = *application;
    ConsoleMessageService console;
    MessageService::install(&console);
    AdminContext ctx;
    QStringList args = app.arguments().mid(1);
    while (!args.isEmpty() && args.first().startsWith("--")) {
        const QString opt = args.takeFirst();
        if (opt == "--help" || opt == "-h") {
            printHelp(ctx.out);
            return ExitDone;
        }
        if ((opt == "--home" || opt == "--user") && args.isEmpty())
            return ctx.fail(ExitUsage, "选项 " + opt + " 缺少参数");
        if (opt == "--home")
            IniInfo::SetHome(args.takeFirst());
        else if (opt == "--user")
            ctx.user = args.takeFirst();
        else
            return ctx.fail(ExitUsage, "未知选项: " + opt);
    }
    if (args.isEmpty()) {
        printHelp(ctx.err);
        return ExitUsage;
    }
    const QString name = args.takeFirst();
    for (const AdminCommand& c : AdminCommandRegistrar::all()) {
        if (c.name == name) {
            ctx.args = args;
            const int code = c.run(ctx);
            MessageService::install(nullptr);
            return code;
        }
    }
    return ctx.fail(ExitUsage, "未知命令: " + name + "（vnadmin --help 列出全部命令）");
}
