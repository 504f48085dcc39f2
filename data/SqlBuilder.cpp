/*
 * Binds table columns to form widgets and builds parameterised insert, update and delete
 * statements from them. TSQLColumnItem holds one column's name, value, type and widget, and reads
 * or writes the widget according to its widget class. TSqlBuilder loads the columns from the table
 * structure or from a data set (GetDataSetFields). SetAllControl then attaches widgets named after
 * the columns. ToControl fills the widgets from the current row. GetValue and CheckValue read the
 * widgets back and validate the values. GetSQL and ToDataSet write the values out. HasGetValue
 * caches one read of the widgets until CheckValue clears it.
 */
#include "SqlBuilder.h"
#include "ADOCachedControl.h"
#include "DbError.h"
#include "MessageService.h"
#include "SqlValue.h"
#include "VnDateEdit.h"
#include "VnDbAction.h"
#include "VnQuery.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextEdit>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

bool isDateTimeTag(const QWidget* w) {
    // A widget whose "tag" property is 8 is treated as a date-time picker.
    return w->property("tag").toInt() == 8;
}

// Pickers: ours with a check box, or a plain Qt date edit (always "checked").
bool isPicker(const QWidget* w) {
    return qobject_cast<const TVnDateEdit*>(w) || qobject_cast<const QDateTimeEdit*>(w);
}

QDateTime pickerValue(const QWidget* w) {
    if (auto* d = qobject_cast<const TVnDateEdit*>(w))
        return d->DateTime();
    return qobject_cast<const QDateTimeEdit*>(w)->dateTime();
}

bool pickerChecked(const QWidget* w) {
    // A picker whose check box is hidden always counts as checked.
    if (auto* d = qobject_cast<const TVnDateEdit*>(w))
        return !d->ShowCheckBox() || d->Checked();
    return true;
}

void setPicker(QWidget* w, const QDateTime& value, bool checked, bool showCheckBox) {
    if (auto* d = qobject_cast<TVnDateEdit*>(w)) {
        // The check box is only ever switched on here, never off. A plain QDateTimeEdit ignores
        // the checked state.
        if (showCheckBox)
            d->SetShowCheckBox(true);
        d->SetDateTime(value);
        d->SetChecked(checked);
        return;
    }
    qobject_cast<QDateTimeEdit*>(w)->setDateTime(value);
}

TDataType typeOfField(const QSqlField& f, const QString& upperName) {
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return dtNumber;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        // Date and time types are split by name, e.g. "CREATE_TIME" gives dtDateTime and
        // "BILL_DATE" gives dtDate. Every type not listed reads as a string.
        return upperName.contains(QLatin1String("TIME")) ? dtDateTime : dtDate;
    default:
        return dtString;
    }
}

} // namespace

QString TSQLColumnItem::GetControlValue() {
    QWidget* w = Control.data();
    // Without a widget the stored Value is kept.
    if (!w)
        return Value;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (auto* memo = qobject_cast<QTextEdit*>(w))
        return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        return QString::number(spin->value());
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(w))
        return SqlValue::Number(spin->value());
    if (auto* check = qobject_cast<QCheckBox*>(w))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Pickers are tested before QLineEdit, so a line edit inside a picker is never read. An
    // unchecked picker yields the literal "null". A date column yields "yyyy-MM-dd"; any other
    // type yields the full date-time.
    if (isPicker(w)) {
        // Reading a picker with tag 8 also changes the column's DataType.
        if (isDateTimeTag(w))
            DataType = dtDateTime;
        if (!pickerChecked(w))
            return QStringLiteral("null");
        const QDateTime value = pickerValue(w);
        return DataType == dtDate ? value.date().toString(kDateFormat) : value.toString(kDateTimeFormat);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    // Any other widget is read through a "text" property if it has one.
    const QVariant text = w->property("text");
    return text.isValid() ? text.toString() : Value;
}

void TSQLColumnItem::SetControlValue() {
    QWidget* w = Control.data();
    if (!w)
        return;
    if (isPicker(w)) {
        if (isDateTimeTag(w))
            DataType = dtDateTime;
        const bool dateOnly = DataType == dtDate;
        // A date-only column uses the first 10 characters, so "2020-01-02 08:00:00"-style text
        // loses its time.
        const QString v = dateOnly ? Value.left(10) : Value;
        // An empty value shows the current time, unchecked, so the picker still holds a valid
        // date.
        if (VnValueCheck::IsEmptyValue(v)) {
            setPicker(w, QDateTime::currentDateTime(), false, dateOnly);
            return;
        }
        QDateTime parsed;
        // An unparseable value shows a warning naming the widget and leaves the picker unchanged.
        if (!VnValueCheck::ParseDateTime(v, dateOnly, &parsed)) {
            Msg::warn(QStringLiteral("日期格式错误:") + w->objectName());
            return;
        }
        setPicker(w, parsed, true, dateOnly);
        return;
    }
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setChecked(Value == QLatin1String("1"));
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->setPlainText(Value);
    } else if (auto* memo = qobject_cast<QTextEdit*>(w)) {
        memo->setPlainText(Value);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable()) {
            combo->setEditText(Value);
        } else {
            // A value missing from a fixed combo is added as a new item so that it can be shown.
            int i = combo->findText(Value);
            if (i < 0) {
                combo->addItem(Value);
                i = combo->count() - 1;
            }
            combo->setCurrentIndex(i);
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // Text that is not a number sets the spin box to 0.
        spin->setValue(Value.trimmed().toInt());
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(w)) {
        spin->setValue(Value.trimmed().toDouble());
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(Value);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(Value);
    } else if (w->property("text").isValid()) {
        w->setProperty("text", Value);
    }
}

QString TSQLColumnItem::Caption() const {
    // The caption comes from Msg first, then the widget's "hint" property, then its tool tip, then
    // the column name.
    if (!Msg.isEmpty())
        return Msg;
    QString caption;
    if (Control) {
        caption = Control->property("hint").toString();
        if (caption.isEmpty())
            caption = Control->toolTip();
    }
    return caption.isEmpty() ? Name : caption; // never an empty 【】
}

bool TSQLColumnItem::CheckValue() {
    // Msg is set to the caption once, so later messages name the field the same way.
    if (Msg.isEmpty())
        Msg = Caption();
    const QString problem = VnValueCheck::Problem(Value, DataType, AllowNull, Msg);
    if (problem.isEmpty())
        return true;
    Msg::warn(problem);
    // On failure the widget gets the focus so the user can correct it.
    if (Control)
        Control->setFocus();
    return false;
}

void TSQLColumnItem::SetControl(QWidget* control) {
    Control = control;
    // A picker on a string column turns the column into a date or date-time column. MaxLength is
    // applied again to the new widget.
    if (control && isPicker(control) && DataType == dtString)
        DataType = isDateTimeTag(control) ? dtDateTime : dtDate;
    SetMaxLength(MaxLength);
}

void TSQLColumnItem::SetMaxLength(int length) {
    MaxLength = length;
    // A length of 0 or less is stored but not applied to any widget.
    if (length <= 0 || !Control)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(Control.data()))
        edit->setMaxLength(length);
    else if (auto* combo = qobject_cast<QComboBox*>(Control.data()); combo && combo->lineEdit())
        combo->lineEdit()->setMaxLength(length);
}

TSqlBuilder::TSqlBuilder(QObject* owner) : QObject(owner) {}

bool TSqlBuilder::IsPlainName(const QString& name, bool table) {
    QString n = name;
    // The prefix is stripped from table names only, and in any letter case; its 11 characters are
    // "$SOFT_DATA.".
    if (table && n.startsWith(QLatin1String("$SOFT_DATA."), Qt::CaseInsensitive))
        n = n.mid(11);
    return TDBAction::IsPlainIdentifier(n);
}

void TSqlBuilder::SetKeyCondition(const QString& keyColumn, const QString& keyValue) {
    ConditionExp = keyColumn + "=?";
    // The key is bound as a number and is not inserted into the SQL text.
    ConditionParams = {VnValueCheck::Bound(keyValue, dtNumber)};
}

bool TSqlBuilder::CheckValue() {
    // Clearing the flag forces a fresh read of every widget.
    HasGetValue = false;
    GetValue();
    // The loop starts at 1, so the first column is never checked.
    for (int i = 1; i < Columns.size(); ++i)
        if (!Columns[i].CheckValue())
            return false;
    return true;
}

void TSqlBuilder::GetValue() {
    if (HasGetValue)
        return;
    for (TSQLColumnItem& c : Columns)
        c.Value = c.GetControlValue();
    HasGetValue = true;
}

TSqlStatement TSqlBuilder::GetSQL() {
    // The table name and every column name are checked before any value is read, and a failure
    // throws TDbError.
    if (Columns.isEmpty())
        throw TDbError(QStringLiteral("没有设置字段对应控件!"));
    if (!IsPlainName(TableName, true))
        throw TDbError(QStringLiteral("非法的表名：") + TableName);
    for (const TSQLColumnItem& c : Columns)
        if (!IsPlainName(c.Name))
            throw TDbError(QStringLiteral("非法的列名：") + c.Name);
    GetValue();
    TSqlStatement st;
    switch (UpdateKind) {
    case ukInsert: {
        QStringList names, marks;
        for (const TSQLColumnItem& c : Columns) {
            // Empty values are left out of the insert, e.g. A="1" and B="" give "insert into
            // T(A)values(?)".
            if (c.Value.isEmpty())
                continue;
            names << c.Name;
            marks << QStringLiteral("?");
            st.params << VnValueCheck::Bound(c.Value, c.DataType);
        }
        st.sql = "insert into " + TableName + "(" + names.join(',') + ")values(" + marks.join(',') + ")";
        break;
    }
    case ukModify: {
        QStringList pairs;
        for (const TSQLColumnItem& c : Columns) {
            // An update sets every column, empty values too.
            pairs << c.Name + "=?";
            st.params << VnValueCheck::Bound(c.Value, c.DataType);
        }
        st.sql = "update " + TableName + " set " + pairs.join(',');
        if (UseCondition && !ConditionExp.isEmpty()) {
            st.sql += " where " + ConditionExp;
            // The condition's parameters come after the set values, matching the order of the "?"
            // marks.
            st.params += ConditionParams;
        }
        break;
    }
    case ukDelete:
        // Never a delete of the whole table.
        if (ConditionExp.isEmpty())
            return {};
        st.sql = "delete from " + TableName + " where " + ConditionExp;
        st.params = ConditionParams;
        break;
    }
    return st;
}

void TSqlBuilder::ToControl() {
    if (!DataSet) {
        Msg::warn(QStringLiteral("对不起，请选择数据源！"));
        return;
    }
    // A row is copied only when the data set is not empty and not past its end.
    if (DataSet->IsEmpty() || DataSet->Eof()) {
        Msg::warn(QStringLiteral("对不起，你的数据源为空！"));
        return;
    }
    for (TSQLColumnItem& c : Columns) {
        // Each column takes the current row's field of the same name, as text.
        c.Value = DataSet->FieldByName(c.Name).AsString();
        c.SetControlValue();
    }
}

void TSqlBuilder::ToDataSet(TADOCachedControl* lines) {
    if (!lines) {
        Msg::warn(QStringLiteral("对不起，请选择数据源！"));
        return;
    }
    if (UpdateKind == ukDelete)
        return;
    GetValue();
    // A new row is appended for an insert, or when the lines are empty. Otherwise the current row
    // is overwritten.
    if (UpdateKind == ukInsert || lines->IsEmpty())
        lines->Append();
    for (const TSQLColumnItem& c : Columns)
        if (lines->FieldIndex(c.Name) >= 0)
            lines->SetFieldValue(c.Name, c.Value);
}

void TSqlBuilder::SetAllControl() {
    // Without ControlOwner the builder's parent is searched.
    QObject* owner = ControlOwner ? ControlOwner : parent();
    if (!owner)
        return;
    const QList<QWidget*> widgets = owner->findChildren<QWidget*>();
    for (TSQLColumnItem& c : Columns) {
        // Column QTY matches a widget named "qtyW" in any letter case. When several widgets match,
        // the last one found wins.
        const QString wanted = c.Name + "W";
        for (QWidget* w : widgets)
            if (w->objectName().compare(wanted, Qt::CaseInsensitive) == 0)
                c.SetControl(w);
    }
}

void TSqlBuilder::ClearAllControl() {
    for (TSQLColumnItem& c : Columns)
        c.Control = nullptr;
}

void TSqlBuilder::GetDataSetFields(TDBAction* db) {
    // A table name takes precedence. The structure is read through db, or through CurDBAction when
    // db is null.
    if (!TableName.isEmpty()) {
        Columns = TableColumns(db ? db : CurDBAction, TableName);
        return;
    }
    if (!DataSet || !DataSet->Active())
        return;
    // Without a table name, each field of the active data set becomes a string column with an
    // upper-cased name.
    Columns.clear();
    for (const QString& name : DataSet->FieldNames()) {
        TSQLColumnItem c;
        c.Name = name.toUpper();
        Columns << c;
    }
}

TSQLColumnItem* TSqlBuilder::ColumnByName(const QString& name) {
    // Matching ignores letter case. The first match is returned, or nullptr when there is none.
    for (TSQLColumnItem& c : Columns)
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QList<TSQLColumnItem> TSqlBuilder::TableColumns(TDBAction* db, const QString& table) {
    if (!IsPlainName(table, true))
        throw TDbError(QStringLiteral("非法的表名：") + table);
    if (!db || !db->IsOpen())
        throw TDbError(QStringLiteral("数据库连接失败，请检查网络设置！"));
    // "where 1=0" returns no rows, but the record still describes every column of the prefixed
    // table.
    const QString sql = "select * from " + TDBAction::ApplyPrefix(table) + " where 1=0";
    QSqlQuery q(db->Database());
    if (!q.exec(sql))
        throw TDbError(q.lastError().text(), sql);
    const QSqlRecord rec = q.record();
    QList<TSQLColumnItem> columns;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        if (f.metaType().id() == QMetaType::QByteArray)
            continue; // pictures and files are stored by their own dialogs
        TSQLColumnItem c;
        c.Name = f.name().toUpper();
        c.DataType = typeOfField(f, c.Name);
        // Only string columns with a reported length get a MaxLength.
        if (c.DataType == dtString && f.length() > 0)
            c.MaxLength = f.length();
        columns << c;
    }
    return columns;
}
