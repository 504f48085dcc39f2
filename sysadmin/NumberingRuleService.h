#pragma once
#include "VnSoftSystemExport.h"
#include <QDateTime>
#include <QString>
#include <QStringList>

class TDBAction;

// What the numbering rule dialogs need besides the entity save.
namespace NumberingRules {

// The typed rule as the preview shows it.
struct RuleText {
    QString prefix;
    bool useDate = true;
    QString dateFormat;
    int numberLength = 3;
    qint64 lastNumber = 1;
    bool padded = true;
    QString postfix;
};

// The four parts of the last number handed out: prefix, date (empty without
// date), counter, suffix; rendered by the numbering service's own rules.
VNSOFTSYSTEM_EXPORT QStringList PreviewParts(const RuleText& rule, const QDateTime& now);

VNSOFTSYSTEM_EXPORT QString CounterChangedMessage();

// Sets the rule's counter to `typed` only while it still holds `shown` (the
// value the dialog showed): a number drawn meanwhile refuses the change
// (TEntityRefusal with CounterChangedMessage), inside the caller's transaction.
VNSOFTSYSTEM_EXPORT void SetCounterIfUnchanged(TDBAction* db, qint64 ruleId, qint64 shown, qint64 typed);

} // namespace NumberingRules
