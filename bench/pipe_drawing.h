#pragma once
#include <memory>

class AcDbDatabase;

// The sample installation (size table, settings, project variables), as users have one, unless
// the caller names another prefix: an empty folder measures a machine without the size table,
// where every outside-diameter query searches the disk again.
void useSampleInstallation();

// A grid of branch lines of real pipes with every tenth pipe a riser of one of the riser kinds;
// the module is initialised on first use and the drawing is the working database.
std::unique_ptr<AcDbDatabase> pipeDrawing(int count);
