#pragma once
#include <cstddef>

// The host heap: objects the host deletes are allocated here.
void* acHeapAlloc(void* heap, size_t size);
void acHeapFree(void* heap, void* p);
// Test hook: makes the next `count` allocations fail.
void cadhostFailNextHeapAllocations(int count);
