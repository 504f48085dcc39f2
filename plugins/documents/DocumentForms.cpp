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
    registry().insert(caption, factory);
    return true;
}

TEntityFormFactory DocumentFormFactory(const QString& caption) {
    return registry().value(caption);
}

bool OpensReadOnly(const TEntityManager* manager) {
    return manager && manager->Parameter == kReadOnlyParameter;
}

} // namespace Invx_YwGL
