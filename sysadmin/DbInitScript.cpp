/*
 * Holds the data initialisation script and reads it as INI text: [PW] holds the code, [选项] the
 * option names, and each option has a section whose entries are delete statements. The text is
 * stored and loaded through OleDataText under ObjType. RunOption executes one option's statements
 * inside a single transaction, and Generate writes a new script from the current table list.
 * DbStructure renders each column as one line and compares two such line sets without regard to
 * case.
 */
#include "DbInitScript.h"
#include "DbCatalog.h"
#include "IniFile.h"
#include "OleDataText.h"
#include "VnDbAction.h"
#include <QSet>

const QString TDbInitScript::ObjType = QStringLiteral("数据初始化配置文件");

TDbInitScript::TDbInitScript(const QString& text) : m_text(text) {}

bool TDbInitScript::LoadFrom(TDBAction* db, TDbInitScript* script) {
    QString text;
    if (!OleDataText::Load(db, ObjType, &text))
        return false;
    *script = TDbInitScript(text);
    return true;
}

void TDbInitScript::SaveTo(TDBAction* db, const QString& text) {
    OleDataText::Save(db, ObjType, text);
}

QString TDbInitScript::Code() const {
    // The text is parsed again on every call; no parsed form is cached.
    const IniFile ini = IniFile::parse(m_text.toUtf8());
    if (const IniFile::Section* pw = ini.section(QStringLiteral("PW")))
        for (const IniFile::Entry& e : pw->entries)
            if (e.key.compare(QLatin1String("WORD"), Qt::CaseInsensitive) == 0)
                return e.value.trimmed();
    // A script without [PW] WORD falls back to this fixed code.
    return QStringLiteral("594");
}

QStringList TDbInitScript::Options() const {
    QStringList out;
    const IniFile ini = IniFile::parse(m_text.toUtf8());
    if (const IniFile::Section* s = ini.section(QStringLiteral("选项")))
        for (const IniFile::Entry& e : s->entries)
            out << e.key;
    return out;
}

QList<QPair<QString, QString>> TDbInitScript::Statements(const QString& option) const {
    QList<QPair<QString, QString>> out;
    const IniFile ini = IniFile::parse(m_text.toUtf8());
    if (const IniFile::Section* s = ini.section(option))
        for (const IniFile::Entry& e : s->entries)
            if (!e.value.trimmed().isEmpty())
                out.append({e.key, e.value.trimmed()});
    return out;
}

bool TDbInitScript::RunOption(TDBAction* db, const QString& option, QString* error) const {
    QString key;
    try {
        // Every statement runs in this transaction; an exception skips commit, so tx ends
        // uncommitted and none of the option's deletes stay.
        TDbTransaction tx(db);
        for (const auto& [k, statement] : Statements(option)) {
            // The key is recorded before executing, so the message names the key of the statement
            // that threw.
            key = k;
            db->ExecuteSQL(TDBAction::ApplyPrefix(statement));
        }
        tx.commit();
    } catch (const TDbError& e) {
        *error = QStringLiteral("顺序号为：〖%1〗的数据表有误！选项“%2”的删除已全部撤销。\n%3")
                     .arg(key, option, e.message());
        return false;
    }
    return true;
}

QString TDbInitScript::Generate(TDBAction* db, const QString& code) {
    // The prefix is compared upper-cased, so table names match it whatever their case.
    const QString prefix = TDBAction::Prefix().toUpper();
    const QStringList tables = DbCatalog::TableNames(db);
    auto withoutPrefix = [&](const QString& name) {
        const QString upper = name.toUpper();
        return upper.startsWith(prefix) ? upper.mid(prefix.size()) : upper;
    };
    QStringList lines{"[PW]",      "WORD=" + code,        "", "[选项]",
                      "业务数据=", "基本资料及业务数据=", "", "[业务数据]"};
    // Keys are the table's index in the whole list, so they are unique but not consecutive: if
    // tables[3] is Yw_Order, the line is 3=delete from Yw_Order.
    for (int i = 0; i < tables.size(); ++i)
        if (withoutPrefix(tables[i]).startsWith("YW_"))
            lines << QString::number(i) + "=delete from " + tables[i];
    lines << ""
          << "[基本资料及业务数据]";
    for (int i = 0; i < tables.size(); ++i) {
        const QString bare = withoutPrefix(tables[i]);
        // APP_ tables are never deleted by this option.
        if (bare.startsWith("APP_"))
            continue;
        QString line = QString::number(i) + "=delete from " + tables[i];
        // Type roots and the stored settings texts stay.
        if (bare == "JB_GOODSTYPE" || bare == "JB_OBJTREETYPE")
            line += " where ParentId<>0";
        else if (bare == "JB_OLEDATA")
            line += " where ObjId>0";
        lines << line;
    }
    // The script ends with a newline after its last line.
    return lines.join('\n') + '\n';
}

namespace DbStructure {

QStringList Current(TDBAction* db) {
    QStringList lines;
    const QString dash = QStringLiteral("——");
    // Tables come before views, in the order TablesAndViews returns them.
    for (const DbObjectInfo& o : DbCatalog::TablesAndViews(db)) {
        QList<DbColumnInfo> columns;
        try {
            columns = DbCatalog::Columns(db, o.name);
        } catch (const TDbError&) {
            // A skipped object leaves no line at all.
            continue;
        }
        for (const DbColumnInfo& c : columns)
            lines << o.name + dash + c.name + dash + DbCatalog::StructureTypeName(c.declaredType) + dash +
                         QString::number(c.size);
    }
    return lines;
}

// Trimmed and lower-cased, so spaces at the ends and letter case never count as differences.
static QSet<QString> folded(const QStringList& lines) {
    QSet<QString> out;
    for (const QString& l : lines)
        out.insert(l.trimmed().toLower());
    return out;
}

Difference Compare(const QStringList& current, const QStringList& file) {
    const QSet<QString> inCurrent = folded(current), inFile = folded(file);
    Difference d;
    // The original spelling is reported; a line repeated in current and missing from file is
    // reported each time.
    for (const QString& l : current)
        if (!l.trimmed().isEmpty() && !inFile.contains(l.trimmed().toLower()))
            d.onlyCurrent << l;
    for (const QString& l : file)
        if (!l.trimmed().isEmpty() && !inCurrent.contains(l.trimmed().toLower()))
            d.onlyFile << l;
    return d;
}

} // namespace DbStructure
