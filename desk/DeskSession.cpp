/*
 * Thin wrappers over the globals CurSoft and CurDBAction: with no session, init object or
 * operation object, each one returns an empty string, false or the default skin, or skips the
 * call.
 */
#include "DeskSession.h"
#include "InvxYwApp.h"
#include "Operation.h"
#include "SoftInit.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include "VnWinSkin.h"

namespace DeskSession {

QString UserName() {
    return CurSoft ? CurSoft->FInfo.CurUserName : QString();
}

QString SoftName() {
    return CurSoft ? CurSoft->FInfo.CurSoftName : QString();
}

bool CheckHaveUpdate() {
    return CurSoft && CurSoft->SoftInInit() && CurSoft->SoftInInit()->CheckHaveUpdate();
}

void ExecSoftUpdate() {
    if (CurSoft && CurSoft->SoftInInit())
        CurSoft->SoftInInit()->ExecSoftUpdate(QString());
}

bool HasRight(const QString& right) {
    return CurSoft && CurSoft->Operation() && CurSoft->Operation()->CheckHaveRight(right, false);
}

int SkinId() {
    // With no session, no database action or an empty user id, SkinId returns the default without
    // querying; a NULL MySkinId also gives the default.
    if (!CurSoft || !CurDBAction || CurSoft->FInfo.UserId.isEmpty())
        return TSkinStore::DefaultIndex;
    // The user id string is bound as a number; toLongLong yields 0 for text that is not numeric.
    const TVnField id =
        CurDBAction->ScalarQuery("select MySkinId from " + TDBAction::Prefix() + "APP_User where User_Id=?",
                                 {CurSoft->FInfo.UserId.toLongLong()});
    return id.IsNull() ? TSkinStore::DefaultIndex : id.AsInteger();
}

void SetApprover(const QString& name) {
    CurInvxYwApp->SetCurUserName(name);
}

} // namespace DeskSession
