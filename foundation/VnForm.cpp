/*
 * Implements the base dialog. The constructor sets the font and attaches a TVnDosMove. setVisible
 * runs PrepareControls on the first show, so cursors, combo box items and the input method are
 * applied after a derived form has built its widgets. FPrepared keeps those steps to one run per
 * form.
 */
#include "VnForm.h"
#include "IniInfo.h"
#include "VnDosMove.h"
#include "VnVclUnit.h"
#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

TVnForm::TVnForm(QWidget* parent) : QDialog(parent) {
    setFont(FormFont());
    // Must be created only once per form; a second TVnDosMove on this dialog would throw.
    FVnDosMove = new TVnDosMove(this);
    FVnDosMove->SetActive(true);
}

TVnForm::~TVnForm() {
    // Stop watching keys before the widgets go.
    delete FVnDosMove;
}

QFont TVnForm::FormFont() {
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(9);
    return font;
}

void TVnForm::PrepareControls() {
    if (FPrepared)
        return;
    FPrepared = true;
    InitCursor();
    VnFunction::SetComboboxItems(this);
    InitUserIme();
}

void TVnForm::setVisible(bool visible) {
    // Hiding prepares nothing; showing prepares before the base class makes the widgets visible.
    if (visible)
        PrepareControls();
    QDialog::setVisible(visible);
}

void TVnForm::InitCursor() {
    for (QWidget* w : findChildren<QWidget*>()) {
        // A tab widget gets the hand on its tab bar only, so its pages keep
        // their own cursors.
        if (qobject_cast<QToolBar*>(w) || qobject_cast<QTabBar*>(w) || qobject_cast<QToolButton*>(w) ||
            qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w))
            w->setCursor(Qt::PointingHandCursor);
    }
}

void TVnForm::InitUserIme() {
    FImeName =
        IniInfo::ReadString(IniInfo::OptionListIni(), QStringLiteral("用户设置"), QStringLiteral("输入法"));
    setProperty("ImeName", FImeName);
    const bool installed = VnFunction::InstalledImeNames().contains(FImeName);
    VnFunction::SetImeName(true, installed ? FImeName : QString(), this);
}

void TVnForm::DoAfterTransaction(QObject*) {}
void TVnForm::DoBeforeTransaction(QObject*) {}
void TVnForm::DoTransaction(QObject*) {}
