#pragma once
// Whether the working drawing is imperial or metric: exactly 1.0 means inches, feet-and-inches
// texts; any other factor means millimetres.

// The greater of 1.0 and the working drawing's USERR1; 1.0 without a working drawing.
double getUnitsFactor();
