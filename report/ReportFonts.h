#pragma once
#include "ReportModel.h"
#include <QFont>

// Template fonts as Qt fonts. Templates name Windows fonts (宋体, 黑体, ...);
// where those are not installed an installed Chinese family takes their
// place, so Chinese text never falls back to boxes and PDF embeds a font that
// holds it. Needs a QGuiApplication.
namespace VnReport::ReportFonts {
// `pointSize` overrides the template's size (drawing scaled to a device).
VNREPORT_EXPORT QFont ToQFont(const TReportFont& font, double pointSize = -1);
} // namespace VnReport::ReportFonts
