// vnadmin update keygen / update sign: the signing half of the signed
// program updates. The program installs an update folder only when every
// file has a "<file>.sig" made with the secret key whose public half is
// [Security] UpdatePublicKey of Config.ini.
#include "AdminCommand.h"
#include "IniInfo.h"
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sodium.h>

namespace {

const QString kSecurity = QStringLiteral("Security");
const QString kPublicKey = QStringLiteral("UpdatePublicKey");

QString base64(const unsigned char* bytes, int size) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), size).toBase64());
}

// The secret key file: base64 of the 64-byte Ed25519 secret key, readable
// by its owner only. Never overwrites an existing file.
bool writeSecretKey(const QString& path, const unsigned char* secret, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *error = QFileInfo::exists(path) ? "密钥文件已存在，未覆盖：" + path : "无法写入密钥文件：" + path;
        return false;
    }
    const QByteArray text = base64(secret, crypto_sign_SECRETKEYBYTES).toLatin1() + '\n';
    if (file.write(text) != text.size()) {
        file.close();
        file.remove();
        *error = "无法写入密钥文件：" + path;
        return false;
    }
    return true;
}

bool readSecretKey(const QString& path, QByteArray* secret, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "无法读取密钥文件：" + path;
        return false;
    }
    *secret = QByteArray::fromBase64(file.readAll().trimmed());
    if (secret->size() != crypto_sign_SECRETKEYBYTES) {
        *error = "密钥文件的内容不是升级签名密钥：" + path;
        return false;
    }
    return true;
}

int runKeygen(AdminContext& ctx) {
    const AdminExit login = ctx.login(QStringLiteral("高级设置"));
    if (login != ExitDone)
        return login;
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    QString error;
    const bool written = writeSecretKey(ctx.args.at(1), secretKey, &error);
    sodium_memzero(secretKey, sizeof secretKey);
    if (!written)
        return ctx.fail(ExitRefused, error);
    const QString publicText = base64(publicKey, crypto_sign_PUBLICKEYBYTES);
    IniInfo::WriteString(IniInfo::ConfigIni(), kSecurity, kPublicKey, publicText);
    ctx.out << "密钥已写入 " << ctx.args.at(1) << "（请妥善保管，勿放在程序目录）。" << Qt::endl;
    ctx.out << "公钥已写入 " << IniInfo::ConfigIni() << " [Security] UpdatePublicKey：" << publicText
            << Qt::endl;
    return ExitDone;
}

bool signFile(const QString& path, const QByteArray& secret, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "无法读取文件：" + path;
        return false;
    }
    const QByteArray bytes = file.readAll();
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.constData()),
                         quint64(bytes.size()), reinterpret_cast<const unsigned char*>(secret.constData()));
    QSaveFile out(path + ".sig");
    const QByteArray text = base64(signature, crypto_sign_BYTES).toLatin1() + '\n';
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        *error = "无法写入签名：" + path + ".sig";
        return false;
    }
    return true;
}

int runSign(AdminContext& ctx) {
    const QString folder = ctx.args.at(1);
    if (!QFileInfo(folder).isDir())
        return ctx.fail(ExitRefused, "升级目录不存在：" + folder);
    QByteArray secret;
    QString error;
    if (!readSecretKey(ctx.args.at(3), &secret, &error))
        return ctx.fail(ExitRefused, error);
    int signedFiles = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".sig")))
            continue;
        if (!signFile(path, secret, &error)) {
            sodium_memzero(secret.data(), size_t(secret.size()));
            return ctx.fail(ExitFailed, error);
        }
        ++signedFiles;
    }
    sodium_memzero(secret.data(), size_t(secret.size()));
    if (signedFiles == 0)
        return ctx.fail(ExitRefused, "升级目录中没有文件：" + folder);
    ctx.out << "已签名 " << signedFiles << " 个文件。" << Qt::endl;
    return ExitDone;
}

int runUpdate(AdminContext& ctx) {
    if (sodium_init() < 0)
        return ctx.fail(ExitFailed, "无法初始化签名库。");
    const QStringList& a = ctx.args;
    if (a.size() == 2 && a.at(0) == "keygen" && !ctx.user.isEmpty())
        return runKeygen(ctx);
    if (a.size() == 4 && a.at(0) == "sign" && a.at(2) == "--key")
        return runSign(ctx);
    return ctx.fail(
        ExitUsage,
        "用法: vnadmin --user 用户 update keygen 密钥文件 | vnadmin update sign 目录 --key 密钥文件");
}

const AdminCommandRegistrar updateCommand(
    "update",
    "--user 用户 update keygen 密钥文件  生成升级签名密钥，公钥写入 Config.ini（需要“高级设置”权限）；"
    "update sign 目录 --key 密钥文件  为升级目录中的每个文件写签名 <文件>.sig",
    runUpdate);

} // namespace
