#pragma once
#include "VnDbExport.h"
#include <QDateTime>
#include <QObject>
#include <QString>

// Document numbers from a rule of APP_Numbering: prefix + date part +
// counter + suffix, the counter restarting every year, month or day or when
// it outgrows its width.
//
// Several workstations draw from one rule, so a draw is one transaction that
// locks the rule row (PostgreSQL "for update", SQLite's immediate write
// transaction) and writes the new LastNumber before the lock is released:
// GetNumber reserves the number, UpdateNumber only confirms it (LastDate).
// A restart is written in the same transaction as the draw. A number drawn
// but never saved is therefore a gap, never a duplicate. DrawNumber does the
// whole draw in one call and is the one to use when saving a document:
// inside the caller's transaction the reservation is undone with the
// document when the save fails.
class VNDB_EXPORT TNumbering : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID)
    Q_PROPERTY(QString Flag READ Flag WRITE SetFlag)
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(QString Desc READ Desc)
    Q_PROPERTY(QString Prefix READ Prefix)
    Q_PROPERTY(QString Postfix READ Postfix)
    Q_PROPERTY(int CycleType READ CycleType)
    Q_PROPERTY(QDateTime ResetDate READ ResetDate)
    Q_PROPERTY(QString DateFormatString READ DateFormatString)
    Q_PROPERTY(bool Valid READ Valid)
    Q_PROPERTY(qint64 LastNumber READ LastNumber)
    Q_PROPERTY(int NumberLength READ NumberLength)
    Q_PROPERTY(bool Patchery READ Patchery)
    Q_PROPERTY(QDateTime LastDate READ LastDate)

public:
    explicit TNumbering(QObject* owner = nullptr);

    // The next number of the rule `flag`, reserved at once; empty (after the
    // message "没有指定标识为“flag”编号") when the rule does not exist, and
    // empty on a second call of the same instance.
    QString GetNumber(const QString& flag);
    // Confirms the number of GetNumber (writes LastDate); nothing when no
    // number was drawn.
    void UpdateNumber();
    // Loads the rule row of Flag once; false when already loaded or missing.
    bool GetNumberData();
    // Whether the counter must restart now.
    bool ResetNumber() const;
    // Whether a and b lie in different years (1), months (2) or days (3).
    static bool DiffLastDate(int cycleType, const QDateTime& a, const QDateTime& b);
    // n left-padded with "0" to `length` digits, never truncated.
    static QString GetZeroNumber(int length, qint64 n);
    void SetFlag(const QString& flag) { m_flag = flag; }

    // GetNumber and UpdateNumber in one transaction: the call to use when a
    // document is saved.
    static QString DrawNumber(const QString& flag);

    // Renders a date with the Delphi pattern letters of the rules: yyyy/yy
    // (and y, yyy), mm/m month, dd/d day, hh/h hour, nn/n and mm/m right after
    // an hour minutes, ss/s seconds, in any letter case; text in '…' or "…"
    // and every other character is copied.
    static QString FormatDelphiDateTime(const QString& pattern, const QDateTime& dateTime);

    QString ID() const { return m_id; }
    QString Flag() const { return m_flag; }
    QString Name() const { return m_name; }
    QString Desc() const { return m_desc; }
    QString Prefix() const { return m_prefix; }
    QString Postfix() const { return m_postfix; }
    int CycleType() const { return m_cycleType; }
    QDateTime ResetDate() const { return m_resetDate; }
    QString DateFormatString() const { return m_dateFormatString; }
    bool Valid() const { return m_valid; }
    qint64 LastNumber() const { return m_lastNumber; }
    int NumberLength() const { return m_numberLength; }
    bool Patchery() const { return m_patchery; }
    // The server's time when the row was loaded (not the column LastDate).
    QDateTime LastDate() const { return m_lastDate; }
    bool HasNumberData() const { return m_hasNumberData; }

private:
    bool drawInTransaction(QString* number);
    bool loadRow();
    void showMissingRule() const;
    QString renderNumber(qint64 counter) const;

    QString m_id;
    QString m_flag;
    QString m_name;
    QString m_desc;
    QString m_prefix;
    QString m_postfix;
    int m_cycleType = 0;
    QDateTime m_resetDate;
    QString m_dateFormatString;
    bool m_valid = false;
    qint64 m_lastNumber = 0;
    int m_numberLength = 0;
    bool m_patchery = false;
    QDateTime m_lastDate;
    bool m_hasNumberData = false;
    QString m_drawnFlag; // the rule of the number drawn, empty before
};
