#pragma once
#include "VnVclExport.h"
#include <QList>
#include <QString>
#include <QStringList>

// The text of one settings file, parsed. Lines are kept as they are, so a
// rewrite changes only the line it touches. Used by IniInfo only.
class VNVCL_EXPORT IniFile {
public:
    struct Entry {
        QString key;
        QString value;
        int line = -1;
    };
    struct Section {
        QString name;
        int headerLine = -1;
        int lastLine = -1; // last key line, or the header
        QList<Entry> entries;
    };

    // Reads the file; a missing or unreadable file gives an empty document.
    static IniFile load(const QString& path);
    static IniFile parse(const QByteArray& bytes);
    QByteArray toUtf8() const;

    const Section* section(const QString& name) const;
    QStringList sectionNames() const;
    void setValue(const QString& section, const QString& key, const QString& value);
    bool eraseSection(const QString& section);
    bool deleteKey(const QString& section, const QString& key);

private:
    void reindex();
    QStringList m_lines;
    QList<Section> m_sections;
};
