// The platform's text outputs, captured so that tests can read them:
// * the console, where the system prints developer diagnostics (printf style);
// * the platform log (the platform's logMsg facility);
// * platform events and state messages, one line each.
// When echo is on (the loader turns it on) every line also goes to stdout; event
// lines then carry a time stamp.
#pragma once
#include <string>
#include <vector>

namespace host {

// printf-style output on the platform console; answers the number of characters.
int console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// printf-style message on the platform log.
int log_msg(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One platform event or state-message line.
void event_line(const std::string& text);

// Everything printed on the console since the last reset, as one text.
std::string console_text();
// The console text cut into lines (without line feeds; an unfinished last line too).
std::vector<std::string> console_lines();
std::vector<std::string> log_lines();
std::vector<std::string> event_lines();

void set_echo(bool on);
// Clears the captured texts and turns echo off.
void console_reset();

// "YYYY-MM-DD hh:mm:ss.mmm" of the host's local time.
std::string time_stamp();

}  // namespace host
