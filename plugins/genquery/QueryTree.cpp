/*
 * Reads the tab-indented query tree files, chooses which file a frame shows and builds the keys
 * under which each node's settings are stored. Load reads a file and hands its bytes to Parse,
 * which returns the nodes in file order, each with a depth. FindFile walks the list from
 * Candidates and returns the first file that exists.
 */
#include "QueryTree.h"
#include "IniInfo.h"
#include "SafeFileName.h"
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace Std_GenQuery::QueryTree {

QList<TQueryNode> Parse(const QByteArray& bytes) {
    QByteArray data = bytes;
    // A UTF-8 byte-order mark is stripped so it does not become part of the first node's text.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QList<TQueryNode> nodes;
    int previousDepth = -1;
    for (const QString& raw : QString::fromUtf8(data).split(u'\n')) {
        QString line = raw;
        if (line.endsWith(u'\r'))
            line.chop(1);
        int tabs = 0;
        while (tabs < line.size() && line.at(tabs) == u'\t')
            ++tabs;
        const QString text = line.mid(tabs).trimmed();
        if (text.isEmpty())
            continue;
        // Depth is capped at one more than the previous line's. For example, a top-level line
        // followed by a three-tab line gives depth 1, and the first line is always depth 0.
        const int depth = qMin(tabs, previousDepth + 1);
        nodes.append({text, depth});
        previousDepth = depth;
    }
    return nodes;
}

QList<TQueryNode> Load(const QString& path) {
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    return Parse(f.readAll());
}

QStringList Candidates(const QString& moduleName, const QString& roleId) {
    const QString config = IniInfo::ConfigPath();
    const QString tv = QStringLiteral(".tv");
    QStringList files;
    if (!moduleName.isEmpty())
        files << SafeFileName::Inside(config, moduleName, tv);
    if (!roleId.isEmpty())
        files << SafeFileName::Inside(config, QStringLiteral("Tv_Ser") + roleId, tv);
    files << SafeFileName::Inside(config, QStringLiteral("Tv_Ser"), tv);
    // Any name for which SafeFileName::Inside returned an empty string is dropped.
    files.removeAll(QString());
    return files;
}

QString FindFile(const QString& moduleName, const QString& roleId) {
    for (const QString& file : Candidates(moduleName, roleId))
        if (QFileInfo(file).isFile())
            return file;
    return {};
}

QString Key(const QString& text, const QString& parentText) {
    // For example, "按月汇总" under "销售查询" gets the key "销售查询_按月汇总".
    return parentText.isEmpty() ? text : parentText + QStringLiteral("_") + text;
}

} // namespace Std_GenQuery::QueryTree
