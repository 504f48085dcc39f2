/*
 * Builds a date picker from a check box and a QDateTimeEdit in a margin-free horizontal row.
 * Toggling the box enables or disables the editor, and focus is passed straight to the editor.
 */
#include "VnDateEdit.h"
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>

TVnDateEdit::TVnDateEdit(QWidget* parent)
    : QWidget(parent), m_check(new QCheckBox(this)), m_edit(new QDateTimeEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    // The box starts checked and hidden, so the editor is enabled until a caller shows and clears
    // it; the value starts as the current date and time.
    m_check->setChecked(true);
    m_check->hide();
    m_edit->setCalendarPopup(true);
    SetWithTime(false);
    m_edit->setDateTime(QDateTime::currentDateTime());
    connect(m_check, &QCheckBox::toggled, m_edit, &QWidget::setEnabled);
    setFocusProxy(m_edit);
}

void TVnDateEdit::SetShowCheckBox(bool show) {
    m_check->setVisible(show);
    // Hiding the box checks it again, so a hidden box never leaves the editor disabled.
    if (!show)
        m_check->setChecked(true);
}

bool TVnDateEdit::ShowCheckBox() const {
    // isHidden is used rather than isVisible, so the answer holds before the parent form is shown.
    return !m_check->isHidden();
}

bool TVnDateEdit::Checked() const {
    return m_check->isChecked();
}

void TVnDateEdit::SetChecked(bool checked) {
    m_check->setChecked(checked);
}

QDateTime TVnDateEdit::DateTime() const {
    return m_edit->dateTime();
}

void TVnDateEdit::SetDateTime(const QDateTime& value) {
    m_edit->setDateTime(value);
}

void TVnDateEdit::SetWithTime(bool withTime) {
    m_edit->setDisplayFormat(withTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
}
