/*
 * Supplies the constant text that TwCmd::GetProtocolId inserts into its reply.
 */
#include "service/TarnwickVersion.h"

const char* TarnwickVersion() { return "Tarnwick Classic v2.05"; }
