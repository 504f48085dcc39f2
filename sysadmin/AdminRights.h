#pragma once
#include "VnSoftSystemExport.h"
#include <QString>

// The rights the maintenance dialogs ask for where they act.
namespace AdminRights {
inline const QString SystemSettings = QStringLiteral("系统设置");
inline const QString AdvancedSettings = QStringLiteral("高级设置");
inline const QString RunInitScript = QStringLiteral("数据管理_执行");
inline const QString ViewData = QStringLiteral("数据管理_数据查看");

// Whether the logged-in user holds the right (asked from the database each
// time); says so when not. Without a logged-in user nothing is granted.
VNSOFTSYSTEM_EXPORT bool Granted(const QString& right);
} // namespace AdminRights
