/*
 * Walks a flat face list in which each loop is a signed count followed by that many vertex
 * indices. It fails on zero or unrepresentable counts, loops running past the end, indices outside
 * the vertices, and a hole before any face. Positive counts are counted as faces, and every index
 * as an edge.
 */
#include "host/gi/shell_topology.h"

#include <cstdlib>

bool cadhostCheckShell(uint32_t vertexCount, const void* vertices, uint32_t faceListSize, const int32_t* faceList,
                       ShellTopology& topology)
{
    topology = ShellTopology{};
    if ((vertexCount > 0 && !vertices) || (faceListSize > 0 && !faceList))
        return false;
    uint32_t at = 0;
    while (at < faceListSize) {
        const int32_t count = faceList[at++];
        // INT32_MIN is refused because std::abs cannot negate it.
        if (count == 0 || count == INT32_MIN)
            return false;
        const uint32_t loopSize = static_cast<uint32_t>(std::abs(count));
        // The loop is compared against the entries still left, rather than computing at +
        // loopSize, so the sum cannot overflow.
        if (loopSize > faceListSize - at)
            return false;
        if (count > 0)
            ++topology.faceCount;
        else if (topology.faceCount == 0)
            return false;
        for (uint32_t i = 0; i < loopSize; ++i) {
            const int32_t index = faceList[at + i];
            if (index < 0 || static_cast<uint32_t>(index) >= vertexCount)
                return false;
        }
        topology.edgeCount += loopSize;
        at += loopSize;
    }
    return true;
}
