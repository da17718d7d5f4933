// Version text of the service protocol, sent by the protocol-identifier command.
#pragma once

const char* TarnwickVersion();
