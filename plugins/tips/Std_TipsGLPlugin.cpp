/*
 * Registers the reminders module with THqModuleFrame as the class of its frames.
 */
#include "Std_TipsGLPlugin.h"
#include "HqModuleFrame.h"

namespace Std_TipsGL {

namespace {
// The package's one module object.
TModulePlugin* g_modulePlugin = nullptr;
} // namespace

void TTipsGLPackage::Register() {
    RegisterModulePlugin(g_modulePlugin, QStringLiteral("Std_TipsGLYWPlugin"),
                         QStringLiteral("多类型资料提醒管理"), FrameClass<THqModuleFrame>());
}

// Releases the module object that Register stored.
void TTipsGLPackage::UnRegister() {
    UnRegisterModulePlugin(g_modulePlugin);
}

} // namespace Std_TipsGL
