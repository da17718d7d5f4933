// The host's chip and board services.
#include "host/board_chips.h"

#include <cstdio>
#include <fstream>
#include <mutex>

#include "host/rootfs.h"

namespace host {
namespace {

std::mutex g_mutex;
ChipSettings g_settings;
std::vector<std::string> g_calls;
ZTCanIsr g_can[3] = {};
int g_ad7927_next = 0;  // channel named by the previous control word

void record(const std::string& call) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_calls.push_back(call);
}

std::string cal_path() { return host_path(kCalStorePath); }

}  // namespace

bool cal_store_put(const std::uint32_t (&words)[kCalStoreWords]) {
  if (!make_system_dirs("/FLASH")) return false;
  unsigned char bytes[kCalStoreBytes];
  for (int i = 0; i < kCalStoreWords; ++i) {
    bytes[4 * i] = static_cast<unsigned char>(words[i] >> 24);
    bytes[4 * i + 1] = static_cast<unsigned char>(words[i] >> 16);
    bytes[4 * i + 2] = static_cast<unsigned char>(words[i] >> 8);
    bytes[4 * i + 3] = static_cast<unsigned char>(words[i]);
  }
  std::ofstream out(cal_path(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  return static_cast<bool>(out);
}

bool cal_store_provide_factory() {
  {
    std::ifstream in(cal_path(), std::ios::binary);
    if (in) return false;
  }
  std::uint32_t words[kCalStoreWords] = {};
  const std::uint32_t one = 0x3F800000;  // 1.0f
  std::uint32_t sum = 0;
  for (int pair = 0; pair < (kCalStoreWords - 1) / 2; ++pair) {
    words[2 * pair] = one;
    sum += one;
  }
  words[kCalStoreWords - 1] = 0u - sum;
  return cal_store_put(words);
}

bool cal_store_remove() {
  std::remove(cal_path().c_str());
  std::ifstream in(cal_path());
  return !in;
}

bool cal_store_get(std::uint32_t (&words)[kCalStoreWords]) {
  std::ifstream in(cal_path(), std::ios::binary);
  if (!in) return false;
  unsigned char bytes[kCalStoreBytes + 1];
  in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  if (in.gcount() != static_cast<std::streamsize>(kCalStoreBytes)) return false;
  for (int i = 0; i < kCalStoreWords; ++i) {
    words[i] = (std::uint32_t{bytes[4 * i]} << 24) | (std::uint32_t{bytes[4 * i + 1]} << 16) |
               (std::uint32_t{bytes[4 * i + 2]} << 8) | std::uint32_t{bytes[4 * i + 3]};
  }
  return true;
}

void set_chip_settings(const ChipSettings& settings) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_settings = settings;
}

ChipSettings chip_settings() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_settings;
}

std::vector<std::string> chip_calls() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_calls;
}

ZTCanIsr can_isr_connected(int controller) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return controller >= 0 && controller < 3 ? g_can[controller] : nullptr;
}

void chips_reset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_settings = ChipSettings{};
  g_calls.clear();
  for (ZTCanIsr& isr : g_can) isr = nullptr;
  g_ad7927_next = 0;
}

}  // namespace host

using namespace host;

int AD7927_Read(std::uint16_t* word) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_settings.ad7927_answer != 0) return g_settings.ad7927_answer;
  // The converter answers the conversion named by the previous control word.
  const int named = (*word >> 10) & 7;
  *word = g_settings.ad7927_result[g_ad7927_next];
  g_ad7927_next = named;
  return 0;
}

int ADT1018_Read(int channel, std::uint16_t* word) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_settings.adt1018_answer != 0) return g_settings.adt1018_answer;
  if (channel >= 0 && channel < 2) *word = g_settings.adt1018_result[channel];
  return 0;
}

int MAX7317_Write(std::uint16_t* word) {
  char text[32];
  std::snprintf(text, sizeof text, "MAX7317_Write(0x%04X)", static_cast<unsigned>(*word));
  record(text);
  return chip_settings().max7317_answer;
}

int sysGpioValSet(int pin, int value) {
  record("sysGpioValSet(" + std::to_string(pin) + "," + std::to_string(value) + ")");
  return 0;
}

int ZTRunLed(int state) {
  record("ZTRunLed(" + std::to_string(state) + ")");
  return 0;
}

int ZTFaultLed(int state) {
  record("ZTFaultLed(" + std::to_string(state) + ")");
  return 0;
}

int ZTGetTemperature(float* celsius) {
  const ChipSettings s = chip_settings();
  if (s.temperature_answer == 0) *celsius = s.temperature;
  return s.temperature_answer;
}

float YVReadBacklightPercent() { return chip_settings().backlight_percent; }

int ZTReadCalibrationData(void* data, std::uint32_t bytes) {
  if (bytes % 4 != 0 || bytes > kCalStoreBytes) return -1;
  std::uint32_t words[kCalStoreWords];
  if (!cal_store_get(words)) return -1;
  auto* out = static_cast<std::uint32_t*>(data);
  for (std::uint32_t i = 0; i < bytes / 4; ++i) out[i] = words[i];
  return 0;
}

int ZTWriteCalibrationData(const void* data, std::uint32_t bytes) {
  if (bytes != kCalStoreBytes || chip_settings().cal_write_answer != 0) return -1;
  std::uint32_t words[kCalStoreWords];
  const auto* in = static_cast<const std::uint32_t*>(data);
  for (int i = 0; i < kCalStoreWords; ++i) words[i] = in[i];
  return cal_store_put(words) ? 0 : -1;
}

namespace {
int can_connect(int controller, const char* name, ZTCanIsr routine) {
  record(name);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_can[controller] = routine;
  return g_settings.can_connect_answer;
}
}  // namespace

int MSCANAConnect(ZTCanIsr routine) { return can_connect(0, "MSCANAConnect", routine); }
int MSCANBConnect(ZTCanIsr routine) { return can_connect(1, "MSCANBConnect", routine); }
int MSCANCConnect(ZTCanIsr routine) { return can_connect(2, "MSCANCConnect", routine); }
