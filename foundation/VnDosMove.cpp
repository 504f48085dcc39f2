/*
 * Turns Enter and arrow keys into focus moves on one form. The constructor installs the object as
 * an application event filter. eventFilter passes only key presses aimed at the form's focused
 * widget to NewKeyDown. NewKeyDown first offers the key to the form's own handler, then either
 * sends a Tab into an item view or walks the focus chain to the next or previous focusable
 * control. FForwarding lets the Tab that moveInGrid sends pass the filter untouched.
 */
#include "VnDosMove.h"
#include "VnForm.h"
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <stdexcept>

namespace {

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isEdit(const QWidget* w) {
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// An item view, or a cell editor inside one.
bool isGrid(const QWidget* w, const QWidget* form) {
    for (const QWidget* p = w; p && p != form; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

bool isPushButton(const QWidget* w) {
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w);
}

} // namespace

TVnDosMove::TVnDosMove(QWidget* AOwner) : QObject(nullptr), FForm(AOwner) {
    // Only direct children are searched. The check runs before setParent, so the new object cannot
    // find itself.
    if (AOwner && AOwner->findChild<TVnDosMove*>(QString(), Qt::FindDirectChildrenOnly))
        throw std::logic_error("TVnDosMove can have only one instance per form");
    setParent(AOwner);
    // An application-wide filter is needed because key events go to the focused child, not to the
    // form; the destructor removes it.
    if (qApp)
        qApp->installEventFilter(this);
}

TVnDosMove::~TVnDosMove() {
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TVnDosMove::eventFilter(QObject* watched, QEvent* event) {
    // FForm is a QPointer and reads null once the form is destroyed, so every key then passes
    // through.
    if (event->type() != QEvent::KeyPress || FForwarding || !FForm || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // Only the first delivery to the focused widget: a key that the widget
    // ignores travels on to its parents and passes here again.
    if (w->window() != FForm || w != FForm->focusWidget())
        return false;
    return NewKeyDown(w, static_cast<QKeyEvent*>(event));
}

bool TVnDosMove::callOwnerKeyDown(QWidget* sender, QKeyEvent* key) {
    auto* form = qobject_cast<TVnForm*>(FForm.data());
    // Only a TVnForm owner with a handler set can use up the key here; other owners skip this
    // step.
    return form && form->OnKeyDown() && form->OnKeyDown()(sender, key);
}

bool TVnDosMove::NewKeyDown(QWidget* Sender, QKeyEvent* Key) {
    if (callOwnerKeyDown(Sender, Key))
        return true;
    if (!FActive || !FForm)
        return false;
    // Recorded before the option and modifier checks, for every key reaching an active object.
    FLastWasEdit = isEdit(Sender);
    // The keypad modifier is dropped so keypad Enter and arrows count as unmodified.
    const Qt::KeyboardModifiers held = Key->modifiers() & ~Qt::KeypadModifier;
    if (!FOptions || held != Qt::NoModifier)
        return false;
    const int k = Key->key();
    if (isGrid(Sender, FForm)) {
        if (!isEnter(k))
            return false;
        FIsTabGrid = true;
        return moveInGrid(Sender);
    }
    FIsTabGrid = false;
    const bool next = (k == Qt::Key_Down && FOptions.testFlag(moUpDn)) ||
                      (isEnter(k) && FOptions.testFlag(moEnter) && !isPushButton(Sender));
    const bool previous = k == Qt::Key_Up && FOptions.testFlag(moUpDn);
    if (!next && !previous)
        return false;
    // With no target found the focus stays where it is, yet the key is still used up below.
    if (QWidget* target = nextInTabOrder(Sender, next))
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Without EditNoBeep the edit still sees its Enter, as it would have.
    return !(isEnter(k) && FLastWasEdit && !FEditNoBeep);
}

bool TVnDosMove::moveInGrid(QWidget* sender) {
    // A Tab sent to the view moves to the next cell; sent to a cell editor,
    // the delegate commits the value and opens the next cell.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // Without FForwarding, eventFilter would pass this synthetic Tab back into NewKeyDown. The
    // send's result is ignored, and the Enter is always used up.
    FForwarding = true;
    QCoreApplication::sendEvent(sender, &tab);
    FForwarding = false;
    return true;
}

QWidget* TVnDosMove::nextInTabOrder(QWidget* from, bool forward) const {
    QWidget* w = from;
    // Children plus two bounds the walk to about one pass over the form, in case the chain never
    // leads back to from.
    const int widgets = int(FForm->findChildren<QWidget*>().size()) + 2;
    for (int step = 0; step < widgets; ++step) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        // The form itself and widgets of other windows in the chain are skipped.
        if (w == FForm || w->window() != FForm)
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isEnabled() &&
            w->isVisibleTo(FForm))
            return w;
    }
    return nullptr;
}
