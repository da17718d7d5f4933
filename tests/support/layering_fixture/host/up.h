// A host file that reaches up into the platform layer.
#include "platform/console.h"
