/*
 * Registers the package's single module "Invx_JbzlGLYWPlugin" with THqModuleFrame as its frame
 * class, and unregisters it through the same g_modulePlugin pointer.
 */
#include "Invx_JbzlGLPlugin.h"
#include "HqModuleFrame.h"

namespace Invx_JbzlGL {

namespace {
// The package's one module object.
TModulePlugin* g_modulePlugin = nullptr;
} // namespace

void TJbzlGLPackage::Register() {
    RegisterModulePlugin(g_modulePlugin, QStringLiteral("Invx_JbzlGLYWPlugin"),
                         QStringLiteral("基本资料管理"), FrameClass<THqModuleFrame>());
}

void TJbzlGLPackage::UnRegister() {
    UnRegisterModulePlugin(g_modulePlugin);
}

} // namespace Invx_JbzlGL
