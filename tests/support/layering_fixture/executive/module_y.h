// The other half of module_x's pair.
#pragma once
