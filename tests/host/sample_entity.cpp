/*
 * Registers SampleEntity as a runtime class under AcDbEntity, with DXF name SAMPLE and a factory.
 */
#include "sample_entity.h"

CADHOST_RX_DEFINE(SampleEntity, AcDbEntity, L"SAMPLE", []() -> AcRxObject* { return new SampleEntity; })
