#pragma once
#include "VnVclExport.h"
#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// Input validators, small path and file helpers, and the Chinese presentation
// of numbers, amounts and dates used by forms and report functions.
class VNVCL_EXPORT VnFunction {
public:
    VnFunction() = delete;

    // Attributes of a folder entry for GetFileList. Linux has no attribute
    // bits, so they are derived: hidden = name starting with ".", read-only =
    // not writable by us, archive = every regular file (as Windows marks
    // every written file), normal = a regular file that is neither hidden nor
    // read-only. FtSystem and FtVolumeId never match here.
    enum FileTypeFlag {
        FtReadOnly = 0x01,
        FtHidden = 0x02,
        FtSystem = 0x04,
        FtVolumeId = 0x08,
        FtDirectory = 0x10,
        FtArchive = 0x20,
        FtNormal = 0x80,
    };

    // Validators: true (after showing strShow under "提示") when the text fails.
    static bool IsNotNumber(const QString& strTxt, const QString& strShow);
    static bool IsNullString(const QString& strTxt, const QString& strShow);
    // The system date format is "yyyy-MM-dd"; one-digit month and day pass too.
    static bool IsNotDate(const QString& strTxt, const QString& strShow);

    // Path without one trailing "/" or "\".
    static QString DelSlash(const QString& Path);
    // Clears DirList and adds the names of the visible subfolders of Path,
    // sorted by name; true when the folder could be read.
    static bool GetDirList(const QString& Path, QStringList& DirList);
    // Adds to FileList the names (sorted, without folder) of the entries of
    // Directory (empty: the current folder) matching one of the ";"-separated
    // masks (empty: "*.*", which also matches names without a dot; letter case
    // ignored) and having one of the FileTypeFlag attributes in FileType.
    // True when the folder could be read. The current folder is never changed.
    static bool GetFileList(const QString& Directory, const QString& Mask, QStringList& FileList,
                            int FileType = FtNormal);

    // One digit in capital (rpl1, also "." as "点") or plain form; empty for
    // anything else.
    static QString rpl1(const QString& s);
    static QString rpl2(const QString& s);

    // Integer text in Chinese numerals; p1 = 1 selects plain digits.
    static QString NTOP(const QString& s, int p1 = 0, int p2 = 0);
    // Amount in capital form with 元, 角, 分.
    static QString RMBTOP(const QString& s, int p1 = 0, int p2 = 0);
    // Decimal number in capital form with 点 and p2 decimals.
    static QString MJTOP(const QString& mj, int p1 = 0, int p2 = 0);
    // One digit of a number in capital form: p1 = 0 integer digit p2 places
    // left of the ones, p1 = 1 decimal digit number p2.
    static QString RPLNUMBER(const QString& s, int p1, int p2);

    // Parts of a "yyyy-MM-dd" text: digits with p1 = 0, Chinese otherwise.
    static QString GETYEAR(const QString& strdate, int p1 = 0, int p2 = 0);
    static QString GETMONTH(const QString& strdate, int p1 = 0, int p2 = 0);
    static QString GETDAY(const QString& strdate, int p1 = 0, int p2 = 0);
    // year 年 month 月 day 日; empty for an empty or blank date.
    static QString NTOPDAY(const QString& strdate, int p1 = 0, int p2 = 0);

    // Weekday name of today ("星期天" ... "星期六").
    static QString GetCurWeek();
    static QString GetCurWeek(const QDate& date);

    // Absolute amount with ADigits decimals (1..4, else 2), thousands
    // separators and "￥" (ASign 1), "$" (ASign 2) or no sign (0); any other
    // ASign gives an empty text.
    static QString ReportFormatCurrency(const QString& ACurStr, int ADigits, int ASign);

    // Pinyin initial of the GB2312 code formed by the first two bytes of
    // hzchar; a blank when the code has none.
    static QChar GetPYIndexChar(const QString& hzchar);
    // Each character whose GB2312/GBK code starts with a byte of 0xA9 or more
    // is replaced by its initial (or a blank); every other character is kept.
    static QString GetPYText(const QString& sHz);

    // Option-list combo boxes: every QComboBox below AOwner whose hint (the
    // dynamic property "hint"; a tool tip alone never counts, so help texts
    // stay help texts) is not empty gets the keys of the OptionList.ini
    // section named like the hint, and the hint as tool tip when it has none.
    // With the dynamic property "tag" == 8 the first item is selected, and
    // the last item whose value is "默认" wins over that; otherwise nothing
    // is selected. Combo boxes without a hint are left alone.
    static void SetComboboxItems(QObject* AOwner);
    // Gives every widget below Ctrl that has an "ImeName" property (declared
    // or dynamic) the value; nothing happens when bSetFlag is false.
    static void SetImeName(bool bSetFlag, const QString& Value, QObject* Ctrl);
    // Gives every text entry below Ctrl (line edits, editable combo boxes,
    // text edits) the text; nothing happens when bSetFlag is false.
    static void SetWinControlText(bool bSetFlag, const QString& sValue, QObject* Ctrl);
    // Input methods installed on the workstation; the platform cannot name
    // them here, so the list is empty.
    static QStringList InstalledImeNames();
};
