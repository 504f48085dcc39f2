#pragma once
#include "Upfintf.h"
#include <QObject>

namespace Invx_GoodsGL {

// The package: registers the module "Invx_GoodsGLYWPlugin" (商品资料管理)
// whose frames are THqModuleFrame.
class TGoodsGLPackage : public QObject, public IModulePackage {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IModulePackage_iid FILE "Invx_GoodsGLPlugin.json")
    Q_INTERFACES(IModulePackage)
public:
    void Register() override;
    void UnRegister() override;
};

} // namespace Invx_GoodsGL
