// Board sheet VANTAT92_IO.
// - The chassis status block: the board's processes and the start-up write its
//   supplies, faults and product model; the chassis process reads its LED
//   commands; the 20 ms pass (_R20_TASK_12) copies the board temperature into
//   CELSIUS.
// - 160 ms: the I/O power-up window. PWRUP_OS is open for its DLY_TIME after
//   start; IOLOCK_PWRUP is that window or the outputs locked, the time in which
//   invert settings of the board channels take effect.
// - The real-time clock RTC (10 ms, end of _R10_TASK_4, after the contact
//   multiplexer of BI_MUX and before board input 1): the application's
//   calendar time and its time of day TOD, the time base of the event lists and
//   the board's edge stamps. SET_CLOCK sets date and time from the RTC's field
//   tunables; the clock sync contact of BI_MUX (TIME_SYNC) sets hour, minute
//   and second. The time zone (160 ms) is whole hours plus an optional
//   fraction.
// - 80 ms, _R80_TASK_1 after the reset contact's pulse: the source of the
//   initialisation-blink LED and the front-panel keypad (brightness,
//   backlight, emergency-stop reset and the 34 held keys).
// - 10 ms, _R10_TASK_1 after the probe settings of CNFG_SPEED and before the
//   failed-speed checks of MPU_OVRD: the two speed-sensor blocks TSS_01 and
//   TSS_02. The board's speed processes write their supply and probe voltages
//   and step their open-wire test state by name.
// - The chassis summary alarm (160 ms), the display brightness request
//   (160 ms) and the display reboot pulse (80 ms) of the service command.
#include <string>

#include "blocks/arith.h"
#include "blocks/device_link.h"
#include "blocks/int_to_an.h"
#include "blocks/keypad.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/rtc_block.h"
#include "blocks/select.h"
#include "blocks/convert.h"
#include "application/local_io/vantat92_tss.h"
#include "blocks/timers.h"
#include "executive/registry.h"

TC_SHEET(VANTAT92_IO, "local_io") {
  PassSeq q{RateGroup::R20, 12, 600};  // after the process values of the controllers
  auto& c = s.add<ChassisStatus>("CHASS_STATUS", q);
  for (auto& ps : c.PS) s.named(ps);
  s.named(c.FPGA_ADC_FLT);
  s.named(c.CAL_FLT);
  s.named(c.PRODUCT_MODEL);
  s.tunable(c.CPU_GREEN_LED, false);
  s.tunable(c.CPU_RED_LED, false);

  // _R160_TASK_63, after the analog-output settings.
  PassSeq window_q{RateGroup::R160, 63, 300};
  auto& window = s.add<OneShot>("PWRUP_OS", window_q, {1, 20.0, 0});
  s.tunable(window.DLY_TIME, 20.0, 1.0, 30.0);
  s.add<Or<2>>("IOLOCK_PWRUP", window_q, {"MASTER.IO_LOCK.B_NAME", "PWRUP_OS.ONE_SHOT"});
  // The chassis summary alarm: the board's converter or calibration fault.
  s.add<Or<2>>("CHASS_ALMS", window_q, {"CHASS_STATUS.FPGA_ADC_FLT", "CHASS_STATUS.CAL_FLT"});
  // The display brightness request in percent.
  s.tunable(s.add<AToInt>("BRITENESS", window_q).IN, 100.0, 0.0, 100.0);

  // _R80_TASK_1, keys 500 ...: the alarm LED blinks for the display until it
  // has booted, then follows the display's choice.
  PassSeq panel_q{RateGroup::R80, 1, 500};
  s.add<BSw>("INIT_BLINK", panel_q,
             {"IFACE_MODE.BOOT_CMPLT.NOT", "ALARMS.ALARM_LED.B_NAME", "IFACE_MODE.BLINK_ALMLED.AND"});
  auto& keypad = s.add<KeypadT92>("KEYPAD_T92", panel_q);
  s.named(keypad.ESTOP);
  s.tunable(keypad.DELAY_TIME, 100, 10, 1000);
  s.wire(keypad.BRITENESS, "BRITENESS.OUT_1");
  // The display reboot: a 2 s pulse on the service tool's command.
  s.add<OneShot>("GUI_REBOOT", panel_q, {"MASTER.COMMANDS.OUT_6", 2.0, 0});

  // _R10_TASK_1, keys 100 ...: the speed channels.
  PassSeq speed_q{RateGroup::R10, 1, 100};
  for (int c = 0; c < 2; ++c) {
    const std::string d = std::to_string(c + 1);
    const std::string probe = "CNFG_SPEED.SPD" + d;
    auto& tss = s.add<VantaTssBlock>("TSS_0" + d, speed_q);
    tss.channel = c;
    s.wire(tss.TEETH, probe + "_TEETH.I_NAME");
    s.wire(tss.GEAR, probe + "_GEAR.A_NAME");
    s.wire(tss.MAX_SPD, probe + "_MAXSPD.A_NAME");
    s.wire(tss.SENSOR, probe + "_TYPE.I_SW");
    s.wire(tss.RESET, "CNFG_SPEED.OW" + d + "_FLT_RST.OR");
    s.tunable(tss.MPU_10K, 0, 0, 1);
    s.named(tss.MPU_OPENW_STATUS);
    s.named(tss.MPU_VRMS);
    s.named(tss.PRX_VMAX);
    s.named(tss.PRX_VMIN);
    s.named(tss.PRX_THRSH_FLT);
  }

  // _R10_TASK_4, keys 3000 ...: the clock. BI_MUX.TIME_SYNC (key 3005) copies
  // the sync contact between SET_CLOCK and SET_TIME; board input 1 of CNFG_BI
  // follows the clock at key 3100.
  PassSeq clock_q{RateGroup::R10, 4, 3000};
  auto& set_clock = s.add<BName>("SET_CLOCK", clock_q);
  s.tunable(set_clock.IN, false, {.item = "QT_SET_CLOCK", .write_level = 2});
  clock_q = {RateGroup::R10, 4, 3010};
  s.add<Or<2>>("SET_TIME", clock_q, {"SET_CLOCK.B_NAME", "BI_MUX.TIME_SYNC.B_NAME"});
  auto& rtc = s.add<RtcBlock>("RTC", clock_q);
  s.tunable(rtc.RST, false);
  s.tunable(rtc.YEAR_IN, 15, 0, 99);
  s.tunable(rtc.MONTH_IN, 1, 1, 12);
  s.tunable(rtc.DAY_IN, 1, 1, 31);
  s.tunable(rtc.DOW_IN, 1, 1, 7);
  s.tunable(rtc.HOUR_IN, 0, 0, 23);
  s.tunable(rtc.MIN_IN, 0, 0, 59);
  s.tunable(rtc.SEC_IN, 0, 0, 59);
  s.wire(rtc.ZONE, "ADD_HALF.ADD");
  s.wire(rtc.SET_DATE, "SET_CLOCK.B_NAME");
  s.wire(rtc.SET_TIME, "SET_TIME.OR");

  // The time zone in hours, _R160_TASK_63 after the invert latch of CNFG_BI.
  PassSeq zone_q{RateGroup::R160, 63, 600};
  auto& zone = s.add<IToAnN<1>>("TIMEZONE", zone_q);
  s.tunable(zone.IN[0], 0, -12, 13);
  auto& half = s.add<ASw>("USE_HALF", zone_q);
  s.tunable(half.CTRL, false);
  s.tunable(half.NO, 0.5, 0.01, 1);
  s.wire(half.NC, 0);
  s.add<Add<2>>("ADD_HALF", zone_q, {"TIMEZONE.OUT_1", "USE_HALF.A_SW"});
}
