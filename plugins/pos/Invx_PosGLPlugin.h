#pragma once
#include "Upfintf.h"
#include <QObject>

namespace Invx_PosGL {

// The package: registers the module "Invx_PosGLYWPlugin" (POS销售管理)
// whose frames are THqModuleFrame.
class TPosGLPackage : public QObject, public IModulePackage {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IModulePackage_iid FILE "Invx_PosGLPlugin.json")
    Q_INTERFACES(IModulePackage)
public:
    void Register() override;
    void UnRegister() override;
};

} // namespace Invx_PosGL
