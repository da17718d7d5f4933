// Body of the direct steam map (custom function k_calc, instance
// MAP.K_VALUES). From the three map points in percent (x: load, y: HP flow)
// and the admission share E it draws the lines C-A (zero extraction) and C-B
// and their parallels through B and A, and takes K1 ... K6 from their slopes,
// intercepts and distances. The turbine type chooses the geometry: 1
// extraction, 2 admission, 3 extraction and admission; any other type leaves
// the outputs as they are. A map with coincident points gives coefficients
// that are not numbers; the outputs then keep their previous values, so the
// last good coefficients stay in use.
#include <cmath>

#include "application/ratio/steam_map_fns.h"
#include "blocks/block_support.h"  // the number helpers
#include "blocks/custom_fn.h"

namespace steam_map {
namespace {

// The intermediate lines of the last call.
KCalcLines g_lines{};

double HP_CALC(double x, double m, double b) { return m * x + b; }

}  // namespace

const KCalcLines& k_calc_lines() { return g_lines; }

void k_calc(const char*, std::uint32_t*, const double* ai, const std::int32_t* ii, const std::int32_t*,
            float* const* ao, std::int32_t* const*, std::int32_t* const* bo, double) {
  KCalcLines& l = g_lines;
  const double xa = ai[0], ya = ai[1], xb = ai[2], yb = ai[3], xc = ai[4], yc = ai[5], e = ai[6];
  const std::int32_t mode = ii[0];
  *bo[0] = 1;
  if (mode < 1 || mode > 3) return;

  l.CB_SLOPE = (yb - yc) / (xb - xc);
  l.CB_INT = yb - l.CB_SLOPE * xb;
  l.CA_SLOPE = (ya - yc) / (xa - xc);
  l.CA_INT = ya - l.CA_SLOPE * xa;
  l.BG_SLOPE = l.CA_SLOPE;
  l.BG_INT = yb - l.CA_SLOPE * xb;  // parallel to C-A through B
  l.AG_SLOPE = l.CB_SLOPE;
  l.AG_INT = ya - l.CB_SLOPE * xa;  // parallel to C-B through A

  float k[6];
  if (mode == 2) {
    const double norm = std::sqrt(1.0 + l.CA_SLOPE * l.CA_SLOPE);
    k[0] = static_cast<float>(l.CB_SLOPE);
    k[1] = static_cast<float>((ya - (l.CB_SLOPE * xa + l.CB_INT)) / -100.0);
    k[2] = static_cast<float>(l.AG_INT);
    k[3] = static_cast<float>(100.0 / (xc - xb));
    l.LP_0_INT = l.BG_INT;
    l.LP_DIST = (l.BG_INT - l.CA_INT) / norm;
    l.LP_POS_INT = l.CB_SLOPE * xb + l.AG_INT - l.CA_SLOPE * xb;
    l.LP_POS_DIST = (l.BG_INT - l.LP_POS_INT) / norm;
    k[4] = static_cast<float>(-l.LP_POS_DIST / l.LP_DIST);
    l.LP_POS_INT = l.AG_INT;
    l.LP_POS_DIST = (l.BG_INT - l.AG_INT) / norm;
    k[5] = static_cast<float>(100.0 * l.LP_POS_DIST / l.LP_DIST);
  } else {
    const double norm = std::sqrt(1.0 + l.CB_SLOPE * l.CB_SLOPE);
    const double p_span = mode == 3 ? 100.0 - e : 100.0;  // P range of the extraction side
    k[0] = static_cast<float>(l.CA_SLOPE);
    k[1] = static_cast<float>((yb - (l.CA_SLOPE * xb + l.CA_INT)) / p_span);
    k[2] = static_cast<float>(mode == 3 ? l.CA_INT - e * (l.BG_INT - l.CA_INT) / (100.0 - e) : l.CA_INT);
    k[3] = static_cast<float>(100.0 / (xa - xc));
    l.LP_0_INT = l.CB_INT;
    l.LP_DIST = (l.CB_INT - l.AG_INT) / norm;  // C-B to its parallel through A
    l.LP_POS_INT = HP_CALC(xb, l.CA_SLOPE, l.CA_INT) - l.CB_SLOPE * xb;
    l.LP_POS_DIST = (l.LP_0_INT - l.LP_POS_INT) / norm;
    k[4] = static_cast<float>(mode == 3 ? (l.LP_POS_DIST / l.LP_DIST) * -100.0 / (100.0 - e)
                                        : -l.LP_POS_DIST / l.LP_DIST);
    // Mode 3 measures K6 from K3 as stored.
    l.LP_POS_INT = mode == 3 ? static_cast<double>(k[2]) : l.CA_INT;
    l.LP_POS_DIST = (l.LP_0_INT - l.LP_POS_INT) / norm;
    k[5] = static_cast<float>(100.0 * l.LP_POS_DIST / l.LP_DIST);
  }
  for (float v : k)
    if (!is_finite_real(v)) return;
  for (int n = 0; n < 6; ++n) *ao[n] = k[n];
}

void k_calc_hook(float*, std::int32_t*, std::int32_t*) {}

namespace {
[[maybe_unused]] const bool installed = custom_fn_install("k_calc", k_calc, k_calc_hook);
}  // namespace

}  // namespace steam_map
