#pragma once
#include "Uframeplugin.h"
#include "VnForm.h"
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

namespace Invx_WagesGL {

// 工资管理: the working days of the staff. The module name (the frame's
// hint) names the layout, the rights (<name>_<button>), the report and the
// search definition.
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
    QAction* Ac_Add;
    QAction* Ac_Edit;
    QAction* Ac_Del;
    QAction* AcXXZL;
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
    bool Ac_AddExecute();
    bool Ac_EditExecute();
    bool Ac_DelExecute();
    bool AcXXZLExecute();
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
    bool holdsActionRight(const QAction* action) const;
    // Opens the wages form; true when it saved.
    bool runEntityForm(TFormEntityAction action);
};

} // namespace Invx_WagesGL
