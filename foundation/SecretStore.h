#pragma once
#include "VnVclExport.h"
#include <QString>

// Secrets kept in settings files (connection password, remembered login
// password). New values are sealed with a per-user key kept outside the
// program home; values written by older versions with the string cipher are
// still read.
class VNVCL_EXPORT SecretStore {
public:
    SecretStore() = delete;
    // "sb1:" + base64(nonce + sealed text). Empty with *ok false when the key
    // file cannot be read or created.
    static QString encrypt(const QString& plain, bool* ok = nullptr);
    // Opens a sealed value with the key file, or reads a legacy value with
    // the string cipher and legacyKey. A value that cannot be opened gives an
    // empty text and *ok false.
    static QString decrypt(const QString& stored, const QString& legacyKey, bool* ok = nullptr);
    static bool isSealed(const QString& stored);
    // VNDESK_KEYFILE, else the user's configuration folder.
    static QString keyFilePath();
};
