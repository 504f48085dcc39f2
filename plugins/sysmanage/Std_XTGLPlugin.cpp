/*
 * Hands the file-local module pointer to the host's register call and later to its unregister
 * call, so both calls act on the same object.
 */
#include "Std_XTGLPlugin.h"
#include "HqModuleFrame.h"

namespace Std_XTGL {

namespace {
// The package's one module object.
TModulePlugin* g_modulePlugin = nullptr;
} // namespace

void TXTGLPackage::Register() {
    RegisterModulePlugin(g_modulePlugin, QStringLiteral("Std_XTGLPlugin"), QStringLiteral("系统管理"),
                         FrameClass<THqModuleFrame>());
}

void TXTGLPackage::UnRegister() {
    UnRegisterModulePlugin(g_modulePlugin);
}

} // namespace Std_XTGL
