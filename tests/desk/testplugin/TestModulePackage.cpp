// A module package built only for the tests. The same source makes several
// packages: the interface id, the metadata file and the name the package
// registers come from compile definitions.
#include "Uframeplugin.h"
#include "Upfintf.h"
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Records what the frame saw when its command arrived.
class TTestFrame : public TModuleFrameBase {
public:
    explicit TTestFrame(QWidget* parent) : TModuleFrameBase(parent) {
        setObjectName("TestFrame");
        auto* layout = new QVBoxLayout(this);
        m_label = new QLabel(this);
        layout->addWidget(m_label);
    }

protected:
    void MSGModuleFrameCommand(TModuleCommandEvent* event) override {
        setProperty("hintAtCommand", ModuleName());
        setProperty("eventCommand", event->command());
        setProperty("commandCount", property("commandCount").toInt() + 1);
        m_label->setText(ModuleName());
    }

private:
    QLabel* m_label;
};

} // namespace

class TTestModulePackage : public QObject, public IModulePackage {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VN_TEST_PLUGIN_IID FILE VN_TEST_PLUGIN_JSON)
    Q_INTERFACES(IModulePackage)
public:
    void Register() override {
        RegisterModulePlugin(m_module, VN_TEST_MODULE_NAME, "测试模块", FrameClass<TTestFrame>());
    }
    void UnRegister() override { UnRegisterModulePlugin(m_module); }

private:
    TModulePlugin* m_module = nullptr;
};

#include "TestModulePackage.moc"
