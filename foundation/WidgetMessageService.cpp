/*
 * Shows the program's messages as modal Qt message boxes over parentWindow(), with Chinese button
 * captions in place of the standard ones. boxIcon maps the program's MsgIcon values to Qt icons;
 * show and showDetailed give one 确定 button, and ask gives 是 and 否 and reports whether 是 was
 * chosen.
 */
#include "WidgetMessageService.h"
#include <QMessageBox>
#include <QPushButton>

static QMessageBox::Icon boxIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    // None leaves the switch and gives NoIcon, as does any value not listed.
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

void WidgetMessageService::show(const QString& text, const QString& caption, MsgIcon icon) {
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, parentWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

// The details sit behind the box's "详细信息" button.
void WidgetMessageService::showDetailed(const QString& text, const QString& detail, const QString& caption,
                                        MsgIcon icon) {
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, parentWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.setDetailedText(detail);
    box.exec();
}

bool WidgetMessageService::ask(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parentWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    // Any result other than Yes, including a box closed without choosing, gives false.
    return box.exec() == QMessageBox::Yes;
}
