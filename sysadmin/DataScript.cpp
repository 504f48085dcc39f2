/*
 * Splits typed SQL scripts into statements, runs them in one transaction, and builds insert and
 * delete statements from result rows. SplitStatements reads one character at a time and copies
 * quoted and dollar-quoted runs whole while dropping comments, so a ";" ends a statement only
 * outside them. RunInOneTransaction checks every statement before it executes any. ValueLiteral
 * writes each cell as SQL text for InsertStatement and DeleteStatement.
 */
#include "DataScript.h"
#include "SqlDialect.h"
#include "SqlValue.h"
#include "VnDbAction.h"
#include <QRegularExpression>

namespace DataScript {

namespace {

bool isIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == '_';
}

// Index just past a quoted run that starts at `i` with `quote`; a doubled
// quote stays inside. With backslashEscapes (PostgreSQL E'…') "\'" does too.
int skipQuoted(const QString& s, int i, QChar quote, bool backslashEscapes) {
    // An unterminated quote runs to the end of the text. A doubled quote, as in 'it''s', is
    // stepped over; with backslash escapes, the character after a backslash is stepped over too.
    for (int j = i + 1; j < s.size(); ++j) {
        if (backslashEscapes && s[j] == '\\') {
            ++j;
            continue;
        }
        if (s[j] == quote) {
            if (j + 1 < s.size() && s[j + 1] == quote) {
                ++j;
                continue;
            }
            return j + 1;
        }
    }
    return int(s.size());
}

// A PostgreSQL dollar tag ($$ or $name$) starting at `i`, or empty.
QString dollarTag(const QString& s, int i) {
    // A $ right after a letter, digit or underscore cannot open a tag. Digits may follow only
    // after the first character of the name, so "$1" is not a tag but "$$" and "$body$" are.
    if (i > 0 && isIdentifierChar(s[i - 1]))
        return QString();
    int j = i + 1;
    while (j < s.size() && (s[j].isLetter() || s[j] == '_' || (j > i + 1 && s[j].isDigit())))
        ++j;
    return j < s.size() && s[j] == '$' ? s.mid(i, j - i + 1) : QString();
}

bool isEscapeStringStart(const QString& s, int i) {
    // The E must not end a longer word, so E'…' counts but a quote after "type" does not.
    return i > 0 && (s[i - 1] == 'E' || s[i - 1] == 'e') && (i == 1 || !isIdentifierChar(s[i - 2]));
}

void addStatement(QStringList& out, const QString& text) {
    const QString t = text.trimmed();
    if (!t.isEmpty())
        out << t;
}

bool steersTransaction(const QString& statement) {
    // Statements arrive here trimmed, so the keyword is at the start; \b stops words such as
    // "beginning" from matching.
    static const QRegularExpression control(
        QStringLiteral("^(begin|commit|rollback|end|savepoint|release|start\\s+transaction|abort)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return control.match(statement).hasMatch();
}

} // namespace

QStringList SplitStatements(const QString& script) {
    QStringList out;
    QString current;
    int i = 0;
    while (i < script.size()) {
        const QChar c = script[i];
        if (c == '\'' || c == '"') {
            const int end = skipQuoted(script, i, c, c == '\'' && isEscapeStringStart(script, i));
            current += script.mid(i, end - i);
            i = end;
        } else if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
            const int end = script.indexOf('\n', i);
            // The newline itself is left for the next step. The space stands in for the comment so
            // the words on either side stay apart.
            i = end < 0 ? int(script.size()) : end;
            current += ' ';
        } else if (c == '/' && i + 1 < script.size() && script[i + 1] == '*') {
            const int end = script.indexOf("*/", i + 2);
            // An unterminated block comment, like an unterminated dollar quote, takes the rest of
            // the script.
            i = end < 0 ? int(script.size()) : end + 2;
            current += ' ';
        } else if (c == '$' && !dollarTag(script, i).isEmpty()) {
            const QString tag = dollarTag(script, i);
            const int close = script.indexOf(tag, i + tag.size());
            const int end = close < 0 ? int(script.size()) : close + int(tag.size());
            current += script.mid(i, end - i);
            i = end;
        } else if (c == ';') {
            addStatement(out, current);
            current.clear();
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    // The text after the last ";" is also a statement, so "a;;b" gives "a" and "b".
    addStatement(out, current);
    return out;
}

bool RunInOneTransaction(TDBAction* db, const QString& script, QString* error) {
    const QStringList statements = SplitStatements(script);
    // error must not be null, because every failure path writes to it.
    if (statements.isEmpty()) {
        *error = QStringLiteral("SQL脚本是空的，没有执行。");
        return false;
    }
    // Every statement is checked before any of them runs, so a refused script changes nothing.
    for (const QString& s : statements) {
        if (steersTransaction(s)) {
            *error = QStringLiteral("脚本整体在一个事务中执行，请不要在脚本中写事务语句：") + s;
            return false;
        }
    }
    // current is declared outside the try so the handler can name the failing statement: a failure
    // in the third gives 3.
    int current = 0;
    try {
        TDbTransaction tx(db);
        for (; current < statements.size(); ++current) {
            TVnQuery ignored;
            db->ExecuteTyped(statements[current], ignored);
        }
        tx.commit();
    } catch (const TDbError& e) {
        *error = QStringLiteral("SQL脚本执行失败!第 %1 条语句出错，全部修改已撤销。\n").arg(current + 1) +
                 e.message();
        return false;
    }
    return true;
}

QString ValueLiteral(const SqlDialect& dialect, const QVariant& value) {
    // An invalid QVariant and a null one of any type both give the null literal.
    if (value.isNull() || !value.isValid())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return SqlValue::Integer(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return SqlValue::Number(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QByteArray:
        return dialect.blobLiteral(value.toByteArray());
    case QMetaType::QDateTime:
        return SqlValue::DateTime(value.toDateTime());
    case QMetaType::QDate:
        return SqlValue::Date(value.toDate());
    // Every other type, including text and times, becomes quoted text from toString().
    default:
        return SqlValue::Quoted(value.toString());
    }
}

QString InsertStatement(const SqlDialect& dialect, const QString& table, const TVnQuery& rows, int row) {
    // An out-of-range row, or any column name that is not a plain identifier, gives empty text
    // rather than a partial statement.
    if (!TDBAction::IsPlainIdentifier(table) || row < 0 || row >= rows.RecordCount())
        return QString();
    QStringList values;
    for (int c = 0; c < rows.FieldCount(); ++c) {
        if (!TDBAction::IsPlainIdentifier(rows.FieldNames().at(c)))
            return QString();
        values << ValueLiteral(dialect, rows.Value(row, c));
    }
    return "insert into " + table + "(" + rows.FieldNames().join(',') + ") values(" + values.join(',') + ")";
}

QString DeleteStatement(const SqlDialect& dialect, const QString& table, const TVnQuery& rows, int row) {
    if (!TDBAction::IsPlainIdentifier(table) || rows.FieldCount() == 0 || row < 0 ||
        row >= rows.RecordCount() || !TDBAction::IsPlainIdentifier(rows.FieldNames().first()))
        return QString();
    const QVariant key = rows.Value(row, 0);
    // "= null" matches no row in SQL, so a null key is tested with "is null". Only the first
    // column is the key, so every row sharing its value is deleted.
    const QString condition = key.isNull() ? QStringLiteral(" is null") : "=" + ValueLiteral(dialect, key);
    return "delete from " + table + " where " + rows.FieldNames().first() + condition;
}

} // namespace DataScript
