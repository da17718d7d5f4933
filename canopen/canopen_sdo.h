// The port's expedited SDO server and the capture of replies to the application's
// own SDO requests.
//
// A request or reply is eight bytes: command byte, index (low byte first),
// sub-index, four data bytes (lowest first). Every refusal is an abort reply
// (command 0x80, the abort code in bytes 4-7); the server keeps no state between
// requests and a refused download changes nothing.
#pragma once
#include <cstdint>

#include "canopen/canopen_image.h"

// Abort codes.
inline constexpr std::uint32_t SDO_ABORT_COMMAND = 0x05040001u;
inline constexpr std::uint32_t SDO_ABORT_WRITE_ONLY = 0x06010001u;
inline constexpr std::uint32_t SDO_ABORT_READ_ONLY = 0x06010002u;
inline constexpr std::uint32_t SDO_ABORT_NO_OBJECT = 0x06020000u;
inline constexpr std::uint32_t SDO_ABORT_LENGTH = 0x06070010u;
inline constexpr std::uint32_t SDO_ABORT_LENGTH_HIGH = 0x06070012u;
inline constexpr std::uint32_t SDO_ABORT_LENGTH_LOW = 0x06070013u;
inline constexpr std::uint32_t SDO_ABORT_NO_SUB_INDEX = 0x06090011u;
inline constexpr std::uint32_t SDO_ABORT_DEVICE_STATE = 0x08000022u;

// SDO request addressed to this device; always answers one reply.
void ProcessDefaultSdo(CanOpenImage* image, const std::uint8_t* data);
// Reply of another device to one of the application's SDO requests.
void ProcessServerResponseSdo(CanOpenImage* image, const std::uint8_t* data, std::uint16_t cob_id);

// The two services: fill the reply (bytes 1-3 already repeat the request's index
// and sub-index, bytes 4-7 are zero).
void ProcessDownloadRequest(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply);
void ProcessUploadRequest(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply);

// One handler per data type of the addressed object.
void PrepareExpeditedDownloadResponseUnsigned8(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply);
void PrepareExpeditedDownloadResponseUnsigned16(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply);
void PrepareExpeditedDownloadResponseUnsigned32(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply);
void PrepareExpeditedDownloadResponsePdoComParameter(CanOpenImage* image, const std::uint8_t* request,
                                                     std::uint8_t* reply);
void PrepareExpeditedUploadResponseUnsigned8(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply);
void PrepareExpeditedUploadResponseUnsigned16(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply);
void PrepareExpeditedUploadResponseUnsigned32(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply);
void PrepareExpeditedUploadResponsePdoComParameter(CanOpenImage* image, const std::uint8_t* request,
                                                   std::uint8_t* reply);
void PrepareExpeditedUploadResponsePdoMapParameter(CanOpenImage* image, const std::uint8_t* request,
                                                   std::uint8_t* reply);
void PrepareExpeditedUploadResponseSdoComParameter(CanOpenImage* image, const std::uint8_t* request,
                                                   std::uint8_t* reply);
void PrepareExpeditedUploadResponseIdentity(CanOpenImage* image, const std::uint8_t* request, std::uint8_t* reply);
