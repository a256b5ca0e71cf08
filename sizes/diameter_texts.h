#pragma once
// Nominal diameters and their texts, by way of the size table text. Field numbers are those of
// the size table (7 the metric size, 13 the compact inch text); rows are numbered from 1.
//
// Returned texts stay valid until the next call of the same function: each function keeps its
// result in a buffer of its own. Callers copy them at once. "?" and " ?" mean no such size.

#include "module/export.h"

// Decimal inches of the row whose compact inch text (field 13) or metric text (field 8) is
// exactly sizeText; 0.0 when none is.
ZIRUZ_EXPORT double convertStringDiameterToDouble(const wchar_t* sizeText);

// The field of the first row whose decimal inches (field 2), or whose field itself read as a
// number, equals diameter. "?" for 0.0 or a field outside 1 to 14, " ?" when no row matches.
// Loads the size table text when it is still empty.
ZIRUZ_EXPORT const wchar_t* getAcSizeFlDiaString(int field, double diameter);

// The field of the first row whose metric size (field 7) is metricSize; "?" when none is.
ZIRUZ_EXPORT const wchar_t* getAcSizeFlDiaStringFromCookie(int field, unsigned long metricSize);

// The field of the given row, with the row's metric size through metricSize. A row number
// outside the table gives "?" and metric size 0; a field outside 1 to 14 gives "?".
ZIRUZ_EXPORT const wchar_t* getAcSizeFlDiaStringList(unsigned long& metricSize, int row, int field);

// The inch text of a nominal diameter with the inch mark, for example 1.25 gives 1¼";
// "?" for a diameter that is no nominal size.
extern "C" ZIRUZ_EXPORT const wchar_t* convertDoubleDiameterToCString(double diameter);
