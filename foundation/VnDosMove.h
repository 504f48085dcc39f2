#pragma once
#include "VnVclExport.h"
#include <QFlags>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

// Keyboard navigation of a form: Enter and Down move the focus to the next
// control in tab order, Up to the previous one; in a grid (an item view or
// its cell editor) Enter acts as Tab and moves to the next cell. A key with
// Shift, Ctrl, Alt or Meta held is left alone, and so is Enter on a push
// button (it presses the button).
//
// It watches the keys of its form's widgets through an application event
// filter. The form's own key-down handler (TVnForm::SetOnKeyDown) runs
// first, whenever it was assigned; when it returns true the key is done.
// Qt delivers a key as one event, so the separate "key press" step of the
// original is part of NewKeyDown: the Enter that caused a move never reaches
// the control afterwards (unless EditNoBeep is off and it came from an edit).
class VNVCL_EXPORT TVnDosMove : public QObject {
    Q_OBJECT
public:
    enum TMoveOption { moEnter = 0x1, moUpDn = 0x2 };
    Q_DECLARE_FLAGS(TMoveOptions, TMoveOption)

    // The owner must be a window; a second instance on one form throws
    // std::logic_error("TVnDosMove can have only one instance per form").
    explicit TVnDosMove(QWidget* AOwner);
    ~TVnDosMove() override;

    bool Active() const { return FActive; }
    void SetActive(bool value) { FActive = value; }
    TMoveOptions Options() const { return FOptions; }
    void SetOptions(TMoveOptions value) { FOptions = value; }
    bool EditNoBeep() const { return FEditNoBeep; }
    void SetEditNoBeep(bool value) { FEditNoBeep = value; }
    // True when the last Enter was turned into Tab inside a grid.
    bool IsTabGrid() const { return FIsTabGrid; }

    // Handles one key press of Sender (the form's focused widget); true when
    // the key is used up and must not reach the control.
    bool NewKeyDown(QWidget* Sender, QKeyEvent* Key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool callOwnerKeyDown(QWidget* sender, QKeyEvent* key);
    bool moveInGrid(QWidget* sender);
    QWidget* nextInTabOrder(QWidget* from, bool forward) const;

    QPointer<QWidget> FForm;
    bool FActive = true;
    TMoveOptions FOptions = TMoveOptions(moEnter | moUpDn);
    bool FEditNoBeep = true;
    bool FLastWasEdit = false;
    bool FIsTabGrid = false;
    bool FForwarding = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TVnDosMove::TMoveOptions)
