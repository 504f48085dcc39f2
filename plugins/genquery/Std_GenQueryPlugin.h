#pragma once
#include "Upfintf.h"
#include <QObject>

namespace Std_GenQuery {

// The package: registers the module "Std_GenQueryPlugin" (通用查询管理)
// whose frames are THqModuleFrame.
class TGenQueryPackage : public QObject, public IModulePackage {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IModulePackage_iid FILE "Std_GenQueryPlugin.json")
    Q_INTERFACES(IModulePackage)
public:
    void Register() override;
    void UnRegister() override;
};

} // namespace Std_GenQuery
