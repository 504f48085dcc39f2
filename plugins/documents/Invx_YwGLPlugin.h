#pragma once
#include "Upfintf.h"
#include <QObject>

namespace Invx_YwGL {

// The package: registers the module "Invx_YwGLYWPlugin" (业务管理) whose
// frames serve the six document modules.
class TYwGLPackage : public QObject, public IModulePackage {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IModulePackage_iid FILE "Invx_YwGLPlugin.json")
    Q_INTERFACES(IModulePackage)
public:
    void Register() override;
    void UnRegister() override;
};

} // namespace Invx_YwGL
