/*
 * Saves and deletes the records of entities described in EntityParams.ini. TEntityParams::Read
 * loads the table, key, numbering, duplicate, required and fixed-value settings, and Problem
 * checks every name before it is spliced into SQL text. TEntitySave::Run validates, opens a
 * transaction, tests for duplicates, draws a key and number for a new record, and inserts or
 * updates the head row under guards built from Original, which ReadRow fills. It then applies
 * Lines and AfterHead before committing. Refusals travel as TEntityRefusal and database errors as
 * TDbError, and both end as a TEntityOutcome message that can be shown as a warning.
 */
#include "EntityService.h"
#include "ADOCachedControl.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include "VnNumbering.h"
#include <QRegularExpression>

namespace {

const QString kChangedUnderneath =
    QStringLiteral("对不起，该资料已被其他用户修改或删除，请关闭后重新打开再保存！");
const QString kGone = QStringLiteral("对不起，该资料不存在或已被其他用户删除！");
const QString kNoConnection = QStringLiteral("数据库连接失败，请检查网络设置！");

// Thrown inside Run and DeleteEntity and caught there, so every refusal leaves the open
// transaction uncommitted.
[[noreturn]] void refuse(const QString& text) {
    throw TEntityRefusal{text};
}

// Blank and whitespace-only items are dropped and the rest are trimmed: "a, ,b" gives a and b.
QStringList splitList(const QString& text) {
    QStringList out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

QString table(const TEntityParams& p) {
    return TDBAction::Prefix() + p.TableName;
}

const TSQLColumnItem* findColumn(const QList<TSQLColumnItem>& columns, const QString& name) {
    for (const TSQLColumnItem& c : columns)
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QVariant originalOf(const QHash<QString, QVariant>& original, const QString& name) {
    // Keys are upper case because ReadRow stores field names that way, which makes lookups
    // independent of letter case.
    return original.value(name.toUpper());
}

// The value a unique index refused, read from the error text (PostgreSQL
// "Key (col)=(value) already exists", SQLite "failed: T.col, T.col2");
// `fallback` when the text names none.
QString refusedValue(const QString& error, const QList<TSQLColumnItem>& columns, const QString& fallback) {
    static const QRegularExpression pg(QStringLiteral("Key \\((.+)\\)=\\((.*)\\) already exists"));
    if (const auto m = pg.match(error); m.hasMatch())
        return m.captured(2);
    static const QRegularExpression lite(
        QStringLiteral("UNIQUE constraint failed: (\\w+\\.\\w+(?:, \\w+\\.\\w+)*)"));
    QStringList values;
    // For SQLite, each table.column listed is looked up among the saved columns and its submitted
    // value is taken. For example, "failed: T.Code, T.Name" with values A1 and B2 gives A1、B2, and
    // unknown columns are skipped.
    if (const auto m = lite.match(error); m.hasMatch()) {
        for (const QString& part : m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const TSQLColumnItem* c = findColumn(columns, part.trimmed().section(QLatin1Char('.'), -1)))
                values << c->Value;
    }
    return values.isEmpty() ? fallback : values.join(QStringLiteral("、"));
}

QString finishOutcome(TEntityOutcome& outcome, bool show) {
    if (!outcome.ok && show)
        Msg::warn(outcome.message);
    return outcome.message;
}

} // namespace

TEntityParams TEntityParams::Read(const QString& caption) {
    const QString file = IniInfo::EntityParamsIni();
    TEntityParams p;
    p.Caption = caption;
    // A missing section returns params with only Caption set, which Problem then reports as having
    // no settings.
    if (!IniInfo::SectionExists(file, caption))
        return p;
    auto read = [&](const char* key) {
        return IniInfo::ReadString(file, caption, QString::fromUtf8(key)).trimmed();
    };
    p.TableName = read("表名");
    p.KeyField = read("主键");
    p.DeleteMessage = read("删除提示");
    p.NumberFlag = read("编号标识");
    p.SameParamField = read("检查是否相同字段");
    p.NumberField = read("编号字段");
    p.RequiredFields = splitList(read("必填字段"));
    // Each item splits at its first '=', so a=b=c gives column a with value b=c.
    for (const QString& pair : splitList(read("固定值")))
        p.FixedValues << qMakePair(pair.section(QLatin1Char('='), 0, 0).trimmed(),
                                   pair.section(QLatin1Char('='), 1).trimmed());
    // Each entry maps a caption (the key) to a column name (the value), and CaptionOf and ColumnOf
    // rely on that order.
    for (const auto& kv : IniInfo::ReadSectionValues(file, caption + QStringLiteral("_字段名称")))
        p.FieldCaptions << qMakePair(kv.first.trimmed(), kv.second.trimmed());
    return p;
}

QString TEntityParams::Problem() const {
    if (TableName.isEmpty() || KeyField.isEmpty())
        return QStringLiteral("对不起，%1 中没有【%2】的设置！").arg(IniInfo::EntityParamsIni(), Caption);
    QStringList names{KeyField, SameParamField, NumberField};
    names += RequiredFields;
    for (const auto& fixed : FixedValues)
        names << fixed.first;
    for (const auto& caption : FieldCaptions)
        names << caption.second;
    // Table and column names are concatenated into statements rather than bound, so each must pass
    // IsPlainName. Empty optional names are allowed.
    if (!TSqlBuilder::IsPlainName(TableName))
        return QStringLiteral("对不起，【%1】的表名不正确：%2").arg(Caption, TableName);
    for (const QString& n : names)
        if (!n.isEmpty() && !TSqlBuilder::IsPlainName(n))
            return QStringLiteral("对不起，【%1】的列名不正确：%2").arg(Caption, n);
    return QString();
}

QString TEntityParams::CaptionOf(const QString& column) const {
    for (const auto& c : FieldCaptions)
        if (c.second.compare(column, Qt::CaseInsensitive) == 0)
            return c.first;
    return column;
}

QString TEntityParams::ColumnOf(const QString& captionOrColumn) const {
    const QString wanted = captionOrColumn.trimmed();
    for (const auto& c : FieldCaptions)
        if (c.first == wanted || c.second.compare(wanted, Qt::CaseInsensitive) == 0)
            return c.second;
    // Text that is neither a known caption nor a known column is used as a column name only if it
    // is a plain name. Otherwise it becomes empty, which ImportEntityCsv reports as an unknown
    // field.
    return TSqlBuilder::IsPlainName(wanted) ? wanted : QString();
}

QString DuplicateMessage(const QString& value) {
    return QStringLiteral("对不起，已存在〖%1〗的资料!").arg(value);
}

bool TEntitySave::ReadRow(TDBAction* db, const TEntityParams& params, const QString& key,
                          QHash<QString, QVariant>* original) {
    TVnQuery q;
    // The key is bound as a number. When no row is found, *original is left empty and the result
    // is false.
    db->Query("select * from " + table(params) + " where " + params.KeyField + "=?",
              {VnValueCheck::Bound(key, dtNumber)}, q);
    original->clear();
    if (q.IsEmpty())
        return false;
    q.First();
    const QStringList fields = q.FieldNames();
    for (int i = 0; i < fields.size(); ++i)
        original->insert(fields[i].toUpper(), q.Field(i).Value());
    return true;
}

void TEntitySave::testDuplicate(TDBAction* db, const QString& value) const {
    QString sql = "select " + Params.KeyField + " from " + table(Params) + " where " +
                  db->Dialect().equalsIgnoreCase(Params.SameParamField, "?");
    QVariantList params{value};
    if (!IsNew) {
        sql += " and " + Params.KeyField + "<>?";
        params << VnValueCheck::Bound(KeyValue, dtNumber);
    }
    TVnQuery q;
    db->Query(sql + db->Dialect().forUpdate(), params, q);
    if (!q.IsEmpty())
        refuse(DuplicateMessage(value));
}

QString TEntitySave::drawNumber(TDBAction* db) const {
    // Checked here so that a missing rule is told once, as this save's refusal.
    TVnQuery rule;
    db->Query("select Numbering_ID from " + TDBAction::Prefix() + "APP_Numbering where Numbering_Flag=?",
              {Params.NumberFlag}, rule);
    if (rule.IsEmpty())
        refuse(QStringLiteral("没有指定标识为“%1”编号").arg(Params.NumberFlag));
    const QString number = TNumbering::DrawNumber(Params.NumberFlag); // joins this transaction
    // An empty number from DrawNumber is refused with the same text as a missing rule.
    if (number.isEmpty())
        refuse(QStringLiteral("没有指定标识为“%1”编号").arg(Params.NumberFlag));
    return number;
}

void TEntitySave::insertHead(TDBAction* db, const QString& key, const QString& number) const {
    QStringList names{Params.KeyField}, marks{QStringLiteral("?")};
    QVariantList params{VnValueCheck::Bound(key, dtNumber)};
    auto add = [&](const QString& name, const QVariant& value) {
        names << name;
        marks << QStringLiteral("?");
        params << value;
    };
    // The key goes first from the argument, so a key column among Columns is skipped. The number
    // column is skipped only when a number was drawn, and Run draws one only when that column's
    // value is blank.
    for (const TSQLColumnItem& c : Columns) {
        if (c.Name.compare(Params.KeyField, Qt::CaseInsensitive) == 0)
            continue;
        if (!number.isEmpty() && c.Name.compare(Params.NumberField, Qt::CaseInsensitive) == 0)
            continue;
        if (c.Value.isEmpty())
            continue; // the table's default applies
        add(c.Name, VnValueCheck::Bound(c.Value, c.DataType));
    }
    if (!number.isEmpty())
        add(Params.NumberField, number);
    // A fixed value is added only for a column not already named, so a submitted non-empty value
    // or the drawn number takes precedence over it.
    for (const auto& fixed : Params.FixedValues)
        if (!names.contains(fixed.first, Qt::CaseInsensitive))
            add(fixed.first, fixed.second);
    db->Exec("insert into " + table(Params) + "(" + names.join(',') + ")values(" + marks.join(',') + ")",
             params);
}

void TEntitySave::updateHead(TDBAction* db, const QString& key) const {
    QStringList pairs;
    QVariantList params;
    QStringList guards;
    QVariantList guardParams;
    for (const TSQLColumnItem& c : Columns) {
        // Only columns present in the row read by ReadRow take part; with an empty Original, no
        // column is set or guarded.
        if (c.Name.compare(Params.KeyField, Qt::CaseInsensitive) == 0 || !Original.contains(c.Name.toUpper()))
            continue;
        const QVariant before = originalOf(Original, c.Name);
        const QString was = VnValueCheck::Normalised(before, c.DataType);
        // Both sides are normalised for the column's type before comparing, so only real changes
        // are written.
        if (VnValueCheck::Normalised(VnValueCheck::Bound(c.Value, c.DataType), c.DataType) != was) {
            pairs << c.Name + "=?";
            params << VnValueCheck::Bound(c.Value, c.DataType);
        }
        // The row must still hold what the user saw, whatever was edited:
        // approval, payment or another workstation's edit refuse this save.
        if (before.isNull()) {
            // A null original needs "is null", because =? with a null parameter matches no row.
            guards << c.Name + " is null";
        } else {
            guards << c.Name + "=?";
            // Strings are compared with the value as read; other types are compared with the
            // normalised value, bound again for their type.
            guardParams << (c.DataType == dtString ? before : VnValueCheck::Bound(was, c.DataType));
        }
    }
    if (pairs.isEmpty())
        pairs << Params.KeyField + "=" + Params.KeyField; // nothing edited: still test the row
    QString sql = "update " + table(Params) + " set " + pairs.join(',') + " where " + Params.KeyField + "=?";
    params << VnValueCheck::Bound(key, dtNumber);
    for (const QString& g : guards)
        sql += " and " + g;
    params += guardParams;
    // The result of Exec is taken as the number of rows changed. Zero means the key is gone or a
    // guarded column no longer holds the value that was read.
    if (db->Exec(sql, params) == 0)
        refuse(kChangedUnderneath);
}

TEntityOutcome TEntitySave::Run() {
    TEntityOutcome outcome;
    TDBAction* db = CurDBAction;
    const TSQLColumnItem* same = findColumn(Columns, Params.SameParamField);
    // SameParamValue, when given, overrides the value of the duplicate-test column.
    const QString sameValue = !SameParamValue.isEmpty() ? SameParamValue : same ? same->Value : QString();
    try {
        if (!db || !db->IsOpen())
            throw TDbError(kNoConnection);
        if (const QString problem = Params.Problem(); !problem.isEmpty())
            refuse(problem);
        for (const TSQLColumnItem& c : Columns)
            if (!TSqlBuilder::IsPlainName(c.Name))
                refuse(QStringLiteral("对不起，【%1】的列名不正确：%2").arg(Params.Caption, c.Name));
        if (!IsNew && KeyValue.isEmpty())
            refuse(kGone);
        for (const QString& required : Params.RequiredFields) {
            const TSQLColumnItem* c = findColumn(Columns, required);
            // A new record needs every required field. An edit checks only the required fields it
            // submits, since the others stay as stored.
            if (IsNew || c) {
                const QString problem = VnValueCheck::Problem(c ? c->Value : QString(), dtString, false,
                                                              Params.CaptionOf(required));
                if (!problem.isEmpty())
                    refuse(problem);
            }
        }
        TDbTransaction tx(db);
        // The duplicate test runs inside the transaction, after the checks that need no database.
        if (!Params.SameParamField.isEmpty() && !VnValueCheck::IsEmptyValue(sameValue))
            testDuplicate(db, sameValue.trimmed());
        QString key = KeyValue;
        QString number;
        if (IsNew) {
            if (key.isEmpty()) {
                key = db->GetTbId(table(Params), Params.KeyField);
            }
            const TSQLColumnItem* numberColumn = findColumn(Columns, Params.NumberField);
            // A number is drawn only when both numbering settings exist and the number column is
            // absent or blank, so a number typed by the user is kept.
            if (!Params.NumberFlag.isEmpty() && !Params.NumberField.isEmpty() &&
                (!numberColumn || numberColumn->Value.trimmed().isEmpty()))
                number = drawNumber(db);
            insertHead(db, key, number);
        } else {
            updateHead(db, key);
        }
        if (Lines)
            Lines->ApplyUpdates(db, key);
        if (AfterHead)
            AfterHead(db, key);
        tx.commit();
        // Lines confirm their changes only after the commit succeeds; on any failure, the code
        // below reverts the ids they drew.
        if (Lines)
            Lines->CommitUpdates();
        outcome.ok = true;
        outcome.keyValue = key;
        outcome.number = number;
        return outcome;
    } catch (const TEntityRefusal& r) {
        outcome.message = r.text;
    } catch (const TDbError& e) {
        // A unique-index violation reads as a duplicate message naming the refused value, and it
        // is not flagged as dbFailure.
        if (db && db->Dialect().isUniqueViolation(e.message())) {
            outcome.message = DuplicateMessage(refusedValue(e.message(), Columns, sameValue.trimmed()));
        } else {
            outcome.dbFailure = true;
            outcome.message = QStringLiteral("对不起,数据保存失败!\n") + e.message();
        }
    }
    if (Lines)
        Lines->RevertDrawnIds();
    finishOutcome(outcome, ShowMessage);
    return outcome;
}

TEntityOutcome DeleteEntity(const TEntityParams& params, const QString& key,
                            const std::function<QString(TDBAction*, const QString&)>& inUse,
                            const std::function<void(TDBAction*, const QString&)>& dependents,
                            bool showMessage) {
    TEntityOutcome outcome;
    TDBAction* db = CurDBAction;
    try {
        if (!db || !db->IsOpen())
            throw TDbError(kNoConnection);
        if (const QString problem = params.Problem(); !problem.isEmpty())
            refuse(problem);
        TDbTransaction tx(db);
        // inUse returns a reason to refuse, or an empty string to go on. dependents run before the
        // head delete in the same transaction, so dependent rows are removed first.
        if (inUse) {
            if (const QString why = inUse(db, key); !why.isEmpty())
                refuse(why);
        }
        if (dependents)
            dependents(db, key);
        // Zero deleted rows means the record is already gone, for instance because another user
        // removed it first.
        if (db->Exec("delete from " + table(params) + " where " + params.KeyField + "=?",
                     {VnValueCheck::Bound(key, dtNumber)}) == 0)
            refuse(kGone);
        tx.commit();
        outcome.ok = true;
        outcome.keyValue = key;
        return outcome;
    } catch (const TEntityRefusal& r) {
        outcome.message = r.text;
    } catch (const TDbError& e) {
        outcome.dbFailure = true;
        outcome.message = QStringLiteral("对不起,数据删除失败!\n") + e.message();
    }
    finishOutcome(outcome, showMessage);
    return outcome;
}
