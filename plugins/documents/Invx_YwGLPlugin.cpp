/*
 * Registers the package's single module plugin, whose frames are THqModuleFrame, and removes it
 * again on unload through the same stored handle.
 */
#include "Invx_YwGLPlugin.h"
#include "HqModuleFrame.h"

namespace Invx_YwGL {

namespace {
TModulePlugin* g_modulePlugin = nullptr;
} // namespace

void TYwGLPackage::Register() {
    RegisterModulePlugin(g_modulePlugin, QStringLiteral("Invx_YwGLYWPlugin"), QStringLiteral("业务管理"),
                         FrameClass<THqModuleFrame>());
}

void TYwGLPackage::UnRegister() {
    UnRegisterModulePlugin(g_modulePlugin);
}

} // namespace Invx_YwGL
