#pragma once
#include "VnSoftSystemExport.h"
#include <QString>
#include <functional>

class TDBAction;

// The administration rights: every dialog action asks for one of these where
// it acts, not only by hiding its button.
namespace AdminRight {
inline const QString Personal = QStringLiteral("个人设置");
inline const QString System = QStringLiteral("系统设置");
inline const QString Advanced = QStringLiteral("高级设置");
} // namespace AdminRight

// Whether the logged-in user holds `right`; says "对不起，您没有该操作权限！"
// when not (and when nobody is logged in).
VNSOFTSYSTEM_EXPORT bool HasAdminRight(const QString& right);

// One administration change: the right, then `change` in one transaction.
// A refusal (TEntityRefusal thrown by `change`) or a database error rolls it
// all back and is shown once; true only when committed.
VNSOFTSYSTEM_EXPORT bool RunAdminChange(const QString& right, const std::function<void(TDBAction*)>& change);

// Throws the refusal RunAdminChange shows.
[[noreturn]] VNSOFTSYSTEM_EXPORT void RefuseAdminChange(const QString& text);
