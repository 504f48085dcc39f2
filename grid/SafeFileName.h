#pragma once
#include "VnGridExport.h"
#include <QString>

// File names made from captions, keys or layout names. Characters that are
// not safe in a file name ("/", "\", ":", "*", "?", "\"", "<", ">", "|",
// control characters, "%" itself and a leading ".") are written as %XX of
// their UTF-8 bytes, so the mapping is one to one and "..", separators and
// absolute paths never leave the folder. Chinese text stays readable.
namespace SafeFileName {
VNGRID_EXPORT QString Map(const QString& name);
// folder + Map(name) + extension; empty when the result would not lie
// directly inside `folder` (it always does for a non-empty name).
VNGRID_EXPORT QString Inside(const QString& folder, const QString& name, const QString& extension);
} // namespace SafeFileName
