#pragma once
#include "VnSoftSystemExport.h"
#include <QString>
#include <QStringList>

class TVnQuery;

// Option lists (APP_OptionList) and their entries (APP_OptionItem), copied
// into Config/OptionList.ini. Changes need the right "系统设置"; each is one
// transaction, and a refusal or failure is shown once (false).
namespace OptionLists {

VNSOFTSYSTEM_EXPORT QStringList Groups();
// The lists of a group, newest first.
VNSOFTSYSTEM_EXPORT void ListsOfGroup(const QString& group, TVnQuery& out);
VNSOFTSYSTEM_EXPORT void EntriesOfList(qint64 listId, TVnQuery& out);
VNSOFTSYSTEM_EXPORT int NextEntryOrder(qint64 listId);
// The list and its entries together; its section leaves OptionList.ini when
// no other list has the same name.
VNSOFTSYSTEM_EXPORT bool DeleteList(qint64 listId);
// Swaps the order numbers of two entries.
VNSOFTSYSTEM_EXPORT bool SwapEntries(qint64 entryId, qint64 otherId);
// Rewrites the lists' sections of OptionList.ini from the database.
VNSOFTSYSTEM_EXPORT bool DownLoadOptions();

} // namespace OptionLists
