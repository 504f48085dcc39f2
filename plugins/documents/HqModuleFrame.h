#pragma once
#include "Uframeplugin.h"
#include "VnForm.h"
#include <QIcon>
#include <QList>
#include <functional>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class TVnDbGrid;
class TVnGridQuery;
class TVnSearchPanel;

namespace Invx_YwGL {

// The list frame of the six document modules (purchases of raw materials and
// of agency goods, production receipts, sales, transfers, production plans).
// The module name (the frame's hint) decides the document kind, the key
// column of the list, the editing form and which actions the tool bar shows.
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
    // Maintenance buttons, shown to the built-in (negative) roles only.
    QFrame* pnOther;
    QPushButton* BitBtn1; // 还原
    QPushButton* Button1; // 批量审核
    QPushButton* BitBtn2; // 汇总库存
    QPushButton* BitBtn3; // 批次库存
    QFrame* Panel1;
    QLabel* lbNum;
    TVnDbGrid* DbgMain;
    TVnGridQuery* adoQmain;
    QList<QAction*> hqAcl;
    QAction* Ac_Add;
    QAction* Ac_Edit;
    QAction* Ac_Del;
    QAction* Ac_Sh;
    QAction* Ac_UnSh;
    QAction* AcPc;
    QAction* Ac_Fk;
    QAction* Ac_SerDetail;
    QAction* Ac_PcSer;
    QAction* AcPRN;
    QAction* AcTj;
    QAction* AcExp;
    QAction* AcReflash;

    // Asks for the maintenance access code; a password box unless replaced
    // (tests answer it). Empty text: the user cancelled.
    std::function<QString()> AskAccessCode;

    // Key column of the module's list and the document kind of the approval
    // service ("purchase", "production", "transfer", "sales"; "plan" has no
    // approval).
    static QString KeyColumn(const QString& module);
    static QString DocumentKind(const QString& module);
    // Modules whose maintenance panel offers batch approval.
    static bool OffersBatchApproval(const QString& module);

public slots:
    // Each returns whether the action ran to its end (false: refused,
    // declined or failed, with a message where the user must know).
    bool Ac_AddExecute();
    bool Ac_EditExecute();
    bool DbgMainDblClick();
    bool Ac_DelExecute();
    bool Ac_ShExecute();
    bool Ac_UnShExecute();
    bool AcPcExecute();
    bool Ac_FkExecute();
    bool Ac_SerDetailExecute();
    bool Ac_PcSerExecute();
    bool AcPRNExecute();
    bool AcTjExecute();
    bool AcExpExecute();
    bool AcReflashExecute();
    bool BitBtn1Click();
    bool Button1Click();
    bool BitBtn2Click();
    bool BitBtn3Click();
    bool Panel1DblClick();

protected:
    void MSGModuleFrameCommand(TModuleCommandEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildSearchBar();
    void buildMaintenancePanel();
    QString actionRight(const QAction* action) const;
    bool holdsModuleRight(const QString& caption) const;
    bool openSettingsSql(const QString& sql);
    QString currentKey() const;
    QString currentState() const;
    // Opens the module's form; false with a message when none is registered.
    bool openForm(TFormEntityAction action, bool readOnly);
    bool confirmSalesStock(const QString& key);
    bool maintenanceAllowed(const QString& right, const QString& question);
};

} // namespace Invx_YwGL
