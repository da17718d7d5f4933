// The initial value of the display's operator password (MASTER's
// OPERATOR_PASSWORD.IN), a setting of the loader; the sheet takes it when it is
// declared, so a saved value still wins.
#pragma once
#include <string>

const std::string& operator_password_initial();
void set_operator_password_initial(std::string text);
