/*
 * Registers the production receipt form under its module caption, so that the list frame can
 * create it.
 */
#include "frm_InMain_Sc.h"
#include "DocumentForms.h"

namespace Invx_YwGL {

namespace {
const bool registered =
    RegisterDocumentForm(QStringLiteral("生产入库管理"), [] { return new TfrmInMain_Sc; });
} // namespace

} // namespace Invx_YwGL
