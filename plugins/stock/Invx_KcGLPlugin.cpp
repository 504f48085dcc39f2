/*
 * Registers the stock module under its plugin name and caption with THqModuleFrame as its frame
 * class, and unregisters it through the same pointer.
 */
#include "Invx_KcGLPlugin.h"
#include "KcModuleFrame.h"

namespace Invx_KcGL {

namespace {
TModulePlugin* g_modulePlugin = nullptr;
} // namespace

void TKcGLPackage::Register() {
    RegisterModulePlugin(g_modulePlugin, QStringLiteral("Invx_KcGLYWPlugin"), QStringLiteral("商品库存管理"),
                         FrameClass<THqModuleFrame>());
}

void TKcGLPackage::UnRegister() {
    UnRegisterModulePlugin(g_modulePlugin);
}

} // namespace Invx_KcGL
