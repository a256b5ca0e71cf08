#pragma once
#include <cstdint>

// What a face list holds, once checked: faces (positive counts), holes (negative counts, each
// belonging to the face before it) and edges (one per vertex reference).
struct ShellTopology {
    uint32_t faceCount = 0;
    uint32_t edgeCount = 0;
};

// Checks a shell's face list: no zero counts, no loop running past the list, every index names
// a vertex, no hole before the first face. False for anything else.
bool cadhostCheckShell(uint32_t vertexCount, const void* vertices, uint32_t faceListSize, const int32_t* faceList,
                       ShellTopology& topology);
