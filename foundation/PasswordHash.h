#pragma once
#include "VnVclExport.h"
#include <QString>

// User passwords. Rows written before the switch hold the legacy digest (32
// hex digits); new and changed passwords are stored as argon2id, and a legacy
// row is rewritten after its next successful login (needsRehash).
class VNVCL_EXPORT PasswordHash {
public:
    PasswordHash() = delete;
    // The legacy digest: MD5 of the password enciphered with the password key.
    static QString legacyDigest(const QString& typed);
    // An argon2id hash string; empty only if hashing itself failed.
    static QString hash(const QString& typed);
    static bool verify(const QString& stored, const QString& typed);
    static bool needsRehash(const QString& stored);
    static bool isLegacy(const QString& stored);
};
