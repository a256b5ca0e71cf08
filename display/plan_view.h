#pragma once

// True when the viewport that drew a pipe last looked straight down the world Z axis. Every
// viewport draw of a pipe sets it; the grips of a vertical riser depend on it.
bool planViewFlag();
void setPlanViewFlag(bool plan);
