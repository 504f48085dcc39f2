#pragma once
#include "VnSoftSystemExport.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TDBAction;

// Roles and what they grant, without widgets: the rights dialog, the role
// list, vnadmin and the tests call these. Database errors (TDbError) reach
// the caller; every change runs in one transaction.
namespace RoleAdmin {

struct CatalogueRight {
    qint64 rightId = 0;
    QString flag;
};
struct CatalogueModule {
    qint64 pId = 0;
    QString name;
    QList<CatalogueRight> rights;
};
struct CatalogueGroup {
    QString name;
    QList<CatalogueModule> modules;
};

// Groups, their modules in use and each module's rights, in display order.
VNSOFTSYSTEM_EXPORT QList<CatalogueGroup> LoadCatalogue(TDBAction* db);
// Names of the modules the role holds, and the names of its rights.
VNSOFTSYSTEM_EXPORT QStringList ModuleNamesOfRole(TDBAction* db, qint64 roleId);
VNSOFTSYSTEM_EXPORT QStringList RightFlagsOfRole(TDBAction* db, qint64 roleId);
VNSOFTSYSTEM_EXPORT QString RoleName(TDBAction* db, qint64 roleId);
// Roles other roles may copy from (built-in roles are not offered): id, name.
VNSOFTSYSTEM_EXPORT QList<QPair<qint64, QString>> CopySourceRoles(TDBAction* db);

// Replaces the role's modules and rights; all or nothing.
VNSOFTSYSTEM_EXPORT void SaveRoleRights(TDBAction* db, qint64 roleId, const QList<qint64>& moduleIds,
                                        const QList<qint64>& rightIds);
// Deletes a role with its rights and modules. Returns the refusal (a
// built-in role, a role that still has users) or empty when deleted.
VNSOFTSYSTEM_EXPORT QString DeleteRole(TDBAction* db, qint64 roleId);

// The rights catalogue: adds a right to a module (refusal text, or empty
// when added), deletes one right together with the roles' links to it.
VNSOFTSYSTEM_EXPORT QString AddRight(TDBAction* db, const QString& module, const QString& flag);
VNSOFTSYSTEM_EXPORT void DeleteRight(TDBAction* db, qint64 rightId);

} // namespace RoleAdmin
