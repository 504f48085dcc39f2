#pragma once
#include "Uframeplugin.h"
#include <QString>

class QFrame;
class QGroupBox;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TVnDbGrid;
class TVnSearchPanel;
class TDBAction;

namespace Std_GenQuery {

// The general query module: a tree of named queries (Config/*.tv) and a
// result grid. What each query runs comes from Config/Tv_Ser.ini:
//   [TV_SQL]          key = the SELECT of the query
//   [二维查询视图语句] key = the SELECT of a helper view View_Tmp the query reads
//   [VN格式文件转换]   key = layout name used when Sys/<key>.vn does not exist
//   [显示查询栏]       key = Y: the search bar above the grid (Search.ini section <key>)
//   [GbTree_Width]    Width = width of the tree pane
// Settings SELECTs are refused unless they are one SELECT/WITH statement
// and are opened while the connection is read-only. Each frame has its own
// helper view: "View_Tmp" in the statements stands for it, so two pages
// never read each other's view.
class THqModuleFrame : public TModuleFrameBase {
    Q_OBJECT
public:
    explicit THqModuleFrame(QWidget* parent = nullptr);
    ~THqModuleFrame() override;

    QGroupBox* gbLeft;
    QTreeWidget* tvSer;
    QSplitter* Splitter1;
    QGroupBox* gbMain;
    QFrame* pnSearch;
    TVnSearchPanel* VnSearchPanel1;
    TVnDbGrid* dbgSer;

    // Query key of a node: its text, or the parent's text + "_" + its text.
    static QString QueryKey(const QTreeWidgetItem* node);
    // The tree file shown (empty when none was found).
    QString TreeFile() const { return FTreeFile; }
    QString CurrentKey() const { return FCurKey; }
    QString CurrentSql() const { return FCurSql; }
    // This frame's name for the helper view View_Tmp.
    QString HelperViewName() const { return FViewName; }
    // The settings file of the queries.
    QString IniFile() const { return FIniFile; }

    // Loads the query tree (InitSer) from the first tree file that exists.
    void InitSer();
    // Runs the query of the selected node.
    void tvSerClick();
    // Layout Sys/<key>.vn, else the alias of [VN格式文件转换], else default columns.
    void LoadFmtFile(const QString& key);

protected:
    void MSGModuleFrameCommand(TModuleCommandEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool createHelperView(const QString& key);
    void restoreHelperView();
    void dropHelperView();
    QString withHelperView(const QString& sql) const;
    bool openSettingsSql(const QString& sql);
    void showSearchBar(const QString& key);
    void unbindSearchBar();
    void treeWidthChanged();

    QString FPath;
    QString FIniFile;
    QString FTreeFile;
    QString FCurKey;
    QString FCurSql;
    QString FViewName;
    QString FViewBody;
    bool FViewCreated = false;
    // The node a mouse press found already current, until its click.
    QTreeWidgetItem* FPressedCurrent = nullptr;
    TDBAction* FViewDb = nullptr;
    int FViewHandler = 0;
};

} // namespace Std_GenQuery
