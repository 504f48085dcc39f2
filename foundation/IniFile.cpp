#include "IniFile.h"
#include <QFile>
#include <QStringDecoder>

namespace {

// One line of a settings file. Legacy files were written in the Chinese
// ANSI code page (GB18030), newer ones in UTF-8, and an edited file may mix
// both, so each line is decoded on its own: UTF-8 when valid; a line that is
// mostly valid UTF-8 with a stray byte stays UTF-8 (the stray byte becomes
// U+FFFD) rather than turning all its Chinese text into other characters;
// anything else is GB18030.
QString decodeLine(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    int valid = 0;
    int invalid = 0;
    for (const QChar c : text) {
        if (c == QChar::ReplacementCharacter)
            ++invalid;
        else if (c.unicode() >= 0x80)
            ++valid;
    }
    if (valid >= invalid)
        return text;
    QStringDecoder gb("GB18030");
    if (gb.isValid())
        return gb(bytes);
    return text;
}

// Lines end with "\n", "\r\n" or a lone "\r".
QStringList decodeLines(const QByteArray& raw) {
    QByteArray bytes = raw;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '\n' && bytes.at(i) != '\r')
            continue;
        lines.append(decodeLine(bytes.mid(start, i - start)));
        if (bytes.at(i) == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(decodeLine(bytes.mid(start)));
    return lines;
}

QString stripQuotes(const QString& v) {
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
        return v.mid(1, v.size() - 2);
    return v;
}

bool isSectionHeader(const QString& trimmed) {
    return trimmed.startsWith('[') && trimmed.endsWith(']');
}

} // namespace

IniFile IniFile::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parse(f.readAll());
}

IniFile IniFile::parse(const QByteArray& bytes) {
    IniFile ini;
    ini.m_lines = decodeLines(bytes);
    ini.reindex();
    return ini;
}

void IniFile::reindex() {
    m_sections.clear();
    Section* current = nullptr;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (t.isEmpty() || t.startsWith(';'))
            continue;
        if (isSectionHeader(t)) {
            const QString name = t.mid(1, t.size() - 2).trimmed();
            // A repeated header continues the first section of that name.
            current = nullptr;
            for (auto& s : m_sections)
                if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                    current = &s;
            if (!current) {
                m_sections.append({name, i, i, {}});
                current = &m_sections.last();
            }
            continue;
        }
        const int eq = t.indexOf('=');
        if (!current || eq <= 0)
            continue; // a line without "=" or outside any section is ignored
        const QString key = t.left(eq).trimmed();
        bool known = false;
        for (const auto& e : current->entries)
            known = known || e.key.compare(key, Qt::CaseInsensitive) == 0;
        current->lastLine = i;
        if (!known) // the first of duplicate keys wins, as with the system's profile functions
            current->entries.append({key, stripQuotes(t.mid(eq + 1).trimmed()), i});
    }
}

QByteArray IniFile::toUtf8() const {
    QByteArray out;
    for (const auto& l : m_lines) {
        out += l.toUtf8();
        out += '\n';
    }
    return out;
}

const IniFile::Section* IniFile::section(const QString& name) const {
    const QString n = name.trimmed();
    for (const auto& s : m_sections)
        if (s.name.compare(n, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QStringList IniFile::sectionNames() const {
    QStringList names;
    for (const auto& s : m_sections)
        names << s.name;
    return names;
}

void IniFile::setValue(const QString& sectionName, const QString& key, const QString& value) {
    QString v = value;
    v.replace('\r', ' ').replace('\n', ' ');
    const QString k = key.trimmed();
    const QString line = k + '=' + v;
    const Section* s = section(sectionName);
    if (!s) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append('[' + sectionName.trimmed() + ']');
        m_lines.append(line);
    } else {
        int at = -1;
        for (const auto& e : s->entries)
            if (e.key.compare(k, Qt::CaseInsensitive) == 0)
                at = e.line;
        if (at >= 0)
            m_lines[at] = line;
        else
            m_lines.insert(s->lastLine + 1, line);
    }
    reindex();
}

bool IniFile::eraseSection(const QString& sectionName) {
    bool erased = false;
    bool inside = false;
    QStringList kept;
    for (const auto& l : m_lines) {
        const QString t = l.trimmed();
        if (isSectionHeader(t))
            inside =
                t.mid(1, t.size() - 2).trimmed().compare(sectionName.trimmed(), Qt::CaseInsensitive) == 0;
        if (inside) {
            erased = true;
            continue;
        }
        kept.append(l);
    }
    m_lines = kept;
    reindex();
    return erased;
}

bool IniFile::deleteKey(const QString& sectionName, const QString& key) {
    const Section* s = section(sectionName);
    if (!s)
        return false;
    QList<int> drop;
    bool inside = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (isSectionHeader(t)) {
            inside =
                t.mid(1, t.size() - 2).trimmed().compare(sectionName.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = t.indexOf('=');
        if (inside && eq > 0 && t.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            drop.prepend(i);
    }
    for (int i : drop)
        m_lines.removeAt(i);
    reindex();
    return !drop.isEmpty();
}
