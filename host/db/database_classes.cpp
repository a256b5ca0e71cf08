#include "host/db/block_reference.h"
#include "host/db/block_table.h"
#include "host/db/curve.h"
#include "host/db/dictionary.h"
#include "host/db/layer_table.h"
#include "host/db/line.h"
#include "host/db/linetype_table.h"
#include "host/db/object_reactor.h"
#include "host/db/text_style_table.h"
#include "host/filer/dwg_filer.h"
#include "host/filer/dxf_filer.h"

CADHOST_RX_DEFINE(AcDbObjectReactor, AcRxObject, nullptr, nullptr)
CADHOST_RX_DEFINE(AcDbCurve, AcDbEntity, nullptr, nullptr)

// Every database class is in the class dictionary from the start, so a module can name any of
// them as its parent.
void cadhostRegisterDatabaseClasses()
{
    AcDbObject::desc();
    AcDbEntity::desc();
    AcDbCurve::desc();
    AcDbLine::desc();
    AcDbBlockReference::desc();
    AcDbDictionary::desc();
    AcDbSymbolTable::desc();
    AcDbSymbolTableRecord::desc();
    AcDbBlockTable::desc();
    AcDbBlockTableRecord::desc();
    AcDbLayerTable::desc();
    AcDbLayerTableRecord::desc();
    AcDbLinetypeTable::desc();
    AcDbLinetypeTableRecord::desc();
    AcDbTextStyleTable::desc();
    AcDbTextStyleTableRecord::desc();
    AcDbObjectReactor::desc();
    AcDbDwgFiler::desc();
    AcDbDxfFiler::desc();
}
