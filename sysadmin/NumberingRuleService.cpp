/*
 * Supports the numbering rule dialogs. PreviewParts renders a typed rule with the numbering
 * service's own formatting. SetCounterIfUnchanged writes a new counter only when no number has
 * been drawn since the dialog read it.
 */
#include "NumberingRuleService.h"
#include "AdminChange.h"
#include "VnDbAction.h"
#include "VnNumbering.h"

namespace NumberingRules {

QStringList PreviewParts(const RuleText& rule, const QDateTime& now) {
    const QString date = rule.useDate ? TNumbering::FormatDelphiDateTime(rule.dateFormat, now) : QString();
    // A padded counter is filled to numberLength digits; an unpadded one is printed as it is.
    const QString counter = rule.padded ? TNumbering::GetZeroNumber(rule.numberLength, rule.lastNumber)
                                        : QString::number(rule.lastNumber);
    return {rule.prefix, date, counter, rule.postfix};
}

QString CounterChangedMessage() {
    return QStringLiteral("对不起，保存期间其他工作站已按该编号方式取用了编号，最后值已改变，"
                          "本次修改没有保存！请重新打开后再修改。");
}

void SetCounterIfUnchanged(TDBAction* db, qint64 ruleId, qint64 shown, qint64 typed) {
    // The shown value is part of the where clause, so when no row is updated the counter has moved
    // or the rule is gone, and the change is refused.
    if (db->Exec("update " + TDBAction::Prefix() +
                     "APP_Numbering set LastNumber=? where Numbering_ID=? and LastNumber=?",
                 {typed, ruleId, shown}) == 0)
        RefuseAdminChange(CounterChangedMessage());
}

} // namespace NumberingRules
