#pragma once
#include "GridLayout.h"
#include "VnGridExport.h"
#include <QByteArray>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class TGridFilterRow;
class TGridFooter;
class TVnGridQuery;
struct TGridExportData;

// The grid every module shows its list in: a table view over a
// TVnGridQuery (rows read on demand), with row numbers, multi-line titles,
// sorting by clicking a title, a filter row, a footer row with sums,
// incremental find, copy and select all, and a right-click menu
// (复制, 全选, 查找, 过滤, 列设置, 导出, 打印, 图表, 显示合计数).
//
// A module frame:
//   grid->SetRightCheck([](const QString& r) { return CurSoft->Operation()->CheckHaveRight(r, true); });
//   CurSoft->Operation()->InitFmt(moduleName, true, grid->Query(), grid);  // layout, footer, first query
//   grid->OpenSql(sql);                    // or grid->Query()->Open(sql); Refresh() to reload
//   grid->Query()->FieldByName("State");   // the current row
// The hint is the layout name (the module name); rights are named after the
// module name: module + "_导出" / "_打印"; the column editor saves only for a
// user holding "表格显示内容设置".
class VNGRID_EXPORT TVnDbGrid : public QWidget {
    Q_OBJECT
public:
    using RightCheck = std::function<bool(const QString& right)>;
    using FileChooser = std::function<QString(const QString& caption, const QString& suggested)>;

    explicit TVnDbGrid(QWidget* parent = nullptr);
    ~TVnDbGrid() override;

    TVnGridQuery* Query() const { return m_query; }
    // Shows another query (a module's own); the grid does not take it over.
    void SetQuery(TVnGridQuery* query);
    QTableView* View() const { return m_view; }
    bool OpenSql(const QString& sql);

    // The layout name, also the right-name prefix unless a module name is set.
    QString Hint() const { return m_hint; }
    void SetHint(const QString& hint);
    QString ModuleName() const { return m_moduleName.isEmpty() ? m_hint : m_moduleName; }
    void SetModuleName(const QString& name) { m_moduleName = name; }
    QString RoleId() const { return m_roleId; }
    void SetRightCheck(RightCheck check) { m_rightCheck = std::move(check); }
    // Where exports are written; a save dialog when none is set.
    void SetFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }

    // Column layouts under Sys/. LoadLayout sets the hint and loads
    // "Sys/" + name + roleId + ".vn", else "Sys/" + name + ".vn", else
    // default columns; a damaged file gives default columns. True when a
    // file was found.
    bool LoadLayout(const QString& name, const QString& roleId);
    // Only "Sys/" + name + ".vn"; false (and nothing changed) when missing.
    bool LoadLayoutFile(const QString& name);
    static bool LayoutFileExists(const QString& name, const QString& roleId = QString());
    // Default columns: every field as it comes.
    void ClearColumns();
    void ApplyLayout(const TGridLayout& layout);
    // The layout as shown: column order and widths of the view.
    TGridLayout CurrentLayout() const;
    // Writes the current layout to the file it came from, else to the
    // role's file (the plain file when no role is known).
    bool SaveLayout();
    QString LayoutFile() const { return m_layoutFile; }

    // [DGFOOTER] <name> of SYS_HQ.ini ("Y" unless set): footer row and sums.
    void ApplyFooterSetting(const QString& name);
    void SetFooterVisible(bool on);
    bool FooterVisible() const { return m_footerOn; }
    // The footer sum of the last column showing the field, or "0".
    QString FooterSumText(const QString& field) const;
    // Opens [OUTLOOKSQL] <name> of SYS_HQ.ini; closes the query when empty.
    bool OpenFirstQuery(const QString& name);

    void SetFilterRowVisible(bool on);
    bool FilterRowVisible() const;
    // The filter of one field, as typed in its filter-row edit.
    bool SetFilterText(const QString& field, const QString& text);
    // The filter-row edit of a field (Enter applies it); null when not shown.
    QLineEdit* FilterEdit(const QString& field) const;
    void ClearFilter();

    // Find: the next row after the current one (or from it) whose column
    // (-1: any shown column) contains the text; false when none.
    bool FindNext(const QString& text, int column = -1, bool includeCurrent = false);
    void ShowFindBar(const QString& text = QString());

    void SetRowSelect(bool rows);
    void SelectAll();
    // Copies the selected cells as tab-separated text.
    void CopySelection();

    QMenu* PopupMenu() const { return m_menu; }
    // The menu item with this caption (复制, 全选, 查找, 过滤, 列设置, 导出, 打印, 图表, 显示合计数).
    QAction* MenuAction(const QString& caption) const;

    // Export without a right test: for the module's export action after it
    // checked its right. Asks for the file in the folder of the user's last
    // export; the chosen file type decides the format.
    bool Export();
    // The file written for a name chosen with a file type such as
    // "CSV 文件 (*.csv)": the type's extension is added unless the name has
    // it. Without a type the name's own extension decides (.xlsx when none).
    static QString ExportFilePath(const QString& chosen, const QString& nameFilter);
    // The user whose last export folder is remembered (OptionList.ini,
    // [导出目录]); set at login.
    static void SetSettingsUser(const QString& userId);
    static QString LastExportFolder();
    // Writes an .xlsx, .csv or .pdf file (by extension) of the shown
    // columns and all rows in the current order and filter.
    bool ExportToFile(const QString& path);
    TGridExportData ExportData() const;
    // Column editor (right "表格显示内容设置"); saves the layout on OK.
    void ShowColumnEditor();
    void ShowChart();
    // The menu's print and export: the module's right first.
    void PrintFromMenu();
    void ExportFromMenu();

signals:
    void CurrentRowChanged(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void connectQuery();
    void onAboutToReset();
    void onReset();
    void applyWidths();
    void fitSums();
    void relayoutBars();
    void onSortIndicator(int column, Qt::SortOrder order);
    bool checkRight(const QString& right) const;
    void findFromBar(bool includeCurrent);
    void moveTo(int row, int column);
    QList<int> visualColumns() const;
    QString askExportFile(const QString& suggested, QString* nameFilter);

    TVnGridQuery* m_query = nullptr;
    TVnGridQuery* m_ownQuery = nullptr;
    QTableView* m_view = nullptr;
    TGridFilterRow* m_filterRow = nullptr;
    TGridFooter* m_footer = nullptr;
    QWidget* m_findBar = nullptr;
    QLineEdit* m_findEdit = nullptr;
    QComboBox* m_findColumn = nullptr;
    QLabel* m_findStatus = nullptr;
    QMenu* m_menu = nullptr;
    QString m_hint;
    QString m_moduleName;
    QString m_roleId;
    QString m_layoutFile;
    RightCheck m_rightCheck;
    FileChooser m_fileChooser;
    bool m_footerOn = true;
    QStringList m_shownFields;
    QByteArray m_headerState;
};
