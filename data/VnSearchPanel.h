#pragma once
#include "SearchStatement.h"
#include "VnDbExport.h"
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QMenu;
class QToolButton;
class TVnQuery;

// The one-line search bar above a module's grid. It builds a complete
// SELECT from the search definition file (Search.ini: the field-list
// section of TableName or its alias, the FROM source under "数据库定义"),
// hands it to its result target and raises OnSearch.
//
// Wiring by a module frame:
//   panel->TableName = moduleName;
//   panel->Init();
//   // either a query of our own result sets …
//   panel->SearchResult = &query;
//   // … or any target that takes SQL text, such as the module's grid:
//   panel->SetOpenStatement([grid](const QString& sql) { return grid->OpenSql(sql); });
//   connect(panel, &TVnSearchPanel::OnSearch, frame, &Frame::afterSearch);
// The open target yields false when the statement failed (and has shown
// why); the panel then reports the search as failed and raises no OnSearch.
class VNDB_EXPORT TVnSearchPanel : public QWidget {
    Q_OBJECT
public:
    using OpenStatement = std::function<bool(const QString& sql)>;

    explicit TVnSearchPanel(QWidget* parent = nullptr);

    // Key of the search definition; set before Init.
    QString TableName;
    // The search definition file (Config/Search.ini of the program home).
    QString IniFileName;
    // The query that receives the rows when no open target is set; not owned.
    TVnQuery* SearchResult = nullptr;
    // The alias section found in "查询转换" for TableName, empty when none.
    QString sTbTmp;

    // Replaces the default target (CurDBAction->SelectTable into SearchResult).
    void SetOpenStatement(OpenStatement open) { m_open = std::move(open); }

    QComboBox* CBFieldName;
    QComboBox* CBExpresstion;
    QComboBox* SearchParam;
    QDateTimeEdit* DateStart;
    QDateTimeEdit* DateEnd;
    QLabel* DateLabel;
    QToolButton* SearchButton;
    QToolButton* FSearchMBtn;
    QCheckBox* Mistiness;
    QMenu* FieldSetMenu;
    QMenu* DateSetMenu;

    // Loads the field list and prepares the first field.
    void Init();
    // The statement for the current settings; empty when the user declines
    // the search-all question or a value is refused (with a message).
    QString PreSearch();
    // Opens the statement into the result target; false when it failed. The
    // default target runs only a single SELECT, in read-only mode.
    bool ExecuteSearch(const QString& statement);
    void SearchParamVisible(bool showValueEditor, const QString& fieldType);
    // Fills the pickers with a preset computed from `now`.
    void ApplyDatePreset(TDatePreset preset, const QDateTime& now);

signals:
    // Raised after a successful quick search.
    void OnSearch(TVnSearchPanel* sender);

public slots:
    void CBFieldNameChange();
    void CBExpresstionChange();
    void SearchButtonClick();
    void OnMSearchClick();
    void FieldSetClick();
    void DateSet_TodayClick();
    void DateSet_YesterdayClick();
    void DateSet_CurMonClick();
    void DateSet_OldMonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSearchDefinition definition() const;
    TSearchField selectedField() const;
    void showValueEditorForField(const TSearchField& field);
    void attachDateMenu(QDateTimeEdit* picker);

    OpenStatement m_open;
};
