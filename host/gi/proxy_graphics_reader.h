#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/gi/proxy_graphics_tables.h"
#include "host/gi/recorder.h"

class AcGiCommonDraw;

// Reads a proxy-graphics stream (proxy_graphics_format.h) into the primitives it holds, each
// with the traits in force, starting from `initial`. The whole stream is checked before anything
// is kept: a stream whose head, sizes or payloads do not add up, or that holds a primitive no
// draw would accept, gives false and no calls. Commands of other types are skipped, as readers
// of the format do; a layer or linetype index past the tables keeps the one in force.
bool cadhostDecodeProxyGraphics(const uint8_t* data, size_t size, const ProxyGraphicsTables& tables,
                                const GiTraits& initial, std::vector<RecordedCall>& calls);

// Draws decoded primitives through a draw: traits, then geometry, call by call.
void cadhostReplayProxyGraphics(const std::vector<RecordedCall>& calls, AcGiCommonDraw& draw);

// Decodes a stream against the draw's drawing and traits and draws it; false (nothing drawn)
// when the stream is malformed.
bool cadhostDrawProxyGraphics(const std::vector<uint8_t>& stream, AcGiCommonDraw& draw);
