#pragma once

class AcDbDatabase;

// The building plan the sample layout is drawn over, as real layouts are drawn over the
// architect's plan: walls, a door, a column grid with its bubbles and room names, each on its
// own layer and in its own colour. Grid lines are host lines; the rest are standard entities the
// host keeps as their DXF groups, as it keeps them from another program's drawing. Answers how
// many entities it drew.
int buildDemoBackground(AcDbDatabase* db);
