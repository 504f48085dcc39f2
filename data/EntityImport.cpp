/*
 * Reads a CSV file into rows with the line on which each row starts, then imports the rows after
 * the header as new records of one entity. Header fields are matched to table columns first, and
 * any unknown field stops the import before a transaction opens. Each data row is then checked and
 * saved through TEntitySave inside a single transaction, and every refusal is collected. The
 * transaction is committed only when no row was refused.
 */
#include "EntityImport.h"
#include "EntityService.h"
#include "VnDbAction.h"
#include <QFile>
#include <QStringDecoder>

namespace {

bool decode(const QByteArray& bytes, QString* text) {
    // Stateless UTF-8 decoding reports invalid bytes through hasError. In that case the whole file
    // is decoded again as GB18030, and an unavailable GB18030 codec fails the read.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString t = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder gb("GB18030");
        if (!gb.isValid())
            return false;
        t = gb.decode(bytes);
    }
    // The byte-order mark is dropped after either decoding, so it cannot become part of the first
    // header name.
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    *text = t;
    return true;
}

bool isBlankRow(const QStringList& row) {
    for (const QString& f : row)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

bool ReadCsvFile(const QString& path, QList<QStringList>* rows, QList<int>* lines, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取文件：") + path;
        return false;
    }
    QString text;
    if (!decode(f.readAll(), &text)) {
        *error = QStringLiteral("无法识别文件的编码：") + path;
        return false;
    }
    rows->clear();
    lines->clear();
    QStringList row;
    QString field;
    bool quoted = false;
    // line counts every newline, including those inside quoted fields. rowLine is the line on
    // which the current row began, and it is what refusals and the unclosed-quote error report.
    int line = 1, rowLine = 1;
    auto endRow = [&] {
        row << field;
        field.clear();
        if (!isBlankRow(row)) {
            rows->append(row);
            lines->append(rowLine);
        }
        row.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at the start of a field. Elsewhere it is an ordinary
        // character, and text after a closing quote is appended to the same field.
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r') {
            continue;
        } else if (c == u'\n') {
            endRow();
            rowLine = ++line;
        } else {
            field += c;
        }
    }
    if (quoted) {
        *error = QStringLiteral("第%1行：引号没有结束").arg(rowLine);
        return false;
    }
    // A last row without a final newline is still ended here; a file that ends in a newline has
    // nothing pending at this point.
    if (!field.isEmpty() || !row.isEmpty())
        endRow();
    return true;
}

TImportResult ImportEntityCsv(const QString& entity, const QString& path) {
    TImportResult result;
    const TEntityParams params = TEntityParams::Read(entity);
    if (const QString problem = params.Problem(); !problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    QList<QStringList> rows;
    QList<int> lines;
    if (!ReadCsvFile(path, &rows, &lines, &result.error))
        return result;
    if (rows.isEmpty()) {
        result.error = QStringLiteral("文件中没有资料：") + path;
        return result;
    }
    try {
        const QList<TSQLColumnItem> tableColumns = TSqlBuilder::TableColumns(CurDBAction, params.TableName);
        // Header: each field names a column of the table, by name or caption.
        QList<TSQLColumnItem> header;
        for (const QString& title : rows.first()) {
            const QString column = params.ColumnOf(title);
            const TSQLColumnItem* found = nullptr;
            // The loop has no break, so the last matching column wins. An empty column name from
            // ColumnOf never matches.
            for (const TSQLColumnItem& c : tableColumns)
                if (!column.isEmpty() && c.Name.compare(column, Qt::CaseInsensitive) == 0)
                    found = &c;
            if (!found) {
                result.refusals << TImportRefusal{
                    lines.first(), QStringLiteral("【%1】不是【%2】的字段").arg(title, entity)};
                continue;
            }
            TSQLColumnItem c = *found;
            c.Msg = params.CaptionOf(c.Name);
            header << c;
        }
        if (!result.refusals.isEmpty())
            return result;
        TDbTransaction tx(CurDBAction);
        for (int r = 1; r < rows.size(); ++r) {
            TEntitySave save;
            save.Params = params;
            save.ShowMessage = false;
            QString problem;
            for (int i = 0; i < header.size(); ++i) {
                TSQLColumnItem c = header[i];
                // value(i) gives an empty string when a row has fewer fields than the header;
                // fields beyond the header are ignored.
                c.Value = rows[r].value(i).trimmed();
                if (problem.isEmpty())
                    problem = VnValueCheck::Problem(c.Value, c.DataType, true, c.Msg);
                save.Columns << c;
            }
            if (problem.isEmpty()) {
                const TEntityOutcome outcome = save.Run();
                if (outcome.ok)
                    ++result.saved;
                // Run leaves the message empty on success, so only refused or failed rows add a
                // refusal.
                problem = outcome.message;
            }
            if (!problem.isEmpty())
                result.refusals << TImportRefusal{lines[r], problem};
        }
        if (!result.refusals.isEmpty()) {
            result.saved = 0;
            return result; // the transaction rolls back every row
        }
        tx.commit();
    } catch (const TDbError& e) {
        result.saved = 0;
        result.error = QStringLiteral("对不起,数据保存失败!\n") + e.message();
    }
    return result;
}
