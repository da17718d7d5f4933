// A runtime file that reaches the host and the application directly.
#include "host/kernel.h"
#include "application/speed/sheet.h"
#include "platform/console.h"
