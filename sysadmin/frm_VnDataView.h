#pragma once
#include "VnForm.h"
#include "VnQuery.h"
#include "VnSoftSystemExport.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

// The data viewer: tables and views, their columns and rows, typed queries
// (read-only), modification scripts (one transaction) and statements
// generated from rows. Every action needs "数据管理_数据查看".
class VNSOFTSYSTEM_EXPORT TfrmVnDataView : public TVnForm {
    Q_OBJECT
public:
    static const QString SamplesObjType; // "SQL范例配置文件"

    explicit TfrmVnDataView(QWidget* parent = nullptr);

    void FormShow();
    void lbTbClick(const QString& table);
    void ColumnGridClick(int row);
    void btnQueryClick();
    void btnRunQueryClick();  // 执行查询语句
    bool btnRunScriptClick(); // 执行修改语句
    void btnClearClick();
    void btnAllColumnsClick();
    void GetClearStatements(); // 获取清空语句
    void GetInsertSql();       // the current row
    void GetAllInsertSql();
    void GetDeleteSql();
    void SortByColumn(int column);
    bool SaveSamples();
    // The built-in reference text for the connection's engine.
    QString ReferenceText() const;

    const TVnQuery& Result() const { return FResult; }
    // The result row shown in grid row `gridRow` (sorting moves rows).
    int ResultRow(int gridRow) const;
    QString SortText() const { return FSortText; }

    QListWidget* lbTb;
    QLineEdit* tbName;
    QGroupBox* gbColumns;
    QTableWidget* sgColumns;
    QLineEdit* edFile;
    QLineEdit* edNr;
    QPushButton* btnQuery;
    QCheckBox* cbLike;
    QCheckBox* cbNumeric;
    QTabWidget* PageControl;
    QWidget* TabSheet1;
    QWidget* tsSamples;
    QWidget* tsView;
    QPushButton* btnRunQuery;
    QPushButton* btnStructure;
    QPushButton* btnClear;
    QPushButton* btnAllColumns;
    QPushButton* btnRunScript;
    QPlainTextEdit* mmSql;
    QPlainTextEdit* mmIni;
    QPlainTextEdit* mmView;
    QTableWidget* dbgResult;

private:
    QWidget* buildLeft();
    QWidget* buildColumns();
    QWidget* buildPages();
    void buildResultGrid();
    bool allowed() const;
    // Runs a read-only statement and shows its rows; false on an error (shown).
    bool openResult(const QString& sql, const QVariantList& params = {});
    void showResult();
    void appendStatement(const QString& statement);
    int currentResultRow() const;
    bool isView(const QString& table) const;

    TVnQuery FResult;
    QString FSortText;
    QStringList FViews;
};

VNSOFTSYSTEM_EXPORT void ShowVnDbViewForm();
