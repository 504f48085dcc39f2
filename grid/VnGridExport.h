/*
 * Makes VNGRID_EXPORT export symbols when VNGRID_LIBRARY is defined, and import them otherwise.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(VNGRID_LIBRARY)
#define VNGRID_EXPORT Q_DECL_EXPORT
#else
#define VNGRID_EXPORT Q_DECL_IMPORT
#endif
