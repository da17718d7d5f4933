// The valve positioner channel user block QKT_CHANNEL (instances
// CNFG_CAN1.QKT_DEVICE_1 and QKT_DEVICE_2): which valve demand a positioner
// follows, whether it is told to shut down, and the stroke-test forcing.
// Its pieces run in three places of the 10 ms pass, each declared through its
// own PassSeq by the sheet.
#pragma once
#include <string>

#include "executive/declare.h"

// Function selection, demand selection, forcing and the demand handed on
// (DEMAND), and the driver shutdown inputs. `funct` is the configured
// function's source.
void qkt_channel_demand(SheetDecl& dev, PassSeq& q, const std::string& funct);
// The shutdown select and the shutdown handed on (SD).
void qkt_channel_shutdown(SheetDecl& dev, PassSeq& q);
// Late in the pass: the function text, the tag and the exported copies.
void qkt_channel_texts(SheetDecl& dev, PassSeq& q, const char* tag);
