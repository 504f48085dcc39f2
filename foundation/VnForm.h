#pragma once
#include "VnDosMove.h"
#include "VnVclExport.h"
#include <QDialog>
#include <QPointer>
#include <functional>

class QKeyEvent;

// How a form that edits one record is opened.
enum TFormEntityAction { faAdd, faEdit, faDelete, faSelect };

// The base of the system's dialogs: the system font, Enter and arrow-key
// navigation (TVnDosMove), hand cursors on clickable controls, option-list
// combo boxes (VnFunction::SetComboboxItems) and the user's input method.
//
// Qt builds a derived form's widgets after this constructor, so the steps
// that work on the widgets (InitCursor, SetComboboxItems, InitUserIme) run
// in PrepareControls: once, just before the form is first shown. A form
// that needs them earlier calls PrepareControls at the end of its own
// constructor.
class VNVCL_EXPORT TVnForm : public QDialog {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    // A key-down handler of the form; it sees every key of the form's
    // widgets before the navigation and returns true when it used the key.
    using TKeyEvent = std::function<bool(QWidget* Sender, QKeyEvent* Key)>;

    explicit TVnForm(QWidget* parent = nullptr);
    ~TVnForm() override;

    // "SimSun", falling back to Noto Sans CJK SC, 9 points.
    static QFont FormFont();

    TVnDosMove* cVnDosMove() const { return FVnDosMove; }

    void PrepareControls();
    // Hand cursor on tool bars, tab bars, push and tool buttons, check boxes.
    void InitCursor();
    // [用户设置] 输入法 of OptionList.ini becomes the form's ImeName; the
    // controls get it only when it is an installed input method.
    void InitUserIme();
    QString ImeName() const { return FImeName; }

    // Transaction hooks for derived forms; never called by the base.
    virtual void DoAfterTransaction(QObject* Sender);
    virtual void DoBeforeTransaction(QObject* Sender);
    virtual void DoTransaction(QObject* Sender);

    // Form events: declared here, raised and handled by derived forms.
    const TNotifyEvent& OnInitForm() const { return FOnInitForm; }
    const TNotifyEvent& OnSubmitForm() const { return FOnSubmitForm; }
    const TNotifyEvent& OnCancelForm() const { return FOnCancelForm; }
    void SetOnInitForm(const TNotifyEvent& value) { FOnInitForm = value; }
    void SetOnSubmitForm(const TNotifyEvent& value) { FOnSubmitForm = value; }
    void SetOnCancelForm(const TNotifyEvent& value) { FOnCancelForm = value; }

    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(const TKeyEvent& value) { FOnKeyDown = value; }

    void setVisible(bool visible) override;

private:
    QPointer<TVnDosMove> FVnDosMove;
    TNotifyEvent FOnInitForm;
    TNotifyEvent FOnSubmitForm;
    TNotifyEvent FOnCancelForm;
    TKeyEvent FOnKeyDown;
    QString FImeName;
    bool FPrepared = false;
};
