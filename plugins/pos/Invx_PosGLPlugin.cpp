/*
 * Registers the till module under its plugin name and caption with THqModuleFrame as its frame
 * class, and unregisters it through the same pointer.
 */
#include "Invx_PosGLPlugin.h"
#include "PosGLModuleFrame.h"

namespace Invx_PosGL {

namespace {
TModulePlugin* g_modulePlugin = nullptr;
} // namespace

void TPosGLPackage::Register() {
    RegisterModulePlugin(g_modulePlugin, QStringLiteral("Invx_PosGLYWPlugin"), QStringLiteral("POS销售管理"),
                         FrameClass<THqModuleFrame>());
}

void TPosGLPackage::UnRegister() {
    UnRegisterModulePlugin(g_modulePlugin);
}

} // namespace Invx_PosGL
