#pragma once
#include <cstddef>
#include <cstdint>

// The CRC-32 of zlib (and of gzip and PNG) over a run of bytes: the same value as
// crc32(0, data, size). Drawing files guard every record with it, so it runs over every byte
// saved and opened; where the processor multiplies without carries it folds 64 bytes a step.
uint32_t cadhostCrc32(const uint8_t* data, size_t size);
