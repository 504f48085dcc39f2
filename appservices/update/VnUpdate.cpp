// VnUpdate: installs the program updates that wait for this workstation.
//
// An update is a row of APP_SoftUpDate (see TSoftUpdateEntry): its folder
// holds the new files, laid out as in the program home, and beside each file
// "<file>.sig", the Ed25519 detached signature (crypto_sign_detached) of the
// file's bytes, as 64 raw bytes or in base64. The public key is
// [Security] UpdatePublicKey of Config.ini, in base64. An update is
// installed only when every one of its files verifies; then its files are
// written into the program home and the workstation is added to the row's
// UdComputerId.
#include "IniInfo.h"
#include "MessageService.h"
#include "SoftInit.h"
#include "VnDbAction.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sodium.h>
#include <type_traits>

namespace {

struct UpdateFile {
    QString relative;
    QByteArray bytes;
    QFileDevice::Permissions permissions;
};

QByteArray publicKey() {
    const QString text = IniInfo::ReadString(IniInfo::ConfigIni(), QStringLiteral("Security"),
                                             QStringLiteral("UpdatePublicKey"));
    const QByteArray key = QByteArray::fromBase64(text.trimmed().toLatin1());
    return key.size() == crypto_sign_PUBLICKEYBYTES ? key : QByteArray();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray signatureOf(const QString& path) {
    const QByteArray raw = readFile(path + ".sig");
    if (raw.size() == crypto_sign_BYTES)
        return raw;
    const QByteArray decoded = QByteArray::fromBase64(raw.trimmed());
    return decoded.size() == crypto_sign_BYTES ? decoded : QByteArray();
}

bool verifies(const QByteArray& bytes, const QByteArray& signature, const QByteArray& key) {
    return signature.size() == crypto_sign_BYTES &&
           crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(bytes.constData()),
                                       quint64(bytes.size()),
                                       reinterpret_cast<const unsigned char*>(key.constData())) == 0;
}

QString folderOf(const TSoftUpdateEntry& update) {
    const QString folder = QDir::fromNativeSeparators(update.folder.trimmed());
    if (folder.isEmpty())
        return {};
    return QDir::isAbsolutePath(folder) ? folder : IniInfo::AppPath() + folder;
}

// Reads and verifies every file of the update; false with the reason when
// the folder is missing or empty or any file fails its signature.
bool collectFiles(const QString& folder, const QByteArray& key, QList<UpdateFile>* files, QString* reason) {
    const QDir root(folder);
    if (folder.isEmpty() || !root.exists()) {
        *reason = QStringLiteral("升级目录不存在");
        return false;
    }
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".sig")))
            continue;
        UpdateFile file{root.relativeFilePath(path), readFile(path), QFileInfo(path).permissions()};
        if (!verifies(file.bytes, signatureOf(path), key)) {
            *reason = QStringLiteral("文件签名无效：") + file.relative;
            return false;
        }
        files->append(file);
    }
    if (files->isEmpty()) {
        *reason = QStringLiteral("升级目录中没有文件");
        return false;
    }
    return true;
}

bool installFiles(const QList<UpdateFile>& files, QString* reason) {
    for (const UpdateFile& file : files) {
        const QString target = IniInfo::AppPath() + file.relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        // Written beside and renamed over: a running program keeps its old file.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size() || !out.commit()) {
            *reason = QStringLiteral("无法写入文件：") + file.relative;
            return false;
        }
        QFile::setPermissions(target, file.permissions);
    }
    return true;
}

void markApplied(TDBAction* db, qint64 updateId, const QString& workstationId) {
    const QString softUpdate = TDBAction::Prefix() + "APP_SoftUpDate";
    TDbTransaction tx(db);
    TVnQuery row;
    db->Query("select UdComputerId from " + softUpdate + " where SoftUpDate_Id=?" + db->Dialect().forUpdate(),
              {updateId}, row);
    row.First();
    db->Exec(
        "update " + softUpdate + " set UdComputerId=? where SoftUpDate_Id=?",
        {TSoftInit::WithWorkstation(row.FieldByName("UdComputerId").AsString(), workstationId), updateId});
    tx.commit();
}

} // namespace

extern "C" Q_DECL_EXPORT int SHOWSOFTUPDATE(QWidget* parent, TDBAction* db, const QString* s,
                                            const QString* workstationId, const QString* serverTime) {
    Q_UNUSED(parent);
    Q_UNUSED(serverTime);
    if (!db || !workstationId || workstationId->isEmpty() || sodium_init() < 0)
        return -1;
    QList<TSoftUpdateEntry> updates = TSoftInit::WaitingUpdates(db, *workstationId);
    // "Auto" (the system management module's button) means every waiting
    // update, like an empty argument; anything else names one update.
    if (s && !s->isEmpty() && *s != QLatin1String("Auto"))
        updates.removeIf([s](const TSoftUpdateEntry& u) { return u.item != *s; });
    if (updates.isEmpty()) {
        Msg::info(QStringLiteral("没有需要安装的升级。"));
        return 0;
    }
    const QByteArray key = publicKey();
    if (key.isEmpty()) {
        Msg::warn(QStringLiteral("没有设置升级签名公钥，升级文件无法验证，未安装任何升级。"));
        return -1;
    }
    int installed = 0;
    QStringList report;
    for (const TSoftUpdateEntry& update : updates) {
        QList<UpdateFile> files;
        QString reason;
        const bool ok = collectFiles(folderOf(update), key, &files, &reason) && installFiles(files, &reason);
        if (ok) {
            markApplied(db, update.id, *workstationId);
            ++installed;
            report << update.item + QStringLiteral("：已安装 %1 个文件").arg(files.size());
        } else {
            report << update.item + QStringLiteral("：未安装，") + reason;
        }
    }
    const QString summary = QStringLiteral("升级结果：\n") + report.join('\n') +
                            (installed > 0 ? QStringLiteral("\n请重新启动程序。") : QString());
    if (installed == int(updates.size()))
        Msg::info(summary);
    else
        Msg::warn(summary);
    return installed;
}

static_assert(std::is_same_v<decltype(&SHOWSOFTUPDATE), TShowSoftUpdate>);
