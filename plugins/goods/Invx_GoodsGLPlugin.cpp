/*
 * Register gives the host the module name, its caption and THqModuleFrame as the frame class.
 * UnRegister hands back g_modulePlugin.
 */
#include "Invx_GoodsGLPlugin.h"
#include "HqModuleFrame.h"

namespace Invx_GoodsGL {

namespace {
// The package's one module object.
TModulePlugin* g_modulePlugin = nullptr;
} // namespace

void TGoodsGLPackage::Register() {
    RegisterModulePlugin(g_modulePlugin, QStringLiteral("Invx_GoodsGLYWPlugin"),
                         QStringLiteral("商品资料管理"), FrameClass<THqModuleFrame>());
}

void TGoodsGLPackage::UnRegister() {
    UnRegisterModulePlugin(g_modulePlugin);
}

} // namespace Invx_GoodsGL
