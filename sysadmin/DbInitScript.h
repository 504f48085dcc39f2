#pragma once
#include "VnSoftSystemExport.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TDBAction;

// The data initialisation script (DataAmin.ini text, kept in the database)
// and the structure text of the database.
class VNSOFTSYSTEM_EXPORT TDbInitScript {
public:
    static const QString ObjType; // "数据初始化配置文件"

    explicit TDbInitScript(const QString& text = QString());
    // Reads the script of the database; false when it has none. Throws TDbError.
    static bool LoadFrom(TDBAction* db, TDbInitScript* script);
    // Stores the text as the database's script (one transaction). Throws TDbError.
    static void SaveTo(TDBAction* db, const QString& text);

    QString Text() const { return m_text; }
    // [PW] WORD; "594" when absent. Only a convenience in front of the right.
    QString Code() const;
    // The keys of [选项], in file order.
    QStringList Options() const;
    // The (key, statement) pairs of an option's section, in file order.
    QList<QPair<QString, QString>> Statements(const QString& option) const;

    // Runs one option's statements in one transaction: all or nothing.
    // False with the message naming the failing key in *error.
    bool RunOption(TDBAction* db, const QString& option, QString* error) const;

    // A new script from the database's tables: "业务数据" deletes every Yw_*
    // table, "基本资料及业务数据" every table but APP_*; the code is kept.
    static QString Generate(TDBAction* db, const QString& code);

private:
    QString m_text;
};

namespace DbStructure {
// One line per column of every table and view: table——column——type——size.
// A table that cannot be read is skipped.
VNSOFTSYSTEM_EXPORT QStringList Current(TDBAction* db);
struct Difference {
    QStringList onlyCurrent; // lines of the database missing from the file
    QStringList onlyFile;    // lines of the file missing from the database
};
// Compares without letter case; blank lines are ignored.
VNSOFTSYSTEM_EXPORT Difference Compare(const QStringList& current, const QStringList& file);
} // namespace DbStructure
