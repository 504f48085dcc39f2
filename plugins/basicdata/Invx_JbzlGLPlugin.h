#pragma once
#include "Upfintf.h"
#include <QObject>

namespace Invx_JbzlGL {

// The package: registers the module "Invx_JbzlGLYWPlugin" (基本资料管理)
// for customers, suppliers, staff and warehouses.
class TJbzlGLPackage : public QObject, public IModulePackage {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IModulePackage_iid FILE "Invx_JbzlGLPlugin.json")
    Q_INTERFACES(IModulePackage)
public:
    void Register() override;
    void UnRegister() override;
};

} // namespace Invx_JbzlGL
