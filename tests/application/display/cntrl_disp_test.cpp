// Control display pages on the bench: the pages offered over every ratio mode
// and configuration, their count, and where raise/lower is offered.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/application/display/display.h"

namespace {

// The five configuration flags that the page choice depends on.
struct Config {
  bool casc, aux, ext, inl, exh;
};

// The page table: a page is shown for its ratio modes or, failing that, by
// configuration.
struct Pages {
  bool spd, inl, ext, exh;
};
// A second statement of the page rules, written apart from the sheet so the two can be compared.
// Example: cascade and extraction configured, mode 2, gives the inlet and extraction pages but
// neither speed nor exhaust.
Pages expected_pages(int mode, const Config& c) {
  auto in = [mode](std::initializer_list<int> modes) {
    for (int m : modes)
      if (m == mode) return true;
    return false;
  };
  // Without cascade and auxiliary the configuration alone can offer a page, whatever the mode.
  // With either of them, inlet and exhaust fall back on their configuration just when extraction
  // is not configured. The extraction page differs: even in its own modes it needs its
  // configuration flag.
  const bool none = !c.casc && !c.aux;
  return {in({0, 1, 3, 7}) || none, in({1, 2, 5}) || (c.inl && (none || !c.ext)),
          (in({0, 2, 4, 7}) || none) && c.ext, in({3, 4, 5, 8}) || (c.exh && (none || !c.ext))};
}

// Sets the stubs only; the sheet sees them at the next frame().
void configure(Disp1Bench& b, const Config& c) {
  b.set("CNFG_CASC.USE_CASC.B_NAME", c.casc);
  b.set("CNFG_AUX.USE_AUX.B_NAME", c.aux);
  b.set("CNFG_EXTRACT.USE_EXT.B_NAME", c.ext);
  b.set("CNFG_INLET.USE_INL.B_NAME", c.inl);
  b.set("CNFG_EXHAUST.USE_EXH.B_NAME", c.exh);
}

TEST(Pages, EveryModeAndConfiguration) {
  // One bench serves all 384 cases, so the pages must follow the present inputs and keep nothing
  // from the case before.
  Disp1Bench b;
  for (int bits = 0; bits < 32; ++bits) {
    const Config c{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
    configure(b, c);
    // Modes 0-8, and values outside the modes (6 is compared with nothing).
    for (int mode : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1000000}) {
      SCOPED_TRACE("config " + std::to_string(bits) + " mode " + std::to_string(mode));
      b.set("IFACE_OUT_RATIO.MODE.I_NAME", mode);
      b.frame();
      const Pages p = expected_pages(mode, c);
      EXPECT_EQ(b.get("CNTRL_DISP.DISP_SPD.B_NAME"), p.spd);
      EXPECT_EQ(b.get("CNTRL_DISP.DISP_INL.B_NAME"), p.inl);
      EXPECT_EQ(b.get("CNTRL_DISP.DISP_EXT.B_NAME"), p.ext);
      EXPECT_EQ(b.get("CNTRL_DISP.DISP_EXH.B_NAME"), p.exh);
      // Cascade and auxiliary count by configuration alone. In the example of expected_pages that
      // makes 2 pages plus 1 for cascade, so 3.
      const float count = float(p.spd) + float(p.inl) + float(p.ext) + float(p.exh) + float(c.casc) + float(c.aux);
      EXPECT_EQ(b.get("CNTRL_DISP.CONTROLLERS_VISIBLE.A_NAME"), count);
    }
  }
}

TEST(Pages, ComparisonsOutsideTheModesAreAllBelowOrAbove) {
  Disp1Bench b;
  const char* compares[] = {"SPD_EXT", "SPD_INL", "INL_EXT", "SPD_EXH", "EXT_EXH", "INL_EXH", "DCPL_SPD_EXT",
                            "DCPL_SPD_EXH"};
  for (int mode : {-5, 100}) {
    b.set("IFACE_OUT_RATIO.MODE.I_NAME", mode);
    b.frame();
    for (const char* c : compares) {
      const std::string n = std::string("CNTRL_DISP.") + c;
      // The sign of the mode picks the expected side: -5 must set LT on each compare, 100 must set
      // GT.
      EXPECT_EQ(b.get(n + ".LT"), mode > 0 ? 0 : 1) << c;
      EXPECT_EQ(b.get(n + ".GT"), mode > 0 ? 1 : 0) << c;
      EXPECT_EQ(b.get(n + ".EQ"), 0) << c;
    }
  }
}

TEST(Pages, RaiseLowerOnlyForTheControlledParameterWithoutRemote) {
  const struct {
    const char* mode_flag;
    const char* remote;
    const char* shown;
  } pages[] = {
      {"IFACE_OUT_RATIO.EXT_CTRL_MODE.B_NAME", "IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME", "DISP_EXT_RL"},
      {"IFACE_OUT_RATIO.INL_CTRL_MODE.B_NAME", "IFACE_OUT_INL.RMT_INL_ACTIVE.B_NAME", "DISP_INL_RL"},
      {"IFACE_OUT_RATIO.EXH_CTRL_MODE.B_NAME", "IFACE_OUT_EXH.RMT_EXH_ACTIVE.B_NAME", "DISP_EXH_RL"},
      {"IFACE_OUT_RATIO.S_CTRL_MODE.B_NAME", "IFACE_OUT_SPEED.RMT_SPD_ACTIVE.B_NAME", "DISP_SPD_RL"},
      {"IFACE_OUT_RATIO.S_CTRL_MODE.B_NAME", "IFACE_OUT_SPEED.RMT_KW_ACTIVE.B_NAME", "DISP_SPD_RL"},
      {"IFACE_OUT_RATIO.S_CTRL_MODE.B_NAME", "IFACE_OUT_CASC.ENABLED.B_NAME", "DISP_SPD_RL"},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(std::string(p.shown) + " " + p.remote);
    // A fresh bench for each row: three rows share the speed mode flag and output, and a remote
    // flag left over from one would hide the page in the next.
    Disp1Bench b;
    const std::string shown = std::string("CNTRL_DISP.") + p.shown + ".B_NAME";
    b.frame();
    EXPECT_EQ(b.get(shown), 0);
    b.set(p.mode_flag, 1);
    b.frame();
    EXPECT_EQ(b.get(shown), 1);
    b.set(p.remote, 1);
    b.frame();  // the remote flags of speed and load pass through the 80 ms group
    b.frame();
    EXPECT_EQ(b.get(shown), 0);
  }
}

}  // namespace
