#pragma once

// Lists the registered runtime classes with parent, DXF name, proxy flags and application name.
int runClassesCommand();
