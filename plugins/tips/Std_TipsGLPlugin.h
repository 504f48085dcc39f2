#pragma once
#include "Upfintf.h"
#include <QObject>

namespace Std_TipsGL {

// The package: registers the module "Std_TipsGLYWPlugin" (多类型资料提醒管理)
// whose frames are THqModuleFrame.
class TTipsGLPackage : public QObject, public IModulePackage {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IModulePackage_iid FILE "Std_TipsGLPlugin.json")
    Q_INTERFACES(IModulePackage)
public:
    void Register() override;
    void UnRegister() override;
};

} // namespace Std_TipsGL
