// What the board's start-up wrote to device 0 while the test program has no
// device table of its own (device_stand_in.cpp).
#pragma once
#include <string>

std::string& board_test_device0();
