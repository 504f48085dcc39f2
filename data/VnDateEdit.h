#pragma once
#include "VnDbExport.h"
#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

// A date picker with an optional check box: cleared means "no date". Entry
// forms use it for dates that may stay empty; the dynamic property "tag" = 8
// marks a date-time column.
class VNDB_EXPORT TVnDateEdit : public QWidget {
    Q_OBJECT
public:
    explicit TVnDateEdit(QWidget* parent = nullptr);

    void SetShowCheckBox(bool show);
    bool ShowCheckBox() const;
    bool Checked() const;
    void SetChecked(bool checked);
    QDateTime DateTime() const;
    void SetDateTime(const QDateTime& value);
    // Shows the time too.
    void SetWithTime(bool withTime);
    QDateTimeEdit* Editor() const { return m_edit; }
    QCheckBox* CheckBox() const { return m_check; }

private:
    QCheckBox* m_check;
    QDateTimeEdit* m_edit;
};
