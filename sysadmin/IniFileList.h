#pragma once
#include "VnSoftSystemExport.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The settings files the configuration editor may open: the fixed list of
// files under Config/, Report/ and HqTjbb/ of the program home that
// [配置文件列表] of SYS_HQ.ini names. Config.ini (connection, secrets) is
// never one of them.
namespace IniFileList {
// The fixed list of editable files, relative to the home.
VNSOFTSYSTEM_EXPORT QStringList EditableFiles();
// [配置文件列表] of SYS_HQ.ini: display name and relative path, in file order.
VNSOFTSYSTEM_EXPORT QList<QPair<QString, QString>> Listed();
// The canonical absolute path of an editable file, or empty with the
// reason in *error: a path outside the fixed list, leaving its folder by
// "..", absolute, or a symbolic link pointing out of the home is refused.
VNSOFTSYSTEM_EXPORT QString Resolve(const QString& relative, QString* error);
// The file's text (UTF-8 or legacy GB18030 lines); a missing file is empty.
VNSOFTSYSTEM_EXPORT bool Read(const QString& relative, QString* text, QString* error);
// Writes the text in one atomic, locked write (the old file stays on failure).
VNSOFTSYSTEM_EXPORT bool Write(const QString& relative, const QString& text, QString* error);
} // namespace IniFileList
