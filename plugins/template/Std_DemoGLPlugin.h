#pragma once
#include "Upfintf.h"
#include <QObject>

namespace Std_DemoGL {

// The package: registers the module "Std_DemoGLYWPlugin" (通用模板管理)
// whose frames are THqModuleFrame.
class TDemoGLPackage : public QObject, public IModulePackage {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IModulePackage_iid FILE "Std_DemoGLPlugin.json")
    Q_INTERFACES(IModulePackage)
public:
    void Register() override;
    void UnRegister() override;
};

} // namespace Std_DemoGL
