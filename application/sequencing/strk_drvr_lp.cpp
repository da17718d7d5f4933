// Sheet STRK_DRVR_LP: the HP driver's valve-stroke mode extends to the LP
// driver when the LP valve is used.
#include "application/sequencing/stroke_extension.h"
#include "executive/registry.h"

namespace {

void declare_STRK_DRVR_LP(AppDecl& app) {
  declare_stroke_extension(app, {"STRK_DRVR_LP", 3220, "ENBL_STRK_LP", "IFACE_IN_VLV.LP_USED.B_NAME"});
}

}  // namespace

TC_REGISTER_SHEET(STRK_DRVR_LP, "sequencing", declare_STRK_DRVR_LP);
