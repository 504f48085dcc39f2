#include "AdminRights.h"
#include "MessageService.h"
#include "Operation.h"
#include "VnSoft.h"

namespace AdminRights {

bool Granted(const QString& right) {
    if (!CurSoft || !CurSoft->Operation()) {
        Msg::warn(QStringLiteral("对不起，您没有该操作权限！"));
        return false;
    }
    return CurSoft->Operation()->CheckHaveRight(right, true);
}

} // namespace AdminRights
