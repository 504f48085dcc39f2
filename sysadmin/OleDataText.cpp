/*
 * Loads and stores one settings text per ObjType in the Jb_OleData row with ObjId -1; when several
 * such rows exist, the one with the lowest OleData_Id is used.
 */
#include "OleDataText.h"
#include "VnDbAction.h"

namespace OleDataText {

namespace {

QString oleTable() {
    return TDBAction::Prefix() + "Jb_OleData";
}

// Legacy files may be GB18030; ours are UTF-8.
QString decoded(const QByteArray& bytes) {
    const QString utf8 = QString::fromUtf8(bytes);
    // Any invalid UTF-8 sequence produces a replacement character, which sends the bytes to the
    // local 8-bit decoding instead.
    if (!utf8.contains(QChar::ReplacementCharacter))
        return utf8;
    return QString::fromLocal8Bit(bytes);
}

} // namespace

bool Load(TDBAction* db, const QString& objType, QString* text) {
    TVnQuery q;
    db->Query("select PicOle from " + oleTable() + " where ObjType=? and ObjId=-1 order by OleData_Id",
              {objType}, q);
    if (q.IsEmpty())
        return false;
    q.First();
    const QVariant value = q.FieldByName("PicOle").Value();
    *text = value.typeId() == QMetaType::QByteArray ? decoded(value.toByteArray()) : value.toString();
    return true;
}

void Save(TDBAction* db, const QString& objType, const QString& text) {
    TDbTransaction tx(db);
    TVnQuery q;
    db->Query("select OleData_Id from " + oleTable() + " where ObjType=? and ObjId=-1 order by OleData_Id" +
                  db->Dialect().forUpdate(),
              {objType}, q);
    qint64 id = 0;
    // When there is no row, one is inserted with a new id, and the text is then set by the same
    // update that serves an existing row.
    if (q.IsEmpty()) {
        id = db->GetTbId(oleTable(), "OleData_Id").toLongLong();
        db->Exec("insert into " + oleTable() + "(OleData_Id,ObjType,ObjId,Extension) values(?,?,-1,'.ini')",
                 {id, objType});
    } else {
        q.First();
        id = q.FieldByName("OleData_Id").AsLargeInt();
    }
    // The text is stored as UTF-8 bytes, which decoded reads back without falling back.
    db->Exec("update " + oleTable() + " set PicOle=? where OleData_Id=?", {text.toUtf8(), id});
    tx.commit();
}

} // namespace OleDataText
