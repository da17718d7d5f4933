// Modules that call each other both ways: only their sources include the
// other's header, which is no loop between headers.
#pragma once
