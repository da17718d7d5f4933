#include "canopen/canopen_image.h"

CanOpenImage* CanOpenImages = nullptr;
std::uint8_t CanOpenNumImages = 0;

std::array<CanOpenImage, 3> COImagesApp = [] {
  std::array<CanOpenImage, 3> images{};
  for (CanOpenImage& image : images) image.ControllerId = CANOPEN_NO_CONTROLLER;
  return images;
}();

// Receive records keep the identifier word lowest byte first.
void CanRxRecordPack(const CanFrame& frame, std::uint8_t* record) {
  for (int i = 0; i < 4; ++i) record[i] = static_cast<std::uint8_t>(frame.Id >> (8 * i));
  for (int i = 0; i < 8; ++i) record[4 + i] = frame.Data[i];
  record[12] = static_cast<std::uint8_t>(frame.Length);
  record[13] = 0;
}

CanFrame CanRxRecordUnpack(const std::uint8_t* record) {
  CanFrame frame{};
  for (int i = 0; i < 4; ++i) frame.Id |= std::uint32_t{record[i]} << (8 * i);
  for (int i = 0; i < 8; ++i) frame.Data[i] = record[4 + i];
  frame.Length = record[12];
  return frame;
}

void CanOpenInit(CanOpenImage* images, std::uint8_t count) {
  CanOpenImages = images;
  CanOpenNumImages = count;
}

CanOpenImage* GetCanOpenImage(int port) {
  if (!CanOpenImages) return nullptr;
  for (std::uint8_t i = 0; i < CanOpenNumImages; ++i) {
    if (CanOpenImages[i].ControllerId == port) return &CanOpenImages[i];
  }
  return nullptr;
}

CanOpenImage* GetOpenCanOpenImage(int port) {
  CanOpenImage* image = GetCanOpenImage(port);
  return image && image->Open == 1 ? image : nullptr;
}
