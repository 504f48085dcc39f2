#include "AdminCommand.h"
#include "IniInfo.h"
#include "VnDbAction.h"
#include <QList>

namespace {

QList<AdminCommand>& registry() {
    static QList<AdminCommand> commands;
    return commands;
}

TDBAction* g_db = nullptr;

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
