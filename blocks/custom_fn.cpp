/*
 * Keeps two fixed tables, one of custom function types and one of their placed instances, and
 * joins them through the type name. custom_fn_install replaces function pointers in the type
 * table. Declaring an instance first checks its row here, then looks up its type and copies the
 * function pointer into the instance's wrapper. declare_GENERIC copies the hook pointers in the
 * same way, so installation has to come before declaration to have an effect.
 */
#include "blocks/custom_fn.h"

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>

// Writes through bo[0] without looking at a count, so a type left on this function needs at least
// one boolean output; each row of the instance table has one.
void custom_fn_stand_in(const char*, std::uint32_t*, const double*, const std::int32_t*, const std::int32_t*,
                        float* const*, std::int32_t* const*, std::int32_t* const* bo, double) {
  *bo[0] = 1;
}

void custom_fn_empty_hook(float*, std::int32_t*, std::int32_t*) {}

namespace {

constexpr RateGroup R10 = RateGroup::R10, R20 = RateGroup::R20, R80 = RateGroup::R80, R160 = RateGroup::R160;

// In the order of the generic blocks C1 ... C8. The bodies start as stand-ins
// and are replaced by custom_fn_install (constant-initialised, so every
// installation at program start finds the table complete).
CustomFnType kTypes[] = {
    {"vqr3000_demux", "_38f6f8b6_fce8_494f_a186_54d061793078_", "_38f6f8b6fce8494fa18654d061793078",
     custom_fn_stand_in, custom_fn_empty_hook},
    {"map_check", "_62671fd3_7811_4649_bc9b_0a8b71f51ec8_", "_62671fd378114649bc9b0a8b71f51ec8", custom_fn_stand_in,
     custom_fn_empty_hook},
    {"rev_map", "_72ac0537_5f96_4261_bb2f_91862562b5c8_", "_72ac05375f964261bb2f91862562b5c8", custom_fn_stand_in,
     custom_fn_empty_hook},
    {"k_calc", "_77ba5a57_cdff_4729_9be8_44ba30a91762_", "_77ba5a57cdff47299be844ba30a91762", custom_fn_stand_in,
     custom_fn_empty_hook},
    {"ratio_lim_fdbk", "_aec54277_79d1_4460_be61_783db42fe06f_", "_aec5427779d14460be61783db42fe06f",
     custom_fn_stand_in, custom_fn_empty_hook},
    {"kb7_demux", "_de80066e_8112_403d_bded_57a9de2fb56e_", "_de80066e8112403dbded57a9de2fb56e", custom_fn_stand_in,
     custom_fn_empty_hook},
    {"c_ub1", "_e6fbb037_6856_4c45_83fc_48a887b4446d_", "_e6fbb03768564c4583fc48a887b4446d", custom_fn_stand_in,
     custom_fn_empty_hook},
    {"opti_ratio", "_efeb5802_cc79_4b84_99ca_4df50a574719_", "_efeb5802cc794b8499ca4df50a574719", custom_fn_stand_in,
     custom_fn_empty_hook},
};

// The six numbers are real, integer and boolean inputs, then real, integer and boolean outputs:
// _ub57 takes 0, 3 and 1 and gives 1, 16 and 1. The type text must match a row of kTypes exactly,
// because declare_custom_fn uses the lookup result without a null test.
const CustomFnInstance kInstances[] = {
    {"_ub148", "OPTI_RATIO.RUN_OPTI_RATIO", "OPTI_RATIO.RUN_OPTI_RATIO", "opti_ratio", R10, 16, 6, 3, 9, 4, 3},
    {"_ub149", "RATIO_LIM.FDBK_CALC", "RATIO_LIM.FDBK_CALC", "ratio_lim_fdbk", R10, 10, 1, 0, 2, 1, 1},
    {"_ub54", "EXTRACT_SIM.REV_MAP_SIM", "EXTRACT_SIM.REV_MAP_SIM", "rev_map", R10, 8, 1, 0, 4, 1, 1},
    {"_ub57", "IFACE_KB7.KB7_UB.KB7_DATA", "KB7_DATA", "kb7_demux", R20, 0, 3, 1, 1, 16, 1},
    {"_ub59", "IFACE_VQR.VQR300.VQR300_TPDO3_DATA", "VQR300_TPDO3_DATA", "vqr3000_demux", R80, 0, 3, 1, 1, 21, 1},
    {"_ub145", "KORV_VIB.WIZ_VIB_ENA", "KORV_VIB.WIZ_VIB_ENA", "c_ub1", R160, 1, 1, 2, 1, 2, 9},
    {"_ub146", "MAP.K_VALUES", "MAP.K_VALUES", "k_calc", R160, 7, 1, 0, 6, 1, 1},
    {"_ub52", "CNFG_CHECK_MAP.MODE_D_CALCS", "CNFG_CHECK_MAP.MODE_D_CALCS", "map_check", R160, 6, 0, 0, 30, 1, 1},
};

}  // namespace

std::span<const CustomFnType> custom_fn_types() { return kTypes; }
std::span<const CustomFnInstance> custom_fn_instances() { return kInstances; }

// The pointer refers to the live table row, so it also shows functions installed after the lookup.
const CustomFnType* custom_fn_type(const char* type) {
  for (const CustomFnType& t : kTypes)
    if (std::strcmp(t.type, type) == 0) return &t;
  return nullptr;
}

// A null fn or hook leaves that slot as it was, so a hook can be installed alone; the result only
// tells whether the type exists.
bool custom_fn_install(const char* type, CustomFunction fn, CustomFunctionHook hook) {
  for (CustomFnType& t : kTypes) {
    if (std::strcmp(t.type, type) != 0) continue;
    if (fn) t.fn = fn;
    if (hook) t.hook_fn = hook;
    return true;
  }
  return false;
}

const CustomFnInstance* custom_fn_instance(const char* path) {
  for (const CustomFnInstance& i : kInstances)
    if (std::strcmp(i.path, path) == 0) return &i;
  return nullptr;
}

// Runs before declare_custom_fn creates the block, so a mismatch throws with no `_C_FUNC`
// declared.
const CustomFnInstance& custom_fn_checked(const SheetDecl& ub, std::span<const int, 6> counts) {
  const CustomFnInstance* inst = custom_fn_instance(ub.path().c_str());
  if (inst == nullptr) throw std::logic_error(ub.path() + " is no custom function instance");
  // Same order as the counts array built in declare_custom_fn. For RATIO_LIM.FDBK_CALC, 10, 1, 0,
  // 2, 1, 1 passes, while 10, 0, 1, 2, 1, 1 throws at k = 1.
  const int want[6] = {inst->n_ai, inst->n_ii, inst->n_bi, inst->n_ao, inst->n_io, inst->n_bo};
  for (int k = 0; k < 6; ++k)
    if (counts[k] != want[k]) throw std::logic_error(ub.path() + ": pin counts differ from the instance's");
  return *inst;
}

void declare_GENERIC(AppDecl& app, int task_fn, int position, SrcLoc loc) {
  SheetDecl& s = app.sheet("_GENERIC");
  for (std::size_t k = 0; k < std::size(kTypes); ++k) {
    // Names count from 1 and positions from `position`: with position 5, C1 runs at 5 and C8 at
    // 12.
    auto& c = s.block<CustomFnGeneric>("C" + std::to_string(k + 1), RateGroup::R160, loc);
    c.hook = kTypes[k].hook_fn;
    s.run(c, task_fn, position + static_cast<int>(k), loc);
  }
}
