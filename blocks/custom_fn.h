// Custom function blocks: a hand-written calculation placed in a sheet like any
// other block. Each instance is a user block of its own whose inner block
// `_C_FUNC` carries the outputs A_OUT_k (reals), I_OUT_k (integers) and
// B_OUT_k (booleans). Its wrapper copies the inputs of the pass into the
// instance's arrays (reals widened to double), keeps the output addresses of
// its first call, and calls the custom function of the block's type with the
// instance name, the instance's state word, the six arrays and the period of
// its rate group. The custom functions belong to the subsystems that use them;
// until one is installed the instance calls a stand-in.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "blocks/block_support.h"

// A custom function: (name, state word, real inputs, integer inputs, boolean
// inputs, real output addresses, integer output addresses, boolean output
// addresses, period in seconds). It returns nothing the wrapper uses.
using CustomFunction = void (*)(const char* name, std::uint32_t* rpt, const double* ai, const std::int32_t* ii,
                                const std::int32_t* bi, float* const* ao, std::int32_t* const* io,
                                std::int32_t* const* bo, double period);
// A per-type hook of the 160 ms group: addresses of one real, one integer and
// one boolean variable.
using CustomFunctionHook = void (*)(float* a, std::int32_t* i, std::int32_t* b);

// Stand-in of a custom function whose body comes with its own subsystem: like
// every custom function of this application it sets its first boolean output
// to 1 at the end of the call, and does nothing else.
void custom_fn_stand_in(const char* name, std::uint32_t* rpt, const double* ai, const std::int32_t* ii,
                        const std::int32_t* bi, float* const* ao, std::int32_t* const* io, std::int32_t* const* bo,
                        double period);
// The per-type hook: empty for every type of this application.
void custom_fn_empty_hook(float* a, std::int32_t* i, std::int32_t* b);

// One custom function type: the function's name as the application knows it,
// the hook's name, and the functions installed for both.
struct CustomFnType {
  const char* type;   // "vqr3000_demux"
  const char* entry;  // "_38f6f8b6_fce8_494f_a186_54d061793078_"
  const char* hook;   // the entry without separators and trailing underscore
  CustomFunction fn;
  CustomFunctionHook hook_fn;
};

// One instance of the application: its wrapper, the user-block path, the name
// passed to the function, its type, rate group and pin counts.
struct CustomFnInstance {
  const char* wrapper;  // "_ub59"
  const char* path;     // "IFACE_VQR.VQR300.VQR300_TPDO3_DATA"
  const char* name;     // "VQR300_TPDO3_DATA"
  const char* type;     // "vqr3000_demux"
  RateGroup group;
  int n_ai, n_ii, n_bi;
  int n_ao, n_io, n_bo;
};

// The eight custom function types, in the order of the generic blocks C1 ... C8
// of `_GENERIC` that call their hooks.
std::span<const CustomFnType> custom_fn_types();
// The eight instances of the application.
std::span<const CustomFnInstance> custom_fn_instances();
// The type named `type`, or null.
const CustomFnType* custom_fn_type(const char* type);
// Installs the body of custom function type `type` (and its hook, if given) in
// place of the stand-in, for every instance declared from then on: the
// subsystem that owns the calculation calls it (at program start, before the
// application is declared). False for a type this application does not have.
bool custom_fn_install(const char* type, CustomFunction fn, CustomFunctionHook hook = nullptr);
// The instance whose user-block path is `path`, or null.
const CustomFnInstance* custom_fn_instance(const char* path);

// State of one wrapper, private to its instance: the input arrays of the pass,
// the output address tables captured on the first call, the first-call flag and
// the state word owned by the custom function. Every array has at least one
// element (a spare one for a kind the block does not have).
template <int NAI, int NII, int NBI, int NAO, int NIO, int NBO> struct CustomFnWrapper {
  static constexpr std::size_t size(int n) { return n > 0 ? static_cast<std::size_t>(n) : 1; }
  const char* _szBlockName = "";
  CustomFunction fn = custom_fn_stand_in;
  double period = 0.0;
  std::array<double, size(NAI)> _ai{};
  std::array<std::int32_t, size(NII)> _ii{};
  std::array<std::int32_t, size(NBI)> _bi{};
  std::int32_t _init = 0;
  std::array<float*, size(NAO)> _ao{};
  std::array<std::int32_t*, size(NIO)> _io{};
  std::array<std::int32_t*, size(NBO)> _bo{};
  std::uint32_t _rpt = 0;

  // One call: the inputs as values in parameter order, then the output
  // addresses in parameter order. Addresses passed after the first call are
  // not taken.
  void operator()(std::span<const double, NAI> ai, std::span<const std::int32_t, NII> ii,
                  std::span<const std::int32_t, NBI> bi, std::span<float* const, NAO> ao,
                  std::span<std::int32_t* const, NIO> io, std::span<std::int32_t* const, NBO> bo) {
    for (int k = 0; k < NAI; ++k) _ai[k] = ai[k];
    for (int k = 0; k < NII; ++k) _ii[k] = ii[k];
    for (int k = 0; k < NBI; ++k) _bi[k] = bi[k];
    if (_init == 0) {
      for (int k = 0; k < NAO; ++k) _ao[k] = ao[k];
      for (int k = 0; k < NIO; ++k) _io[k] = io[k];
      for (int k = 0; k < NBO; ++k) _bo[k] = bo[k];
      _init = 1;
    }
    fn(_szBlockName, &_rpt, _ai.data(), _ii.data(), _bi.data(), _ao.data(), _io.data(), _bo.data(), period);
  }
};

// The block `_C_FUNC` of a custom function instance: inputs A_IN_k, I_IN_k,
// B_IN_k, outputs A_OUT_k, I_OUT_k, B_OUT_k. Its pass calls the instance's
// wrapper with the input values and the addresses of its output pins. The
// wrapper's first-call flag and state word start at 0 with every start of the
// module (init()).
template <int NAI, int NII, int NBI, int NAO, int NIO, int NBO> struct CustomFnBlock {
  static constexpr const char* type_name = "_C_FUNC";
  std::array<PinR, NAO> A_OUT;
  std::array<PinI, NIO> I_OUT;
  std::array<PinB, NBO> B_OUT;
  std::array<PinR, NAI> A_IN;
  std::array<PinI, NII> I_IN;
  std::array<PinB, NBI> B_IN;
  CustomFnWrapper<NAI, NII, NBI, NAO, NIO, NBO> wrapper;

  void pins(PinList& p) {
    out_list(p, A_OUT, "A_OUT_");
    out_list(p, I_OUT, "I_OUT_");
    out_list(p, B_OUT, "B_OUT_");
    in_list(p, A_IN, "A_IN_");
    in_list(p, I_IN, "I_IN_");
    in_list(p, B_IN, "B_IN_");
  }
  void init() {
    wrapper._init = 0;
    wrapper._rpt = 0;
    wrapper.period = static_cast<double>(block_period(this));
  }
  void pass() {
    std::array<double, NAI> ai;
    std::array<std::int32_t, NII> ii;
    std::array<std::int32_t, NBI> bi;
    std::array<float*, NAO> ao;
    std::array<std::int32_t*, NIO> io;
    std::array<std::int32_t*, NBO> bo;
    for (int k = 0; k < NAI; ++k) ai[k] = static_cast<double>(*A_IN[k]);
    for (int k = 0; k < NII; ++k) ii[k] = *I_IN[k];
    for (int k = 0; k < NBI; ++k) bi[k] = bit(on(*B_IN[k]));
    for (int k = 0; k < NAO; ++k) ao[k] = A_OUT[k].get();
    for (int k = 0; k < NIO; ++k) io[k] = I_OUT[k].get();
    for (int k = 0; k < NBO; ++k) bo[k] = B_OUT[k].get();
    wrapper(ai, ii, bi, ao, io, bo);
  }
};

// The instance table's row of user-block instance `ub`, checked against the
// pin counts of the block declared for it. Throws std::logic_error for a path
// that is no instance or counts that do not match.
const CustomFnInstance& custom_fn_checked(const SheetDecl& ub, std::span<const int, 6> counts);

// Declares the custom function block `_C_FUNC` of instance `ub` in the
// instance's rate group and gives its wrapper the instance name and the
// type's function.
template <int NAI, int NII, int NBI, int NAO, int NIO, int NBO>
CustomFnBlock<NAI, NII, NBI, NAO, NIO, NBO>& declare_custom_fn(SheetDecl& ub) {
  constexpr int counts[6] = {NAI, NII, NBI, NAO, NIO, NBO};
  const CustomFnInstance& inst = custom_fn_checked(ub, counts);
  auto& b = ub.block<CustomFnBlock<NAI, NII, NBI, NAO, NIO, NBO>>("_C_FUNC", inst.group);
  b.wrapper._szBlockName = inst.name;
  b.wrapper.fn = custom_fn_type(inst.type)->fn;
  return b;
}

// Generic block of the 160 ms group that calls one type's hook with the
// addresses of its own A_OUT_1, I_OUT_1 and B_OUT_1.
struct CustomFnGeneric {
  static constexpr const char* type_name = "_GENERIC";
  PinR A_OUT_1;
  PinI I_OUT_1;
  PinB B_OUT_1;
  CustomFunctionHook hook = custom_fn_empty_hook;
  void pins(PinList& p) {
    p.out(TC_PINS(A_OUT_1, I_OUT_1, B_OUT_1));
  }
  void pass() { hook(A_OUT_1.get(), I_OUT_1.get(), B_OUT_1.get()); }
};

// Declares the generic blocks C1 ... C8 of the category `_GENERIC` (160 ms),
// each calling the hook of custom_fn_types() in that order, at consecutive
// positions of task function `task_fn` from `position`; the listing names the
// caller's line.
void declare_GENERIC(AppDecl& app, int task_fn, int position, SrcLoc loc = SrcLoc::current());
