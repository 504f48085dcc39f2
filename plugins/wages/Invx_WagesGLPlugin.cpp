/*
 * Registers the wages module with THqModuleFrame as the class of its frames.
 */
#include "Invx_WagesGLPlugin.h"
#include "HqModuleFrame.h"

namespace Invx_WagesGL {

namespace {
// The package's one module object.
TModulePlugin* g_modulePlugin = nullptr;
} // namespace

void TWagesGLPackage::Register() {
    RegisterModulePlugin(g_modulePlugin, QStringLiteral("Invx_WagesGLYWPlugin"), QStringLiteral("工资管理"),
                         FrameClass<THqModuleFrame>());
}

// Releases the module object that Register stored.
void TWagesGLPackage::UnRegister() {
    UnRegisterModulePlugin(g_modulePlugin);
}

} // namespace Invx_WagesGL
