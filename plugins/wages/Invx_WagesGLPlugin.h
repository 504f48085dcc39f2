#pragma once
#include "Upfintf.h"
#include <QObject>

namespace Invx_WagesGL {

// The package: registers the module "Invx_WagesGLYWPlugin" (工资管理)
// for the working days of the staff.
class TWagesGLPackage : public QObject, public IModulePackage {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IModulePackage_iid FILE "Invx_WagesGLPlugin.json")
    Q_INTERFACES(IModulePackage)
public:
    void Register() override;
    void UnRegister() override;
};

} // namespace Invx_WagesGL
