#pragma once
// The module is built with hidden visibility: only what carries this mark is its interface.
#define ZIRUZ_EXPORT __attribute__((visibility("default")))
// A private member of an exported class that stays inside the module.
#define ZIRUZ_HIDDEN __attribute__((visibility("hidden")))
