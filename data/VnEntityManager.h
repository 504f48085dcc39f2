#pragma once
#include "EntityService.h"
#include "SqlBuilder.h"
#include "VnDbExport.h"
#include "VnForm.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class TADOCachedControl;
class TEntityManagerForm;
class TVnQuery;

using TEntityFormFactory = std::function<TEntityManagerForm*()>;

// Add, edit and delete of master-data records through entry forms, driven
// by Config/EntityParams.ini (see TEntityParams). The manager opens the
// form; the form binds its controls (column + "W") and saves through
// TEntitySave, the same service vnadmin import and the tests call.
class VNDB_EXPORT TEntityManager : public QObject {
    Q_OBJECT
public:
    explicit TEntityManager(QObject* owner = nullptr);

    // The id of the added or edited record, or -1 (delete, cancel, empty
    // list). `dataSet` is the module's list (its current row is edited or
    // deleted); `refresh` reloads it after a change.
    static int CreateEntityManager(TFormEntityAction action, const QString& caption, TVnQuery* dataSet,
                                   const TEntityFormFactory& formClass, const QString& parameter,
                                   const std::function<void()>& refresh = {});

    bool Add();
    void Edit();
    // Asks DeleteMessage, then deletes the current record with the caller's
    // InUse test and Dependents deletes in one transaction. True when deleted.
    bool Delete();
    void GetIniParams();
    void SetCaption(const QString& caption) { Caption = caption; }
    void SetNumberEdit(QWidget* edit) { NumberEdit = edit; }

    TVnQuery* DataSet = nullptr;
    std::function<void()> Refresh;
    QString Caption;
    QString Parameter;
    TEntityParams Params;
    QString KeyField;
    QString TableName;
    QString DeleteMessage;
    QString SameParamField;
    QString KeyValue;
    QString SameParamValue;
    QPointer<QWidget> NumberEdit;
    TEntityFormFactory FormClass;
    // Delete hooks: "still in use?" (returns the refusal) and the dependent
    // rows' deletes, both inside the delete's transaction.
    std::function<QString(TDBAction*, const QString&)> InUse;
    std::function<void(TDBAction*, const QString&)> Dependents;
};

// Base of the entry forms. ShowForm runs DoShow before the form is shown:
// option lists are filled first, then the record is loaded, so a loaded
// value is never replaced by a list default. A save button calls Submit and
// closes the form only when it yields true.
class VNDB_EXPORT TEntityManagerForm : public TVnForm {
    Q_OBJECT
public:
    explicit TEntityManagerForm(QWidget* parent = nullptr);

    // True when the form saved.
    static bool ShowForm(const TEntityFormFactory& formClass, TEntityManager* manager, const QString& caption,
                         TFormEntityAction action);

    // Binds the controls and loads the record (edit) or draws the new key
    // (add; a key drawn here and not saved is lost, never reused). Shows
    // the reason and yields false when the record cannot be read.
    bool DoShow();
    // Checks the controls, runs OnBeforGetSQL, saves head, Lines and
    // AfterHead in one transaction. False (message shown, input kept) when
    // refused or failed; never true for an unsaved record.
    bool Submit();
    void CloseForm();
    bool bSubmit() const { return FbSubmit; }

    // Runs before the statement is built (sender: the builder).
    std::function<void(TSqlBuilder*)> OnBeforGetSQL;
    // What the form adds to the save (allocation, approval); throw
    // TEntityRefusal to refuse.
    std::function<void(TDBAction*, const QString&)> AfterHead;
    // The form's cached lines, written with the head.
    TADOCachedControl* Lines = nullptr;

    TEntityManager* FEntityManager = nullptr;
    TSqlBuilder* FSQLGenerator;
    TFormEntityAction FAction = faAdd;
    bool FbSubmit = false;
    // The record as read when the form opened (compare-and-set on save).
    QHash<QString, QVariant> FOriginal;

protected:
    virtual void DoBeforGetSQL();
    // Derived forms' own show step (after the record is loaded).
    virtual void FormShown() {}
};
