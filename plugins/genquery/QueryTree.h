#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Std_GenQuery {

// One node of a query tree file.
struct TQueryNode {
    QString text;
    int depth = 0; // 0 = top level
};

// The query tree files of the general query module (Config/*.tv).
//
// Format: UTF-8 text (a leading byte-order mark is allowed), one node per
// line. The number of tab characters at the start of a line is the node's
// depth: no tab for a top-level node, one tab for a node under the last
// top-level node above it, two tabs for a node under the last one-tab node,
// and so on. A line indented deeper than one level below the line before it
// hangs one level below that line. Blank lines are skipped; the node text is
// the rest of the line with blanks at both ends removed. Example:
//
//   销售查询
//   <tab>客户销售汇总
//   <tab>按月汇总
//   进货查询
//   <tab>按月汇总
namespace QueryTree {

QList<TQueryNode> Parse(const QByteArray& bytes);
// Nodes of a file; empty when it cannot be read.
QList<TQueryNode> Load(const QString& path);

// The tree file a frame shows: Config/<module name>.tv, else
// Config/Tv_Ser<role id>.tv, else Config/Tv_Ser.tv (names mapped to safe
// file names inside Config/). Empty when none exists.
QString FindFile(const QString& moduleName, const QString& roleId);
// The three places FindFile looks, in order.
QStringList Candidates(const QString& moduleName, const QString& roleId);

// The query key of a node: its text at the top level, else the parent's
// text + "_" + its text.
QString Key(const QString& text, const QString& parentText);

} // namespace QueryTree
} // namespace Std_GenQuery
