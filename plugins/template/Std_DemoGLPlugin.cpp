/*
 * Passes the file-local module pointer to the host's register and unregister calls. The template
 * module is registered as Std_DemoGLYWPlugin, with THqModuleFrame as its frame class.
 */
#include "Std_DemoGLPlugin.h"
#include "HqModuleFrame.h"

namespace Std_DemoGL {

namespace {
// The package's one module object.
TModulePlugin* g_modulePlugin = nullptr;
} // namespace

void TDemoGLPackage::Register() {
    RegisterModulePlugin(g_modulePlugin, QStringLiteral("Std_DemoGLYWPlugin"), QStringLiteral("通用模板管理"),
                         FrameClass<THqModuleFrame>());
}

void TDemoGLPackage::UnRegister() {
    UnRegisterModulePlugin(g_modulePlugin);
}

} // namespace Std_DemoGL
