#pragma once
#include "Uframeplugin.h"
#include <QList>

class QAction;
class QGroupBox;

namespace Std_XTGL {

// "系统管理": three groups of large buttons (个人设置, 系统设置, 高级设置)
// that open the administration dialogs. A group is shown only to users
// holding the right of its caption, and each button checks that right
// again when clicked.
class THqModuleFrame : public TModuleFrameBase {
    Q_OBJECT
public:
    explicit THqModuleFrame(QWidget* parent = nullptr);

    QGroupBox* gbPersonal;
    QGroupBox* gbSystem;
    QGroupBox* gbAdvanced;

    QAction* SYS_CHANGEPWD;
    QAction* SYS_SKIN;
    QAction* SYS_BHGL;
    QAction* SYS_PUBLIC;
    QAction* SYS_DbBackup;
    QAction* SYS_DbInit;
    QAction* SYS_OPTION;
    QAction* SYS_CYY;
    QAction* SYS_ROLE;
    QAction* SYS_CZYGL;
    QAction* SYS_LOG;
    QAction* SYS_CSSZ;
    QAction* SYS_CSSZ_ROLE;
    QAction* Sys_QXGL;
    QAction* Sys_Update;
    QAction* Ac_Inifile;

protected:
    void MSGModuleFrameCommand(TModuleCommandEvent* event) override;

private:
    QGroupBox* addGroup(const QString& caption);
    // A large button in the group, bound to a new action; a hidden one
    // exists but is not shown. run is called only while the user holds the
    // group's right.
    QAction* addButton(QGroupBox* group, const QString& name, const QString& caption, bool shown,
                       void (*run)());
};

} // namespace Std_XTGL
