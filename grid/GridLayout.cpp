#include "GridLayout.h"
#include "IniInfo.h"
#include "SafeFileName.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QString kKind = QStringLiteral("VnGridLayout");

} // namespace

int TGridLayout::indexOf(const QString& field) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QByteArray TGridLayout::ToJson() const {
    QJsonArray cols;
    for (const TGridColumn& c : columns) {
        QJsonObject o;
        o["field"] = c.field;
        o["title"] = c.title;
        o["visible"] = c.visible;
        o["width"] = c.width;
        o["format"] = c.format;
        o["footerSum"] = c.footerSum;
        cols.append(o);
    }
    QJsonObject root;
    root["kind"] = kKind;
    root["version"] = 1;
    root["columns"] = cols;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool TGridLayout::FromJson(const QByteArray& json) {
    columns.clear();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    if (root["kind"].toString() != kKind || !root["columns"].isArray())
        return false;
    QList<TGridColumn> read;
    for (const QJsonValue& v : root["columns"].toArray()) {
        const QJsonObject o = v.toObject();
        TGridColumn c;
        c.field = o["field"].toString().trimmed();
        if (c.field.isEmpty() || !v.isObject())
            return false;
        c.title = o["title"].toString();
        c.visible = o["visible"].toBool(true);
        c.width = qBound(0, o["width"].toInt(0), 2000);
        c.format = o["format"].toString();
        c.footerSum = o["footerSum"].toBool(false);
        read << c;
    }
    columns = read;
    return true;
}

bool TGridLayout::Load(const QString& path) {
    columns.clear();
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    return FromJson(f.readAll());
}

bool TGridLayout::Save(const QString& path) const {
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(ToJson());
    return f.commit();
}

QString TGridLayout::FilePath(const QString& name, const QString& roleId) {
    if (name.isEmpty())
        return QString();
    return SafeFileName::Inside(IniInfo::SysPath(), name + roleId, QStringLiteral(".vn"));
}

bool GridFormat::IsNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

namespace {

QString plainNumber(const QVariant& value) {
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace

QString GridFormat::Display(const QVariant& value, const QString& format) {
    if (value.isNull() || !value.isValid())
        return QString();
    if (!IsNumber(value))
        return value.toString();
    if (format.isEmpty())
        return plainNumber(value);
    static const QRegularExpression digits(QStringLiteral("[#0]"));
    const int first = int(format.indexOf(digits));
    if (first < 0)
        return plainNumber(value);
    int last = first;
    while (last + 1 < format.size() && QStringLiteral("#0,.").contains(format.at(last + 1)))
        ++last;
    const QString pattern = format.mid(first, last - first + 1);
    const QString prefix = format.left(first);
    const QString suffix = format.mid(last + 1);
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(pattern.size() - dot - 1);
    double v = value.toDouble();
    if (suffix.contains(QLatin1Char('%')))
        v *= 100;
    QLocale c = QLocale::c();
    if (!pattern.contains(QLatin1Char(',')))
        c.setNumberOptions(QLocale::OmitGroupSeparator);
    else
        c.setNumberOptions(QLocale::DefaultNumberOptions);
    return prefix + c.toString(v, 'f', decimals) + suffix;
}

QString GridFormat::TitleLines(const QString& title) {
    QString t = title;
    return t.replace(QLatin1Char('|'), QLatin1Char('\n'));
}
