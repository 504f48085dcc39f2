/*
 * Hands out document numbers from rule rows in the numbering table. loadRow reads and locks one
 * rule and takes the server time. drawInTransaction asks ResetNumber whether the counter restarts,
 * writes the new counter and commits. renderNumber then joins prefix, date part, padded counter
 * and postfix. GetNumber serves one number per instance and leaves UpdateNumber to stamp LastDate
 * afterwards, while DrawNumber does both inside one outer transaction on a fresh instance.
 * FormatDelphiDateTime turns the rule's date pattern into text.
 */
#include "VnNumbering.h"
#include "MessageService.h"
#include "VnDbAction.h"

namespace {

QString numberingTable() {
    return TDBAction::Prefix() + QStringLiteral("APP_Numbering");
}

QString padded(int value, int count) {
    // Only two widths exist: a run of two or more letters pads to two digits and a single letter
    // does not; month 3 gives "03" for mm or mmm and "3" for m.
    return count >= 2 ? QString::number(value).rightJustified(2, QLatin1Char('0')) : QString::number(value);
}

bool isAsciiLetter(QChar c) {
    // Only ASCII letters are pattern tokens; CJK characters count as letters to Qt but must be
    // copied as text.
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

TNumbering::TNumbering(QObject* owner) : QObject(owner) {}

QString TNumbering::GetNumber(const QString& flag) {
    SetFlag(flag);
    // m_hasNumberData is set by loadRow, so a second GetNumber, or one after GetNumberData,
    // returns empty.
    if (m_hasNumberData)
        return QString(); // one instance serves one number
    QString number;
    if (!drawInTransaction(&number)) {
        showMissingRule(); // after the rollback: no lock is held while the box is open
        return QString();
    }
    return number;
}

bool TNumbering::drawInTransaction(QString* number) {
    // The rule row stays locked from reading it until the new counter is
    // written, so no other workstation can draw the same number.
    TDbTransaction tx(CurDBAction);
    if (!loadRow())
        return false; // rolled back: nothing written
    qint64 counter = 0;
    // A restart writes counter 1 and stamps LastDate and ResetDate with the same clamped server
    // time, so the next draw's date test starts from this one.
    if (ResetNumber()) {
        const QString today = CurDBAction->FormatDate(m_lastDate);
        CurDBAction->Exec("update " + numberingTable() + " set LastNumber=1, LastDate=" + today +
                              ",ResetDate=" + today + " where Numbering_Flag=?",
                          {m_flag});
        m_lastNumber = 0;
        counter = 1;
    } else {
        // Example: LastNumber 41 gives counter 42, which is written back before the commit.
        counter = m_lastNumber + 1;
        CurDBAction->Exec("update " + numberingTable() + " set LastNumber=? where Numbering_Flag=?",
                          {counter, m_flag});
    }
    tx.commit();
    // Set only after the commit, so UpdateNumber does nothing when no draw succeeded.
    m_drawnFlag = m_flag;
    *number = renderNumber(counter);
    return true;
}

void TNumbering::UpdateNumber() {
    // The counter was written by GetNumber; writing LastNumber again here
    // could move it back below another workstation's draw.
    if (m_drawnFlag.isEmpty())
        return;
    CurDBAction->Exec("update " + numberingTable() + " set LastDate=" +
                          CurDBAction->FormatDate(CurDBAction->GetServerTime()) + " where Numbering_Flag=?",
                      {m_drawnFlag});
}

bool TNumbering::GetNumberData() {
    if (m_hasNumberData)
        return false;
    if (!loadRow()) {
        showMissingRule();
        return false;
    }
    return true;
}

void TNumbering::showMissingRule() const {
    Msg::error(QStringLiteral("没有指定标识为“") + m_flag + QStringLiteral("”编号"), QStringLiteral("提示"));
}

bool TNumbering::loadRow() {
    TVnQuery q;
    // forUpdate appends the dialect's row lock, so inside a transaction the rule row stays locked
    // until commit or rollback.
    CurDBAction->Query("select * from " + numberingTable() + " where Numbering_Flag=?" +
                           CurDBAction->Dialect().forUpdate(),
                       {m_flag}, q);
    if (q.IsEmpty())
        return false;
    q.First();
    m_id = q.FieldByName(QStringLiteral("Numbering_ID")).AsString();
    m_name = q.FieldByName(QStringLiteral("Numbering_Name")).AsString();
    m_desc = q.FieldByName(QStringLiteral("Numbering_Desc")).AsString();
    // Valid and Patchery are true only for the stored value 1.
    m_valid = q.FieldByName(QStringLiteral("Numbering_Valid")).AsInteger() == 1;
    m_prefix = q.FieldByName(QStringLiteral("Numbering_Prefix")).AsString();
    m_postfix = q.FieldByName(QStringLiteral("Numbering_Postfix")).AsString();
    m_dateFormatString = q.FieldByName(QStringLiteral("DateFormatString")).AsString();
    m_cycleType = q.FieldByName(QStringLiteral("Numbering_Cycle")).AsInteger();
    m_numberLength = q.FieldByName(QStringLiteral("NumberLength")).AsInteger();
    m_patchery = q.FieldByName(QStringLiteral("Patchery")).AsInteger() == 1;
    m_lastNumber = q.FieldByName(QStringLiteral("LastNumber")).AsLargeInt();
    m_resetDate = q.FieldByName(QStringLiteral("ResetDate")).AsDateTime();
    // m_lastDate is the server clock, not the stored LastDate column; it feeds both the restart
    // test and the date part of the number.
    m_lastDate = CurDBAction->GetServerTime();
    // A clock read before the lock was granted (PostgreSQL gives the start of
    // the transaction) can lie before a restart another workstation wrote
    // meanwhile; restarting again would hand out its numbers a second time.
    if (m_resetDate.isValid() && m_lastDate < m_resetDate)
        m_lastDate = m_resetDate;
    m_hasNumberData = true;
    return true;
}

bool TNumbering::ResetNumber() const {
    // No cycle means no restart at all, not even when the counter outgrows its width.
    if (m_cycleType <= 0)
        return false;
    // The width test comes before the date test. With NumberLength 4, a stored 9999 still draws
    // 10000, and the draw after that restarts at 1.
    if (QString::number(m_lastNumber).size() > m_numberLength)
        return true;
    // Without a date part, the counter restarts only by width.
    if (m_dateFormatString.isEmpty())
        return false;
    return DiffLastDate(m_cycleType, m_lastDate, m_resetDate);
}

bool TNumbering::DiffLastDate(int cycleType, const QDateTime& a, const QDateTime& b) {
    const QDate x = a.date(), y = b.date();
    // Only the calendar date counts, not the time. With cycle 2, the last day of one month and the
    // first day of the next differ, while two times on one day never do.
    switch (cycleType) {
    case 1:
        return x.year() != y.year();
    case 2:
        return x.year() != y.year() || x.month() != y.month();
    case 3:
        return x.year() != y.year() || x.month() != y.month() || x.day() != y.day();
    default:
        return false;
    }
}

QString TNumbering::GetZeroNumber(int length, qint64 n) {
    const QString digits = QString::number(n);
    // Length 4 and 42 give "0042"; length 2 and 123 give "123".
    if (length > digits.size())
        return QString(length - digits.size(), QLatin1Char('0')) + digits;
    return digits;
}

QString TNumbering::DrawNumber(const QString& flag) {
    TNumbering numbering;
    numbering.SetFlag(flag);
    QString number;
    bool found = false;
    {
        // The outer transaction spans the draw's own transaction and the LastDate stamp; it
        // commits only when the rule exists.
        TDbTransaction tx(CurDBAction);
        found = numbering.drawInTransaction(&number);
        if (found) {
            numbering.UpdateNumber();
            tx.commit();
        }
    }
    // The message waits until the transaction object is gone, so no lock is held while it shows.
    if (!found)
        numbering.showMissingRule();
    return number;
}

QString TNumbering::FormatDelphiDateTime(const QString& pattern, const QDateTime& dateTime) {
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    QString out;
    QChar lastToken = QLatin1Char(' ');
    int i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        // A quote copies everything up to the matching quote; an unclosed quote copies the rest of
        // the pattern.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int close = pattern.indexOf(c, i + 1);
            const int end = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (!isAsciiLetter(c)) {
            // As in Delphi, a multi-byte character ends an hour: "hh时mm" is a month.
            if (c.unicode() > 0x7f)
                lastToken = QLatin1Char(' ');
            out += c;
            ++i;
            continue;
        }
        int count = 1;
        // A run of one letter is one token: "yyyy" is Y with count 4.
        while (i + count < pattern.size() && pattern.at(i + count) == c)
            ++count;
        QChar token = c.toUpper();
        // M right after an hour means minutes. In "hh:mm" the colon leaves lastToken at H, but any
        // letter, even an unknown one, replaces it.
        if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
            token = QLatin1Char('N');
        lastToken = token;
        // Day and month names are not used in numbers: longer runs count as two.
        switch (token.toLatin1()) {
        case 'Y':
            // One or two y give the last two digits of the year; three or more give the full year
            // padded to four.
            out += count <= 2 ? padded(date.year() % 100, 2)
                              : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
            break;
        case 'M':
            out += padded(date.month(), count);
            break;
        case 'D':
            out += padded(date.day(), count);
            break;
        case 'H':
            out += padded(time.hour(), count);
            break;
        case 'N':
            out += padded(time.minute(), count);
            break;
        case 'S':
            out += padded(time.second(), count);
            break;
        default:
            // An unknown letter is copied as written, the whole run.
            out += pattern.mid(i, count);
            break;
        }
        i += count;
    }
    return out;
}

QString TNumbering::renderNumber(qint64 counter) const {
    // Patchery pads the counter to NumberLength; otherwise it is written plain. Example: prefix
    // "PO", pattern "yymm", NumberLength 4, Patchery and counter 7 give "PO", two year digits, two
    // month digits, then "0007".
    const QString digits = m_patchery ? GetZeroNumber(m_numberLength, counter) : QString::number(counter);
    const QString datePart =
        m_dateFormatString.isEmpty() ? QString() : FormatDelphiDateTime(m_dateFormatString, m_lastDate);
    return m_prefix + datePart + digits + m_postfix;
}
