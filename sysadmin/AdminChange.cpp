/*
 * Guards administration changes with a right check and runs each change in one database
 * transaction, so that a refusal or a database error ends as a single warning.
 */
#include "AdminChange.h"
#include "DbError.h"
#include "EntityService.h"
#include "MessageService.h"
#include "Operation.h"
#include "VnDbAction.h"
#include "VnSoft.h"

bool HasAdminRight(const QString& right) {
    if (CurSoft && CurSoft->Operation())
        return CurSoft->Operation()->CheckHaveRight(right, true);
    Msg::warn(QStringLiteral("对不起，您没有该操作权限！"));
    return false;
}

bool RunAdminChange(const QString& right, const std::function<void(TDBAction*)>& change) {
    if (!HasAdminRight(right))
        return false;
    try {
        // tx is declared inside the try, so it is destroyed before either handler runs. Exceptions
        // of other types pass on to the caller.
        TDbTransaction tx(CurDBAction);
        change(CurDBAction);
        tx.commit();
        return true;
    } catch (const TEntityRefusal& r) {
        Msg::warn(r.text);
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起,数据保存失败!\n") + e.message());
    }
    return false;
}

void RefuseAdminChange(const QString& text) {
    throw TEntityRefusal{text};
}
