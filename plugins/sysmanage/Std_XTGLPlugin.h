#pragma once
#include "Upfintf.h"
#include <QObject>

namespace Std_XTGL {

// The package: registers the module "Std_XTGLPlugin" (系统管理) whose
// frames are THqModuleFrame.
class TXTGLPackage : public QObject, public IModulePackage {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IModulePackage_iid FILE "Std_XTGLPlugin.json")
    Q_INTERFACES(IModulePackage)
public:
    void Register() override;
    void UnRegister() override;
};

} // namespace Std_XTGL
