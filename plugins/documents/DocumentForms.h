#pragma once
#include "VnEntityManager.h"
#include <QString>

// The editing forms of the document modules. Each form file registers its
// factory under the module captions it serves, so the frame opens the form
// of its caption without knowing the form classes.
namespace Invx_YwGL {

// Registers `factory` for `caption`; returns true so a form file can write
// `static const bool registered = RegisterDocumentForm(...)`.
bool RegisterDocumentForm(const QString& caption, const TEntityFormFactory& factory);
// The factory of the caption's form; empty when none is registered.
TEntityFormFactory DocumentFormFactory(const QString& caption);

// Parameter the frame opens a form with for a user who may look at a
// document but not change it (no "<module>_修改" right): the form shows the
// document with its save button disabled.
inline const QString kReadOnlyParameter = QStringLiteral("只读");
// True when the form was opened that way.
bool OpensReadOnly(const TEntityManager* manager);

} // namespace Invx_YwGL
