#include "application/speed/xfer_to_sim.h"

#include "blocks/device_control.h"

void XferToSim::pass() {
  // The slave address, the silence time and the link error.
  *ADDR = *NET_ADDR_1;
  if (*MSGC == 0)
    *LNK_T = *LNK_T + T;
  else
    *LNK_T = 0.0f;
  *LNK_ERR_1 = bit(*LNK_T > *TIME_OUT_1);

  // Totals, the exception latch and the error rate.
  *CUM_ERR = wrap_add(*CUM_ERR, *ERRC);
  *CUM_REQ = wrap_add(*CUM_REQ, wrap_add(*MSGC, *ERRC));
  if (on(*RST)) {
    *ERRC = 0;
    *EX_ERR_1 = 0;
    *ERR_NUM_1 = 0;
  }
  if (*ERRC > 0) *EX_ERR_1 = 1;
  *ERRC = 0;
  *MSGC = 0;
  *ERR_PCT_1 = *CUM_ERR > 0 ? static_cast<float>(*CUM_ERR) / static_cast<float>(*CUM_REQ) * 100.0f : 0.0f;
  if (*CUM_REQ > kHalveAbove) {
    *CUM_REQ /= 2;
    *CUM_ERR /= 2;
  }

  // A reconfiguration of the port goes to its device; the UDP device takes
  // no action on it.
  if (on(*RECONF)) {
    *RECONF = 0;
    block_device_control(*PORT, 27);
  }

  // The simulator's writes, ignored (and cleared) while the link is silent or
  // held.
  *COIL_WE = *REG_WE = 1u;
  const bool take = !on(*LNK_ERR_1) && !on(*INIT_MOD);
  for (int k = 0; k < kCoils; ++k) {
    if (!take) bw[k] = 0;
    *BW_V[k] = bit(bw[k] == 1u);
  }
  for (int k = 0; k < kHoldingRegs; ++k) {
    if (!take) aw[k] = 0;
    *AW_V[k] = static_cast<float>(static_cast<std::int16_t>(aw[k]));
  }

  // What the simulator reads.
  for (int k = 0; k < kInputs; ++k) br[k] = on(*BR[k]) ? 1u : 0u;
  for (int k = 0; k < kInputRegs; ++k) {
    float v = *AR[k];
    if (k == kProducts[0]) v = v * *AR_M[0];
    if (k == kProducts[1]) v = v * *AR_M[1];
    ar[k] = modbus_register(v * kScale[k]);
  }
}
