#pragma once
// The size table text: every nominal size the system knows, one row per line, fields separated
// by commas. Loaded once per module load, from Acsizefl.txt or the built-in rows; every row and
// field lookup of the diameter texts reads it.

#include <string>

// Loads the text on its first call only, whatever the outcome; later calls change nothing.
// From a file, comment lines (first character "/") are left out, a leading " %" is removed,
// and every kept line ends with a line feed.
void loadAcSizeFl();

// Empty until loaded.
const std::wstring& sizeTableText();

// Forgets the text, the load attempt and the size columns, as a fresh module load would.
void resetSizeTableForTests();
