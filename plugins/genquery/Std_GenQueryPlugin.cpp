/*
 * Registers the package's one module, keeping its object in g_modulePlugin so that UnRegister
 * releases the module Register made; the module's frames are THqModuleFrame.
 */
#include "Std_GenQueryPlugin.h"
#include "HqModuleFrame.h"

namespace Std_GenQuery {

namespace {
// The package's one module object.
TModulePlugin* g_modulePlugin = nullptr;
} // namespace

void TGenQueryPackage::Register() {
    RegisterModulePlugin(g_modulePlugin, QStringLiteral("Std_GenQueryPlugin"), QStringLiteral("通用查询管理"),
                         FrameClass<THqModuleFrame>());
}

void TGenQueryPackage::UnRegister() {
    UnRegisterModulePlugin(g_modulePlugin);
}

} // namespace Std_GenQuery
