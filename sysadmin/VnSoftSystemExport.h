/*
 * Exports the symbols when VNSOFTSYSTEM_LIBRARY is defined and imports them otherwise.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(VNSOFTSYSTEM_LIBRARY)
#define VNSOFTSYSTEM_EXPORT Q_DECL_EXPORT
#else
#define VNSOFTSYSTEM_EXPORT Q_DECL_IMPORT
#endif
