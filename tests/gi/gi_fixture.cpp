/*
 * Registers ScriptedEntity's runtime class as SCRIPTED, with its maker.
 */
#include "gi_fixture.h"

CADHOST_RX_DEFINE(ScriptedEntity, AcDbEntity, L"SCRIPTED", []() -> AcRxObject* { return new ScriptedEntity; })
