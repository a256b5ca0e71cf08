/*
 * One process-wide flag, written by every viewport draw of a pipe, so it reflects whichever
 * viewport drew last.
 */
#include "display/plan_view.h"

namespace {
bool g_planView = false;
}

bool planViewFlag() { return g_planView; }
void setPlanViewFlag(bool plan) { g_planView = plan; }
