/*
 * Exports the symbols when VNPLUGIN_LIBRARY is defined, imports them otherwise.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(VNPLUGIN_LIBRARY)
#define VNPLUGIN_EXPORT Q_DECL_EXPORT
#else
#define VNPLUGIN_EXPORT Q_DECL_IMPORT
#endif
