#pragma once
#include "SqlBuilder.h"
#include "VnDbExport.h"
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TADOCachedControl;
class TDBAction;

// One section of Config/EntityParams.ini: how an entity is stored.
//   表名 table, 主键 key column, 删除提示 delete question, 编号标识 numbering
//   rule, 检查是否相同字段 column whose value must be unique (no letter case),
//   编号字段 the column that receives the drawn number, 必填字段 columns that
//   must not be empty (","-separated), 固定值 column=value pairs written on
//   every new row (","-separated); section [<entity>_字段名称]: caption =
//   column, for messages and import headers.
struct VNDB_EXPORT TEntityParams {
    QString Caption;
    QString TableName;
    QString KeyField;
    QString DeleteMessage;
    QString NumberFlag;
    QString SameParamField;
    QString NumberField;
    QStringList RequiredFields;
    QList<QPair<QString, QString>> FixedValues;
    QList<QPair<QString, QString>> FieldCaptions; // caption, column

    static TEntityParams Read(const QString& caption);
    // Why the entity cannot be used (unknown section, names that are not
    // plain identifiers); empty when it can.
    QString Problem() const;
    // The caption of a column (the column name when none is given).
    QString CaptionOf(const QString& column) const;
    // The column of a caption or of a column name (no letter case); empty
    // when neither.
    QString ColumnOf(const QString& captionOrColumn) const;
};

// "对不起，已存在〖value〗的资料!"
VNDB_EXPORT QString DuplicateMessage(const QString& value);

// The result of a save or delete: refused (message), failed in the
// database (dbFailure, message) or done (ok, the record's key and number).
struct VNDB_EXPORT TEntityOutcome {
    bool ok = false;
    bool dbFailure = false;
    QString message;
    QString keyValue;
    QString number;
};

// Thrown by a caller's hook to refuse the save; the text is shown.
struct VNDB_EXPORT TEntityRefusal {
    QString text;
};

// Saves one record of an entity in ONE transaction, in this order:
//  1. duplicate test of SameParamField (no letter case, the record itself
//     excluded; empty values are never tested),
//  2. the key (a new record without KeyValue draws one) and the number
//     (a new record whose number column is empty draws from 编号标识),
//  3. the head row: a new record inserts its non-empty values; an edit
//     writes only the columns whose value differs from Original and only
//     while every column of Original still holds its original value
//     (compare-and-set), else it is refused,
//  4. the cached lines (their ids too), 5. the caller's AfterHead.
// Any refusal or database error rolls all of it back; ids and numbers drawn
// by the save are forgotten, so nothing is burnt and a retry draws again. A
// unique-index violation reads as the duplicate message. The message is
// shown once (ShowMessage) and returned.
class VNDB_EXPORT TEntitySave {
public:
    TEntityParams Params;
    bool IsNew = true;
    QString KeyValue;
    QList<TSQLColumnItem> Columns;     // Name, Value, DataType of the table's columns
    QHash<QString, QVariant> Original; // edit: the row as read, names upper-cased
    QString SameParamValue;            // empty: the value of the SameParamField column
    TADOCachedControl* Lines = nullptr;
    std::function<void(TDBAction* db, const QString& key)> AfterHead;
    bool ShowMessage = true;

    TEntityOutcome Run();

    // Reads the row `key` of the entity's table (names upper-cased); false
    // when the row is gone.
    static bool ReadRow(TDBAction* db, const TEntityParams& params, const QString& key,
                        QHash<QString, QVariant>* original);

private:
    void testDuplicate(TDBAction* db, const QString& value) const;
    QString drawNumber(TDBAction* db) const;
    void insertHead(TDBAction* db, const QString& key, const QString& number) const;
    void updateHead(TDBAction* db, const QString& key) const;
};

// Deletes the record `key` and its dependents in ONE transaction: first the
// caller's "still in use?" test (returns the refusal text, or empty), then
// the dependents' deletes, then the row (by key, bound).
VNDB_EXPORT TEntityOutcome
DeleteEntity(const TEntityParams& params, const QString& key,
             const std::function<QString(TDBAction*, const QString&)>& inUse = {},
             const std::function<void(TDBAction*, const QString&)>& dependents = {}, bool showMessage = true);
