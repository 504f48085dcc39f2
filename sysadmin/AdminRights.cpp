#include "AdminRights.h"
#include "AdminChange.h"

namespace AdminRights {

// The one right check of the administration dialogs.
bool Granted(const QString& right) {
    return HasAdminRight(right);
}

} // namespace AdminRights
