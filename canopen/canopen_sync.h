// The SYNC and TIME services of a port: the SYNC the port produces as master of
// its network and the synchronous PDO steps a received SYNC starts, and the TIME
// object received or sent.
#pragma once
#include <cstdint>

#include "canopen/canopen_image.h"

// One SYNC without data.
void SendCanOpenRtSyncObject(int port);
// SYNC received: the synchronous PDO steps, only while operational.
void ProcessSyncReceive(CanOpenImage* image);
// TIME object received (stored when the dictionary's TIME COB-ID, 0x1012, has
// bit 31 set).
void ProcessTimeReceive(CanOpenImage* image, const std::uint8_t* data);
// Sends the TIME object when the dictionary's TIME COB-ID has bit 30 set.
// -1 for an unknown or closed port, else 0.
int CanOpenSendTime(int port);
