#pragma once
#include "Uframeplugin.h"
#include <QIcon>
#include <QList>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class TVnDbGrid;
class TVnGridQuery;
class TVnSearchPanel;

namespace Std_DemoGL {

// The module frame every module starts from: tool bar built from its action
// list, search bar, grid with the module's list query. The module name is
// the frame's hint (the navigation item that opened the page); it names the
// layout, the rights (<name>_打印, <name>_导出), the report and the search
// definition.
class THqModuleFrame : public TModuleFrameBase {
    Q_OBJECT
public:
    explicit THqModuleFrame(QWidget* parent = nullptr);
    ~THqModuleFrame() override;

    QWidget* pnMain;
    QGroupBox* GroupBox2;
    QToolBar* hqTb;
    QFrame* pnSearch;
    TVnSearchPanel* VnSearchPanel1;
    QFrame* Panel2;
    QFrame* Panel1;
    QLabel* lbNum;
    TVnDbGrid* DbgMain;
    TVnGridQuery* adoQmain;
    // For modules with a left tree; the template never opens it.
    TVnGridQuery* qrLeft;
    QList<QAction*> hqAcl;
    QAction* AcPRN;
    QAction* AcExp;
    QAction* AcReflash;
    // Started by modules that poll; the template never starts it.
    QTimer* Timer1;
    QIcon ImgTv;
    QMenu* pmTv;
    QAction* MenuItem1;

public slots:
    // Each returns whether the action ran (false: refused or failed, with a message).
    bool AcPRNExecute();
    bool AcExpExecute();
    bool AcReflashExecute();
    bool Panel1DblClick();

protected:
    void MSGModuleFrameCommand(TModuleCommandEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildSearchBar();
    QString actionRight(const QAction* action) const;
    // A SELECT from the settings files (list query, search): one statement,
    // opened while the connection is read-only.
    bool openSettingsSql(const QString& sql);
};

} // namespace Std_DemoGL
