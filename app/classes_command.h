#pragma once

class Console;

// Lists the registered runtime classes with parent, DXF name, proxy flags and application name.
int runClassesCommand(Console& console);
