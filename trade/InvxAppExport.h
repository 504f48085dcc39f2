/*
 * Exports the library's symbols when INVXAPP_LIBRARY is defined, imports them otherwise.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(INVXAPP_LIBRARY)
#define INVXAPP_EXPORT Q_DECL_EXPORT
#else
#define INVXAPP_EXPORT Q_DECL_IMPORT
#endif
