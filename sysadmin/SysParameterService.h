#pragma once
#include "VnSoftSystemExport.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The named parameters of APP_PuFlag and the software title (right
// "系统设置"), and the navigation/statistics catalogue of APP_SysParameter
// (right "高级设置"). Each change is one transaction; a refusal or a failure
// is shown once and the call returns false.
namespace SysParameter {

inline const QString CompanyGroup = QStringLiteral("帐套用户资料");
inline const QString OptionGroup = QStringLiteral("选项参数设置");
inline const QString OtherGroup = QStringLiteral("参数设置内容");

struct PuFlagRow {
    qint64 id = 0;
    QString name;
    QString value;
    QString note;
};

VNSOFTSYSTEM_EXPORT QString SoftTitle();
VNSOFTSYSTEM_EXPORT bool SaveSoftTitle(const QString& title);
VNSOFTSYSTEM_EXPORT QList<PuFlagRow> PuFlagRows(const QString& group);
// Grid values by id and the option switches by id, all in one transaction;
// the company data is copied into OptionList.ini afterwards.
VNSOFTSYSTEM_EXPORT bool SaveParameterValues(const QList<QPair<qint64, QString>>& values,
                                             const QList<QPair<qint64, bool>>& switches);
// Adds (id 0) or changes one parameter of `group`; a name taken in the group is refused.
VNSOFTSYSTEM_EXPORT bool SavePuFlag(const QString& group, qint64 id, const QString& name,
                                    const QString& value);
// Deletes the one row (never the same name in other groups).
VNSOFTSYSTEM_EXPORT bool DeletePuFlag(qint64 id);

// Catalogue types.
enum CatalogueType { Navigation = 0, Statistics = 1 };

struct CatalogueEntry {
    qint64 id = 0;
    QString name;
    QString group; // empty for a group
    QString icon;
    bool inUse = true;
};

VNSOFTSYSTEM_EXPORT QList<CatalogueEntry> CatalogueGroups(int type);
VNSOFTSYSTEM_EXPORT QList<CatalogueEntry> CatalogueItems(int type, const QString& group);

// Why a navigation group may not take `name`: the login download erases the
// settings section of every group name, so names of other sections of
// SYS_HQ.ini (and "headers") are refused. Empty when allowed.
VNSOFTSYSTEM_EXPORT QString ProtectedGroupNameProblem(int type, const QString& name);

VNSOFTSYSTEM_EXPORT bool AddCatalogueGroup(int type, const QString& name, bool inUse);
// Renames a group with its items (of the same type only).
VNSOFTSYSTEM_EXPORT bool EditCatalogueGroup(int type, const QString& oldName, const QString& name,
                                            bool inUse);
VNSOFTSYSTEM_EXPORT bool DeleteCatalogueGroup(int type, const QString& name);
VNSOFTSYSTEM_EXPORT bool AddCatalogueItem(int type, const QString& group, const QString& name,
                                          const QString& icon, bool inUse);
// Renaming a navigation module that rights are registered for is refused:
// rights, role grants and settings keys are found by the module's caption.
VNSOFTSYSTEM_EXPORT bool EditCatalogueItem(int type, const QString& oldGroup, const QString& oldName,
                                           const QString& group, const QString& name, const QString& icon,
                                           bool inUse);
VNSOFTSYSTEM_EXPORT bool DeleteCatalogueItem(int type, const QString& group, const QString& name);
// Order numbers 1, 2, 3 … in the order of `names` (groups when `group` is empty).
VNSOFTSYSTEM_EXPORT bool SaveCatalogueOrder(int type, const QString& group, const QStringList& names);
// Rights of modules that are not navigation modules in use.
VNSOFTSYSTEM_EXPORT bool DeleteRightsWithoutModule();

} // namespace SysParameter
