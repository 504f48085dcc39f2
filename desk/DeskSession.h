#pragma once
#include <QString>

// What the main window asks of the logged-in session (CurSoft). Without a
// session (no login yet) every answer is empty or false.
namespace DeskSession {
QString UserName();
QString SoftName();
bool CheckHaveUpdate();
void ExecSoftUpdate();
// Without a message when missing.
bool HasRight(const QString& right);
// The user's MySkinId; the default skin when unknown.
int SkinId();
// The stock ledger stamps approvals with this name: the logged-in user's
// real name after a login, empty once the session has ended.
void SetApprover(const QString& name);
} // namespace DeskSession
