/*
 * Chooses export or import linkage for the library's classes, depending on VNDB_LIBRARY.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(VNDB_LIBRARY)
#define VNDB_EXPORT Q_DECL_EXPORT
#else
#define VNDB_EXPORT Q_DECL_IMPORT
#endif
