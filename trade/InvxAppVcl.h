#pragma once
#include "InvxAppExport.h"
#include <QList>
#include <QString>

class TVnQuery;

// What the trade modules share: the stock tidy and the bridges to the
// report library. Keeps no state; reached through CurInvxApp.
class INVXAPP_EXPORT TInvxApp {
public:
    // Stock tidy over every goods holding a negative row: nets it against the
    // goods' positive rows in the same warehouse (oldest first). A deficit that
    // the positive rows cannot cover stays on the negative row. One transaction
    // (a savepoint inside the caller's); 0 when done, -1 after a database
    // error, which is shown and leaves nothing applied.
    int KcDataZl();
    // The same for the given goods only (the sales approval tidies its goods).
    int KcDataZl(const QList<qint64>& goods);

    // Print list / statistics of the report library for the calling module
    // (`stPrnFlag` is its caption); -1 when the library or its export is
    // missing, or the list is empty.
    int RunPrnDll(TVnQuery* dsTmp, const QString& stPrnFlag);
    int RunTjbbDll(const QString& stPrnFlag);
};

extern INVXAPP_EXPORT TInvxApp* CurInvxApp;
