/*
 * Chooses export or import linkage for VNREPORT_EXPORT by whether VNREPORT_LIBRARY is defined.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(VNREPORT_LIBRARY)
#define VNREPORT_EXPORT Q_DECL_EXPORT
#else
#define VNREPORT_EXPORT Q_DECL_IMPORT
#endif
