/*
 * Exports the classes when built with VNVCL_LIBRARY defined and imports them otherwise.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(VNVCL_LIBRARY)
#define VNVCL_EXPORT Q_DECL_EXPORT
#else
#define VNVCL_EXPORT Q_DECL_IMPORT
#endif
