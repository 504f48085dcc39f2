/*
 * Keeps a map from module caption to form factory. Form files fill it through
 * RegisterDocumentForm, and the frame reads it through DocumentFormFactory. ReadOnlyFormFactory
 * wraps a factory so that each form it makes carries a dynamic property, which OpensReadOnly reads
 * back.
 */
#include "DocumentForms.h"
#include <QHash>

namespace Invx_YwGL {

namespace {
// Filled by static initialisers of the form files; read afterwards only.
QHash<QString, TEntityFormFactory>& registry() {
    static QHash<QString, TEntityFormFactory> forms;
    return forms;
}
} // namespace

bool RegisterDocumentForm(const QString& caption, const TEntityFormFactory& factory) {
    // insert replaces any earlier factory under the same caption, so the last registration of a
    // caption wins.
    registry().insert(caption, factory);
    return true;
}

TEntityFormFactory DocumentFormFactory(const QString& caption) {
    return registry().value(caption);
}

namespace {
const char* const kReadOnlyProperty = "documentReadOnly";
} // namespace

TEntityFormFactory ReadOnlyFormFactory(const TEntityFormFactory& factory) {
    return [factory]() -> TEntityManagerForm* {
        TEntityManagerForm* form = factory ? factory() : nullptr;
        if (form)
            form->setProperty(kReadOnlyProperty, true);
        return form;
    };
}

bool OpensReadOnly(const QObject* form) {
    return form && form->property(kReadOnlyProperty).toBool();
}

} // namespace Invx_YwGL
