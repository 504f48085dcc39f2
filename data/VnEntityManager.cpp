/*
 * Runs add, edit and delete of one master-data record. CreateEntityManager builds a short-lived
 * TEntityManager from the caller's list, form factory and refresh callback, reads its table
 * settings by caption, and then dispatches on the action. Add and Edit open a TEntityManagerForm
 * through ShowForm. That form's DoShow binds the controls through TSqlBuilder and loads the row or
 * draws a new key, and its Submit hands the column values, the row as first read and the form's
 * hooks to TEntitySave. The manager's KeyValue is shared state: the form writes it, and
 * CreateEntityManager turns it into the returned id.
 */
#include "VnEntityManager.h"
#include "ADOCachedControl.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include "VnQuery.h"

TEntityManager::TEntityManager(QObject* owner) : QObject(owner) {}

int TEntityManager::CreateEntityManager(TFormEntityAction action, const QString& caption, TVnQuery* dataSet,
                                        const TEntityFormFactory& formClass, const QString& parameter,
                                        const std::function<void()>& refresh) {
    // The manager lives on the stack and forms keep only a pointer to it; ShowForm deletes every
    // form before this call returns.
    TEntityManager manager;
    manager.DataSet = dataSet;
    manager.FormClass = formClass;
    manager.Refresh = refresh;
    manager.SetCaption(caption);
    manager.Parameter = parameter;
    // Settings are looked up by caption, so SetCaption must come before this call.
    manager.GetIniParams();
    switch (action) {
    case faAdd:
        // KeyValue is the key DoShow drew or the one Submit returned; text that is not a number
        // gives 0.
        return manager.Add() ? manager.KeyValue.toInt() : -1;
    case faEdit:
        if (!dataSet || dataSet->IsEmpty())
            return -1;
        manager.Edit();
        // An empty key reads as -1; CloseForm stores "0" in an empty key, which makes this return
        // 0.
        return manager.KeyValue.isEmpty() ? -1 : manager.KeyValue.toInt();
    case faDelete:
        manager.Delete();
        return -1;
    case faSelect:
        break;
    }
    return -1;
}

void TEntityManager::GetIniParams() {
    Params = TEntityParams::Read(Caption);
    TableName = Params.TableName;
    KeyField = Params.KeyField;
    DeleteMessage = Params.DeleteMessage;
    SameParamField = Params.SameParamField;
}

bool TEntityManager::Add() {
    const bool saved = TEntityManagerForm::ShowForm(FormClass, this, Caption, faAdd);
    if (saved && Refresh)
        Refresh();
    return saved;
}

void TEntityManager::Edit() {
    if (!DataSet || DataSet->IsEmpty())
        return;
    // The cursor position from before the form opened is restored after the reload.
    const int row = DataSet->RecNo();
    const bool saved = TEntityManagerForm::ShowForm(FormClass, this, Caption, faEdit);
    if (saved && Refresh) {
        Refresh();
        // Clamped to the reloaded list: row 5 with 3 rows left selects row 2, and an empty list
        // gives qMax(0, -1) = 0.
        DataSet->SetRecNo(qMin(row, qMax(0, DataSet->RecordCount() - 1)));
    }
}

bool TEntityManager::Delete() {
    // Eof also refuses, because the key is read from the current row and past the last row
    // FieldByName yields a null field.
    if (!DataSet || DataSet->IsEmpty() || DataSet->Eof())
        return false;
    if (!Msg::ask(DeleteMessage.isEmpty() ? QStringLiteral("您是否确定删除？") : DeleteMessage))
        return false;
    const QString key = DataSet->FieldByName(KeyField).AsString();
    // The delete itself, the InUse test and the Dependents deletes are left to DeleteEntity, using
    // the settings read by GetIniParams.
    const TEntityOutcome outcome = DeleteEntity(Params, key, InUse, Dependents);
    if (outcome.ok && Refresh)
        Refresh();
    return outcome.ok;
}

TEntityManagerForm::TEntityManagerForm(QWidget* parent)
    : TVnForm(parent), FSQLGenerator(new TSqlBuilder(this)) {
    setStyleSheet(QStringLiteral("TEntityManagerForm { background-color: rgb(163, 163, 209); }"));
}

bool TEntityManagerForm::ShowForm(const TEntityFormFactory& formClass, TEntityManager* manager,
                                  const QString& caption, TFormEntityAction action) {
    // A missing factory, or one that returns null, counts as not saved; the form is owned here and
    // deleted after exec.
    TEntityManagerForm* form = formClass ? formClass() : nullptr;
    if (!form)
        return false;
    form->setWindowTitle(caption);
    form->FEntityManager = manager;
    form->FAction = action;
    bool saved = false;
    // When DoShow refuses (bad settings, missing row, read error), the form is never shown and
    // nothing counts as saved.
    if (form->DoShow()) {
        form->exec();
        // FbSubmit is true only when a Submit succeeded while the form was open.
        saved = form->FbSubmit;
    }
    delete form;
    return saved;
}

bool TEntityManagerForm::DoShow() {
    // Option lists before values: a loaded value must survive the list's default.
    PrepareControls();
    // Reset so the form reports no save until Submit succeeds.
    FbSubmit = false;
    TEntityManager* m = FEntityManager;
    // Settings that fail Params.Problem stop the form before any database access.
    if (const QString problem = m->Params.Problem(); !problem.isEmpty()) {
        Msg::warn(problem);
        return false;
    }
    try {
        FSQLGenerator->TableName = m->TableName;
        FSQLGenerator->ControlOwner = this;
        FSQLGenerator->GetDataSetFields(CurDBAction);
        FSQLGenerator->SetAllControl();
        if (FAction == faEdit) {
            FSQLGenerator->UpdateKind = ukModify;
            // Without a list, the key already set on the manager is the one edited.
            m->KeyValue = m->DataSet ? m->DataSet->FieldByName(m->KeyField).AsString() : m->KeyValue;
            if (!TEntitySave::ReadRow(CurDBAction, m->Params, m->KeyValue, &FOriginal)) {
                Msg::warn(QStringLiteral("对不起，该资料不存在或已被其他用户删除！"));
                return false;
            }
            // FOriginal is looked up by the upper-cased column name.
            for (TSQLColumnItem& c : FSQLGenerator->Columns) {
                c.Value = FOriginal.value(c.Name.toUpper()).toString();
                c.SetControlValue();
            }
        } else {
            FSQLGenerator->UpdateKind = ukInsert;
            FOriginal.clear();
            // The table name gets the connection's prefix; the drawn key is shown in the key
            // column's control when the builder has such a column.
            m->KeyValue = CurDBAction->GetTbId(TDBAction::Prefix() + m->TableName, m->KeyField);
            if (TSQLColumnItem* key = FSQLGenerator->ColumnByName(m->KeyField)) {
                key->Value = m->KeyValue;
                key->SetControlValue();
            }
        }
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，资料读取失败！\n") + e.message());
        return false;
    }
    FormShown();
    return true;
}

void TEntityManagerForm::DoBeforGetSQL() {
    if (OnBeforGetSQL)
        OnBeforGetSQL(FSQLGenerator);
}

bool TEntityManagerForm::Submit() {
    if (!FSQLGenerator->CheckValue())
        return false;
    DoBeforGetSQL();
    FSQLGenerator->HasGetValue = false;
    FSQLGenerator->GetValue();
    TEntityManager* m = FEntityManager;
    // NumberField is set below on save.Params, not on the manager's Params.
    TEntitySave save;
    save.Params = m->Params;
    save.IsNew = FAction != faEdit;
    save.KeyValue = m->KeyValue;
    save.Columns = FSQLGenerator->Columns;
    save.Original = FOriginal;
    save.SameParamValue = m->SameParamValue;
    save.Lines = Lines;
    save.AfterHead = AfterHead;
    // The number goes to the column shown by the form's number edit.
    if (m->NumberEdit) {
        // When several columns use the number edit, the last one wins.
        for (const TSQLColumnItem& c : FSQLGenerator->Columns)
            if (c.Control == m->NumberEdit)
                save.Params.NumberField = c.Name;
    }
    const TEntityOutcome outcome = save.Run();
    if (!outcome.ok)
        return false;
    // The key returned by the save replaces the one drawn in DoShow.
    m->KeyValue = outcome.keyValue;
    if (!outcome.number.isEmpty()) {
        if (TSQLColumnItem* c = FSQLGenerator->ColumnByName(save.Params.NumberField)) {
            c->Value = outcome.number;
            c->SetControlValue();
        }
    }
    // The row is read again, so a second save from the same form compares against what was just
    // written.
    if (FAction == faEdit)
        TEntitySave::ReadRow(CurDBAction, m->Params, m->KeyValue, &FOriginal);
    FbSubmit = true;
    return true;
}

void TEntityManagerForm::CloseForm() {
    if (FEntityManager && FEntityManager->KeyValue.isEmpty())
        FEntityManager->KeyValue = QStringLiteral("0");
    close();
}
