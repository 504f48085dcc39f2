/*
 * Exports the symbols when VNWINSKIN_LIBRARY is defined, imports them otherwise.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(VNWINSKIN_LIBRARY)
#define VNWINSKIN_EXPORT Q_DECL_EXPORT
#else
#define VNWINSKIN_EXPORT Q_DECL_IMPORT
#endif
