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

// A user who may look at a document but not change it (no "<module>_修改"
// right) gets the form marked read-only: it shows the document with its
// save disabled. The mark is a dynamic property set before the form loads,
// so the manager's parameter keeps its meaning.
TEntityFormFactory ReadOnlyFormFactory(const TEntityFormFactory& factory);
// True when the form was made by ReadOnlyFormFactory.
bool OpensReadOnly(const QObject* form);

} // namespace Invx_YwGL
