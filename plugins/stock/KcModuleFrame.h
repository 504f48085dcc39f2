#pragma once
#include "Uframeplugin.h"
#include <QDate>
#include <QList>
#include <functional>

class QDialog;

class QAction;
class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QToolBar;
class QTreeWidget;
class TVnDbGrid;
class TVnGridQuery;
class TVnSearchPanel;

namespace Invx_KcGL {

class TfrmKcData;
class TfrmXxzl;

// The stock module: "库存管理" (stock per goods and warehouse) and
// "库存管理(分批)" (one ledger row per line), by goods type on the left.
// Only the per-batch list edits and deletes, one ledger row at a time. The
// list can also show the stock at the end of a past day.
class THqModuleFrame : public TModuleFrameBase {
    Q_OBJECT
public:
    explicit THqModuleFrame(QWidget* parent = nullptr);
    ~THqModuleFrame() override;

    static QString batchModule() { return QStringLiteral("库存管理(分批)"); }
    bool IsBatchList() const;

    QToolBar* hqTb;
    QTreeWidget* TvLeft;
    QGroupBox* gbLeft;
    TVnSearchPanel* VnSearchPanel1;
    QFrame* Panel1;
    QCheckBox* cbAtDate;
    QDateEdit* deAtDate;
    TVnDbGrid* DbgMain;
    TVnGridQuery* adoQmain;
    QList<QAction*> hqAcl;
    QAction* Ac_Edit;
    QAction* Ac_Del;
    QAction* AcXXZL;
    QAction* Ac_KcWarn;
    QAction* AcPRN;
    QAction* AcTj;
    QAction* AcExp;
    QAction* AcFlash;
    QAction* Ac_DataZL;

    // Dialogs open modally; tests replace the opener to drive them.
    using FormRunner = std::function<void(QDialog*)>;
    void SetFormRunner(FormRunner runner) { m_runForm = std::move(runner); }

    // The day whose stock the list shows; invalid: the ledger now.
    QDate ShownDay() const;
    // Shows the stock at the end of `day` (invalid: the ledger).
    bool ShowStockAt(const QDate& day);

public slots:
    // Each returns whether the action ran (false: refused or failed, with a message).
    bool Ac_EditExecute();
    bool Ac_DelExecute();
    bool AcXXZLExecute();
    bool Ac_KcWarnExecute();
    bool AcPRNExecute();
    // The statistics of the module (RunTjbbDll with the caption).
    bool AcTjExecute();
    bool AcExpExecute();
    bool AcFlashExecute();
    bool Ac_DataZLExecute();
    bool Panel1DblClick();
    // Lists the goods of the selected type and its subtypes.
    bool TvLeftSelect();

protected:
    void MSGModuleFrameCommand(TModuleCommandEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    QWidget* buildSearchBar();
    QString actionRight(const QAction* action) const;
    bool holds(const QAction* action) const;
    bool openSettingsSql(const QString& sql);
    bool reload();
    // Refuses the editing actions on a list that is not the ledger now.
    bool ledgerRowSelected();
    QList<qint64> selectedTypes() const;
    void runForm(QDialog* form);

    FormRunner m_runForm;
};

} // namespace Invx_KcGL
