#pragma once
#include <cstdint>

// Colour index of a named layer of the working drawing; 256 (by layer) when it cannot be read.
// A missing layer prints "\nLayer %s does not exist." and an unreadable one "\nCannot open layer %s!".
uint16_t getLayerColorIndex(const wchar_t* layerName);
