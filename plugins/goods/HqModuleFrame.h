#pragma once
#include "Uframeplugin.h"
#include <QIcon>
#include <QList>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QTreeWidget;
class TVnDbGrid;
class TVnGridQuery;
class TVnQuery;
class TVnSearchPanel;

namespace Invx_GoodsGL {

// The goods module (原材料信息, 代理商品信息, 生产成品信息): the category's type
// tree on the left, the goods of the selected type on the right. The module
// name (the frame's hint) fixes the category of new goods and names the
// layout, the rights, the report and the search definition.
class THqModuleFrame : public TModuleFrameBase {
    Q_OBJECT
public:
    explicit THqModuleFrame(QWidget* parent = nullptr);
    ~THqModuleFrame() override;

    QWidget* pnMain;
    QSplitter* splitter;
    QGroupBox* gbTree;
    QTreeWidget* TvLeft;
    QGroupBox* GroupBox2;
    QToolBar* hqTb;
    QFrame* pnSearch;
    TVnSearchPanel* VnSearchPanel1;
    QFrame* Panel2;
    QFrame* Panel1;
    QLabel* lbNum;
    TVnDbGrid* DbgMain;
    TVnGridQuery* adoQmain;
    QList<QAction*> hqAcl;
    QAction* Ac_Add;
    QAction* Ac_Edit;
    QAction* Ac_Del;
    QAction* AcXXZL;
    QAction* AcPriceGl;
    QAction* AcBom;
    QAction* AcPrice;
    QAction* Ac_PIc;
    QAction* AcPRN;
    QAction* AcExp;
    QAction* AcReflash;
    QMenu* pmTv;
    QAction* Ac_TypeAdd_S;
    QAction* Ac_TypeAdd_C;
    QAction* Ac_TypeEdit;
    QAction* Ac_TypeDel;

    // The category code of new goods (0, 1 or 2), fixed by the module name.
    int GoodsCategory() const { return FGoodsType; }
    // The selected type: key, key list with its subtypes, parent key, name.
    QString TvId() const { return FTvId; }
    QString TvIds() const { return FTvIds; }
    QString TvIdP() const { return FTvIdP; }

public slots:
    // Each returns whether the action ran (false: refused, cancelled or failed).
    bool Ac_AddExecute();
    bool Ac_EditExecute();
    bool Ac_DelExecute();
    bool AcPriceGlExecute();
    bool AcBomExecute();
    bool AcPriceExecute();
    bool Ac_PIcExecute();
    bool AcPRNExecute();
    bool AcExpExecute();
    bool AcReflashExecute();
    bool Ac_TypeAdd_SExecute();
    bool Ac_TypeAdd_CExecute();
    bool Ac_TypeEditExecute();
    bool Ac_TypeDelExecute();
    bool Panel1DblClick();
    // Shows the goods of the selected type (LEFT_TV_SQL with TVIDS).
    void TvLeftSelected();
    // Reads the category's type tree again.
    void LoadTree();

protected:
    void MSGModuleFrameCommand(TModuleCommandEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildSearchBar();
    void buildTree();
    QString actionRight(const QAction* action) const;
    bool holdsActionRight(const QAction* action) const;
    bool openSettingsSql(const QString& sql);
    // The current goods row, or false when the list is empty.
    bool currentGoods(TVnQuery& row) const;
    // Type form: add below `parentId`, or edit the selected type.
    bool typeForm(bool edit, const QString& parentId);
    void reloadList();

    int FGoodsType = 1;
    QString FTvId = QStringLiteral("0");
    QString FTvIds = QStringLiteral("0");
    QString FTvIdP = QStringLiteral("0");
    QString FTvName;
};

} // namespace Invx_GoodsGL
