#pragma once
#include "Upfintf.h"
#include <QObject>

namespace Invx_KcGL {

// The package: registers the module "Invx_KcGLYWPlugin" (商品库存管理),
// opened as 库存管理 and 库存管理(分批).
class TKcGLPackage : public QObject, public IModulePackage {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IModulePackage_iid FILE "Invx_KcGLPlugin.json")
    Q_INTERFACES(IModulePackage)
public:
    void Register() override;
    void UnRegister() override;
};

} // namespace Invx_KcGL
