/*
 * Package objects are kept as guarded pointers, with duplicates ignored and destroyed ones skipped
 * when listed. One process-wide services object is reached through Current(), which returns null
 * until SetCurrent runs or after that object is destroyed.
 */
#include "Upfintf.h"

namespace {
QPointer<TupfStandardApplicationServices> g_current;
}

TupfStandardApplicationServices::TupfStandardApplicationServices(QObject* parent) : QObject(parent) {}

void TupfStandardApplicationServices::RegisterPlugin(QObject* package) {
    if (package && !m_plugins.contains(package))
        m_plugins.append(package);
}

void TupfStandardApplicationServices::UnregisterPlugin(QObject* package) {
    m_plugins.removeAll(package);
}

QList<QObject*> TupfStandardApplicationServices::Plugins() const {
    QList<QObject*> result;
    for (const auto& p : m_plugins)
        if (p)
            result.append(p);
    return result;
}

TupfStandardApplicationServices* TupfStandardApplicationServices::Current() {
    return g_current;
}

void TupfStandardApplicationServices::SetCurrent(TupfStandardApplicationServices* services) {
    g_current = services;
}
