#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

// The timed loops the file benchmarks share. Each iteration opens (or reads) the whole drawing
// from memory; tearing it down again is not timed.
void openDrawingEachIteration(benchmark::State& state, const std::vector<uint8_t>& cadb);
void readDxfEachIteration(benchmark::State& state, const std::string& dxf);

// Heap bytes a loaded entity takes: the drawing opened, less what was in use before.
double heapBytesPerEntity(const std::vector<uint8_t>& cadb, int64_t entities);
