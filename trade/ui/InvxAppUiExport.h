/*
 * Exports the library's classes when INVXAPPUI_LIBRARY is defined and imports them otherwise.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(INVXAPPUI_LIBRARY)
#define INVXAPPUI_EXPORT Q_DECL_EXPORT
#else
#define INVXAPPUI_EXPORT Q_DECL_IMPORT
#endif
