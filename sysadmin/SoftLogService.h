#pragma once
#include "VnSoftSystemExport.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TVnQuery;

// Reading the operation log (APP_SysLog); it is never written here.
namespace SoftLog {

// Empty texts and null dates filter nothing. `to` includes its whole day.
struct Filter {
    QString user;
    QString type;
    QString remark; // found anywhere in LogRemark, letter case ignored
    QDate from;
    QDate to;
};

struct Statement {
    QString sql;
    QVariantList params;
};

// The search, values bound: newest entries first.
VNSOFTSYSTEM_EXPORT Statement SearchStatement(const Filter& filter);
// Needs the right "系统设置" (false and the message when missing).
VNSOFTSYSTEM_EXPORT bool Search(const Filter& filter, TVnQuery& out);
VNSOFTSYSTEM_EXPORT QStringList Operators();
VNSOFTSYSTEM_EXPORT QStringList Types();

} // namespace SoftLog
