/*
 * Host heap over malloc and free, with a test counter that makes the next allocations return null;
 * a zero-byte request gets one byte.
 */
#include "host/ut/heap.h"

#include <cstdlib>

namespace {
int g_failingAllocations = 0;
}

void* acHeapAlloc(void*, size_t size)
{
    if (g_failingAllocations > 0) {
        --g_failingAllocations;
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}

void acHeapFree(void*, void* p) { std::free(p); }

void cadhostFailNextHeapAllocations(int count) { g_failingAllocations = count; }
