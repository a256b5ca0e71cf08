#pragma once
// The module is built with hidden visibility: only what carries this mark is its interface.
#define ZIRUZ_EXPORT __attribute__((visibility("default")))
