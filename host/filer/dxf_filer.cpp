/*
 * Registers AcDbDxfFiler as a runtime class derived from AcRxObject.
 */
#include "host/filer/dxf_filer.h"

#include "host/rx/rx_class.h"

CADHOST_RX_DEFINE(AcDbDxfFiler, AcRxObject, nullptr, nullptr)
