// Sheet STRK_DRVR2: the HP driver's valve-stroke mode extends to the HP2
// driver when the HP2 valve is used.
#include "application/sequencing/stroke_extension.h"
#include "executive/registry.h"

namespace {

void declare_STRK_DRVR2(AppDecl& app) {
  declare_stroke_extension(app, {"STRK_DRVR2", 3210, "ENBL_STRK2", "IFACE_IN_VLV.HP2_USED.B_NAME"});
}

}  // namespace

TC_REGISTER_SHEET(STRK_DRVR2, "sequencing", declare_STRK_DRVR2);
