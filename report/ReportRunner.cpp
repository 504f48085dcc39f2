/*
 * Turns report definitions in INI files into data sets and renders a .fr3 template over them.
 * BindPlaceholders rewrites each report SQL, putting fragment SQL in place of placeholder tokens
 * and collecting their parameters in the same order. LoadDataSets reads SQLi and DS_ALIASi
 * entries, binds them, accepts only a single SELECT, runs it and copies the rows into a named data
 * set. RunReport chains these steps: template check, ReportDataSets (company set VnCs first, then
 * the loaded sets), then RenderReport. Key fragments for "@j" come from KeyFragments over plain
 * values or from KeyValuesOfRow over the MKEYj columns of a row, and errors come back as Chinese
 * text through optional pointers.
 */
#include "ReportRunner.h"
#include "DbError.h"
#include "Fr3File.h"
#include "IniInfo.h"
#include "SafeFileName.h"
#include "VnDbAction.h"
#include "VnQuery.h"
#include <QFileInfo>
#include <algorithm>

namespace VnReport::ReportRunner {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// A token matches only as a whole: "@1" must not match the start of "@10",
// "D_B" not the middle of "OLD_B".
bool tokenAt(const QString& sql, qsizetype pos, const QString& token) {
    if (token.isEmpty() || !QStringView(sql).mid(pos).startsWith(token))
        return false;
    // The boundary check applies only when the token begins with a word character: "D_B" at index
    // 2 of "OLD_B" is rejected because 'L' precedes it, but "@1" after a letter still matches.
    if (isWordChar(token.front()) && pos > 0 && isWordChar(sql.at(pos - 1)))
        return false;
    const qsizetype end = pos + token.size();
    // For "@1" inside "@10", end points at '0', a word character, so the match is rejected.
    return !(isWordChar(token.back()) && end < sql.size() && isWordChar(sql.at(end)));
}

// The end of the quoted text starting at `pos` ('text' with '' inside, or
// "identifier"), just after its closing quote.
qsizetype quotedEnd(const QString& sql, qsizetype pos) {
    const QChar quote = sql.at(pos);
    qsizetype i = pos + 1;
    while (i < sql.size()) {
        // A doubled quote is an escaped quote: in 'it''s' the pair at 3–4 is skipped and the
        // closing quote at 6 gives 7.
        if (sql.at(i) == quote) {
            if (i + 1 < sql.size() && sql.at(i + 1) == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unterminated quote runs to the end of the text, so the rest is copied untouched.
    return sql.size();
}

const TSqlFragment* fragmentAt(const QString& sql, qsizetype pos, const QList<const TSqlFragment*>& fragments,
                               bool quoted) {
    // The first fragment in list order that matches wins, so the caller's ordering decides between
    // tokens sharing a start.
    for (const TSqlFragment* f : fragments) {
        const QString token = quoted ? u'\'' + f->token + u'\'' : f->token;
        // The quoted form needs no word-boundary check because the closing quote bounds the token.
        if (quoted ? QStringView(sql).mid(pos).startsWith(token) : tokenAt(sql, pos, token))
            return f;
    }
    return nullptr;
}

TReportDataSet dataSetOf(const QString& name, const TVnQuery& query) {
    TReportDataSet set;
    set.name = name;
    set.fields = query.FieldNames();
    // Values are copied by record and column index, so each row follows the order of FieldNames.
    for (int r = 0; r < query.RecordCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < query.FieldCount(); ++c)
            row.append(query.Value(r, c));
        set.rows.append(row);
    }
    return set;
}

QString companyValue(const QString& key) {
    return IniInfo::ReadString(IniInfo::OptionListIni(), QStringLiteral("帐套用户资料"), key);
}

QString templateName(const QString& templatePath) {
    // Used only in messages; "a/b.c.fr3" gives "b.c".
    return QFileInfo(templatePath).completeBaseName();
}

} // namespace

QString BindPlaceholders(const QString& sql, const QList<TSqlFragment>& fragments, const QString& softData,
                         QVariantList* params) {
    // Longer tokens first, so that of two tokens sharing a start the whole one wins.
    QList<const TSqlFragment*> ordered;
    for (const TSqlFragment& f : fragments)
        ordered.append(&f);
    // stable_sort keeps the given order among tokens of equal length, so of two fragments with the
    // same token the earlier one is used.
    std::stable_sort(ordered.begin(), ordered.end(), [](const TSqlFragment* a, const TSqlFragment* b) {
        return a->token.size() > b->token.size();
    });
    static const QString kSoftData = QStringLiteral("$SOFT_DATA.");
    QString out;
    qsizetype pos = 0;
    // One pass from left to right: inserted fragment SQL is never scanned again, so tokens inside
    // it stay as written.
    while (pos < sql.size()) {
        const QChar c = sql.at(pos);
        if (c == u'\'' || c == u'"') {
            if (c == u'\'') {
                if (const TSqlFragment* f = fragmentAt(sql, pos, ordered, true)) {
                    out += f->sql;
                    if (params)
                        params->append(f->params);
                    // Two more characters for the opening and closing quotes that were replaced
                    // too.
                    pos += f->token.size() + 2;
                    continue;
                }
            }
            // Other quoted text is data or a name: copied untouched.
            const qsizetype end = quotedEnd(sql, pos);
            out += QStringView(sql).mid(pos, end - pos);
            pos = end;
            continue;
        }
        // Checked before fragments and without a word boundary, but only outside quoted text.
        if (QStringView(sql).mid(pos).startsWith(kSoftData, Qt::CaseInsensitive)) {
            out += softData;
            pos += kSoftData.size();
            continue;
        }
        if (const TSqlFragment* f = fragmentAt(sql, pos, ordered, false)) {
            out += f->sql;
            if (params)
                params->append(f->params);
            pos += f->token.size();
            continue;
        }
        out += c;
        ++pos;
    }
    return out;
}

bool LoadDataSets(TDBAction* db, const QString& iniPath, const QString& name,
                  const QList<TSqlFragment>& fragments, QList<TReportDataSet>* out, QString* error) {
    const QString softData = SysInfo::Soft_Data();
    // DS_NUM defaults to 1; zero or less loads nothing and still succeeds.
    const int count = IniInfo::ReadInteger(iniPath, name, QStringLiteral("DS_NUM"), 1);
    for (int i = 1; i <= count; ++i) {
        const QString sql = IniInfo::ReadString(iniPath, name, QStringLiteral("SQL%1").arg(i));
        // Skipping keeps i unchanged, so messages name the same number as the SQLi key.
        if (sql.trimmed().isEmpty())
            continue;
        const QString alias = IniInfo::ReadString(iniPath, name, QStringLiteral("DS_ALIAS%1").arg(i));
        QVariantList params;
        const QString bound = BindPlaceholders(sql, fragments, softData, &params);
        QString reason;
        // A rejected data set ends the whole load; sets already appended to `out` stay there.
        if (!TDBAction::IsSingleSelect(bound, &reason)) {
            if (error)
                *error = QStringLiteral("报表〖%1〗的数据集%2（%3）已拒绝执行：%4")
                             .arg(name)
                             .arg(i)
                             .arg(alias, reason);
            return false;
        }
        try {
            TVnQuery query;
            {
                // The read-only guard lives only for the query call; its block ends before the
                // rows are copied.
                TDbReadOnly readOnly(db);
                db->Query(bound, params, query);
            }
            if (out)
                out->append(dataSetOf(alias, query));
        } catch (const TDbError& e) {
            if (error)
                *error = QStringLiteral("报表〖%1〗的数据集%2（%3）无法打开：%4")
                             .arg(name)
                             .arg(i)
                             .arg(alias, e.message());
            return false;
        }
    }
    return true;
}

TReportDataSet CompanyDataSet(const QString& name, const QList<QPair<QString, QString>>& extra) {
    TReportDataSet set;
    set.name = QStringLiteral("VnCs");
    set.fields = {QStringLiteral("ReportName"), QStringLiteral("Company"),     QStringLiteral("Address"),
                  QStringLiteral("PhoneCode"),  QStringLiteral("Fax"),         QStringLiteral("EMail"),
                  QStringLiteral("Web"),        QStringLiteral("ReportTitle"), QStringLiteral("TIPS"),
                  QStringLiteral("CURDATE")};
    // TIPS and CURDATE are left as empty strings; ReportName is the report name itself.
    QVariantList row{name,
                     companyValue(QStringLiteral("公司名称")),
                     companyValue(QStringLiteral("公司地址")),
                     companyValue(QStringLiteral("联系电话")),
                     companyValue(QStringLiteral("传真号码")),
                     companyValue(QStringLiteral("电子邮箱")),
                     companyValue(QStringLiteral("网页地址")),
                     companyValue(QStringLiteral("单据表头名称")),
                     QString(),
                     QString()};
    // Extra fields follow the ten fixed ones in the given order; names are not checked for
    // duplicates.
    for (const auto& [field, value] : extra) {
        set.fields.append(field);
        row.append(value);
    }
    set.rows.append(row);
    return set;
}

QString TemplatePath(const QString& folder, const QString& name) {
    return SafeFileName::Inside(folder, name, QStringLiteral(".fr3"));
}

bool RenderReport(const QString& templatePath, const QList<TReportDataSet>& dataSets, TRenderedReport* out,
                  QString* error) {
    // The name is taken before the emptiness check, so an empty path gives an empty name in the
    // message.
    const QString name = templateName(templatePath);
    if (templatePath.isEmpty() || !QFileInfo(templatePath).isFile()) {
        if (error)
            *error = QStringLiteral("对不起，报表模板〖%1〗不存在！").arg(name);
        return false;
    }
    TReportTemplate report;
    QString reason;
    if (!Fr3File::Read(templatePath, &report, &reason)) {
        if (error)
            *error = QStringLiteral("对不起，报表模板〖%1〗无法读取：%2").arg(name, reason);
        return false;
    }
    TRenderedReport rendered = ReportRenderer::Render(report, dataSets);
    // A render without pages counts as failure, so nothing is printed empty.
    if (rendered.pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("报表〖%1〗没有生成任何页面，没有可打印的内容。").arg(name);
        return false;
    }
    // `out` is written only on success and is left untouched by every failure.
    if (out)
        *out = rendered;
    return true;
}

QString ReportFolder() {
    // "Report/" is appended directly, with no separator added.
    return IniInfo::AppPath() + QStringLiteral("Report/");
}

QString ReportIni() {
    return ReportFolder() + QStringLiteral("Report.ini");
}

QList<TSqlFragment> KeyFragments(const QVariantList& values) {
    QList<TSqlFragment> keys;
    // Value j becomes "@(j+1)" with one "?": {42, "A"} gives "@1"→? [42] and "@2"→? ["A"].
    for (int j = 0; j < values.size(); ++j)
        keys.append({QStringLiteral("@%1").arg(j + 1), QStringLiteral("?"), {values.at(j)}});
    return keys;
}

int KeyCount(const QString& iniPath, const QString& name) {
    const int count = IniInfo::ReadInteger(iniPath, name, QStringLiteral("MKEY_NUM"), 1);
    int used = 0;
    // Gaps count too: MKEY_NUM=3 with MKEY2 blank gives 2.
    for (int j = 1; j <= count; ++j)
        if (!IniInfo::ReadString(iniPath, name, QStringLiteral("MKEY%1").arg(j)).trimmed().isEmpty())
            ++used;
    return used;
}

bool KeyValuesOfRow(const QString& iniPath, const QString& name, const TVnQuery& row,
                    QList<TSqlFragment>* out, QString* error) {
    const int count = IniInfo::ReadInteger(iniPath, name, QStringLiteral("MKEY_NUM"), 1);
    // The token number stays j from the INI even after blank keys, so MKEY1 blank and MKEY2="Id"
    // bind only "@2".
    for (int j = 1; j <= count; ++j) {
        const QString column = IniInfo::ReadString(iniPath, name, QStringLiteral("MKEY%1").arg(j)).trimmed();
        if (column.isEmpty())
            continue; // a report without keys needs none
        if (!row.HasField(column)) {
            if (error)
                *error =
                    QStringLiteral("报表〖%1〗的关键字段〖%2〗不在当前资料中，无法打印！").arg(name, column);
            // Keys appended for earlier columns remain in `out` after this failure.
            return false;
        }
        if (out)
            out->append(
                {QStringLiteral("@%1").arg(j), QStringLiteral("?"), {row.FieldByName(column).Value()}});
    }
    return true;
}

bool ReportDataSets(TDBAction* db, const QString& name, const QList<TSqlFragment>& keys,
                    QList<TReportDataSet>* out, QString* error) {
    QList<TReportDataSet> sets{CompanyDataSet(name)};
    if (!LoadDataSets(db, ReportIni(), name, keys, &sets, error))
        return false;
    // Unlike LoadDataSets, `out` gets nothing when loading fails part way.
    if (out)
        *out = sets;
    return true;
}

bool RunReport(TDBAction* db, const QString& name, const QList<TSqlFragment>& keys, TRenderedReport* out,
               QString* error) {
    const QString path = TemplatePath(ReportFolder(), name);
    // Checking the template first means a missing file costs no database queries; RenderReport
    // checks it again.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("对不起，报表模板〖%1〗不存在！").arg(name);
        return false;
    }
    QList<TReportDataSet> sets;
    // Rendering runs only if the data sets loaded; the one `error` receives whichever message
    // comes first.
    return ReportDataSets(db, name, keys, &sets, error) && RenderReport(path, sets, out, error);
}

} // namespace VnReport::ReportRunner
