/*
 * Exports the library's symbols when VNSOFTAPP_LIBRARY is defined and imports them otherwise.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(VNSOFTAPP_LIBRARY)
#define VNSOFTAPP_EXPORT Q_DECL_EXPORT
#else
#define VNSOFTAPP_EXPORT Q_DECL_IMPORT
#endif
