#include "host/ut/crc32.h"

#include <isa-l/crc.h>

uint32_t cadhostCrc32(const uint8_t* data, size_t size) { return crc32_gzip_refl(0, data, size); }
