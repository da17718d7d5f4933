// The platform's account manager and target name.
#pragma once
#include "host/accounts.h"
