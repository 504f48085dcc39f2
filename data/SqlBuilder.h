#pragma once
#include "DbError.h"
#include "VnDataSetCheckValue.h"
#include "VnDbExport.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

class QWidget;
class TADOCachedControl;
class TDBAction;
class TVnQuery;

enum TUpdateKind { ukModify, ukInsert, ukDelete };

// A statement with its bound parameters: values never enter the text.
struct VNDB_EXPORT TSqlStatement {
    QString sql;
    QVariantList params;
    bool isEmpty() const { return sql.isEmpty(); }
};

// One column of an entry form: the table column, its value, its rules, and
// the control that shows it (none: the value is set by the caller).
//
// Controls read and written (GetControlValue / SetControlValue):
//   QPlainTextEdit, QTextEdit     plain text
//   QComboBox                     editable: its text; list style: writing a
//                                 value missing from the items adds it
//   QSpinBox                      the integer
//   QCheckBox                     "1" checked, "0" not
//   TVnDateEdit, QDateTimeEdit    "yyyy-MM-dd" (dtDate) or with the time;
//                                 a cleared check box reads "null"; the
//                                 dynamic property "tag" = 8 makes the
//                                 column dtDateTime
//   QLineEdit, QLabel             the text
//   others                        the property "text" when there is one
class VNDB_EXPORT TSQLColumnItem {
public:
    QPointer<QWidget> Control;
    QString Value;
    QString Msg;
    bool AllowNull = true;
    TDataType DataType = dtString;
    QString Name;
    int MaxLength = 0;

    // The control's value (Value itself when no control is bound).
    QString GetControlValue();
    // Shows Value in the control.
    void SetControlValue();
    // Checks Value: shows the message (caption "提示"), focuses the control
    // and yields false when it fails.
    bool CheckValue();
    // The caption used in messages: Msg, else the control's hint.
    QString Caption() const;
    void SetControl(QWidget* control);
    void SetMaxLength(int length);
};

// Binds the edit controls of an entry form to the columns of one table,
// checks their values and builds the INSERT, UPDATE or DELETE statement.
// Without controls it works on the Values the caller sets (import, tests).
//
// Table and column names come from code, bindings or shipped settings and
// are checked to be plain names; every value is a bound parameter.
class VNDB_EXPORT TSqlBuilder : public QObject {
    Q_OBJECT
public:
    explicit TSqlBuilder(QObject* owner = nullptr);

    QList<TSQLColumnItem> Columns; // the first column is the record's id
    TUpdateKind UpdateKind = ukInsert;
    QString TableName;
    bool UseCondition = true;
    // The where-clause of UPDATE and DELETE: text from code with "?" for
    // each value of ConditionParams. SetKeyCondition fills both.
    QString ConditionExp;
    QVariantList ConditionParams;
    TVnQuery* DataSet = nullptr;
    QObject* ControlOwner = nullptr; // default: the builder's owner
    bool HasGetValue = false;

    void SetKeyCondition(const QString& keyColumn, const QString& keyValue);
    // Reads the controls, then checks every column but the first; stops at
    // the first failure (shown).
    bool CheckValue();
    // Copies each bound control's value into its column (once until the next
    // CheckValue or until HasGetValue is set back to false).
    void GetValue();
    // The statement for UpdateKind. Throws TDbError "没有设置字段对应控件!"
    // without columns and for a name that is not a plain identifier.
    // ukInsert leaves out empty values (the table's defaults apply);
    // ukModify writes every column ('' for empty text, NULL for empty
    // numbers and dates); ukDelete needs a condition (else empty).
    TSqlStatement GetSQL();
    // DataSet's current record -> Values -> controls.
    void ToControl();
    // Controls -> Values -> the current row of `lines` (ukInsert appends a row).
    void ToDataSet(TADOCachedControl* lines);
    // Binds every column to the control named column + "W" (no letter case)
    // below ControlOwner; a later match replaces an earlier one. A column
    // bound to a date picker becomes a date column.
    void SetAllControl();
    void ClearAllControl();
    // Rebuilds Columns from TableName's columns (types from the database;
    // binary columns left out), or from DataSet's field names when no table
    // is set. Names are upper-cased.
    void GetDataSetFields(TDBAction* db = nullptr);
    TSQLColumnItem* ColumnByName(const QString& name);

    // The columns of a table with their types, read from an empty query.
    static QList<TSQLColumnItem> TableColumns(TDBAction* db, const QString& table);
    // Plain identifier (letters, digits, "_"; a table may carry "$SOFT_DATA.").
    static bool IsPlainName(const QString& name, bool table = false);
};
