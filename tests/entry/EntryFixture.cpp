/*
 * Sets up the entry fixture, a home with the shipped settings and a database installed on the
 * chosen engine, and saves single entity records through TEntitySave.
 */
#include "EntryFixture.h"
#include "VnDbAction.h"

EntryFixture::EntryFixture(SqlDialect::Engine engine) {
    home.copyDist();
    m_db = std::make_unique<TestDatabase>(engine);
    // Installs only when the database opened; ok() reports the failure otherwise.
    if (m_db->ok())
        m_db->install(false);
}

QVariant EntryFixture::scalar(const QString& sql, const QVariantList& params) {
    return db().ScalarQuery(sql, params).Value();
}

QList<TSQLColumnItem> EntryFixture::columns(const QString& entity,
                                            const QList<QPair<QString, QString>>& values) {
    const TEntityParams params = TEntityParams::Read(entity);
    QList<TSQLColumnItem> out;
    // Keeps the table's columns that values names, compared without regard to case, in table
    // order; unknown names are dropped.
    for (const TSQLColumnItem& c : TSqlBuilder::TableColumns(CurDBAction, params.TableName)) {
        for (const auto& v : values) {
            if (v.first.compare(c.Name, Qt::CaseInsensitive) != 0)
                continue;
            TSQLColumnItem item = c;
            item.Value = v.second;
            out << item;
        }
    }
    return out;
}

TEntityOutcome EntryFixture::add(const QString& entity, const QList<QPair<QString, QString>>& values) {
    TEntitySave save;
    save.Params = TEntityParams::Read(entity);
    save.Columns = columns(entity, values);
    save.ShowMessage = false;
    return save.Run();
}
