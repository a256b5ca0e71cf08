// The pipe layer "ZUZAREVOVA", made on first use, and each pipe's default colour by its kind.
#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/open_object.h"
#include "host/ut/strings.h"
#include "layers/layer_color.h"
#include "pipe/pipe.h"
#include "settings/pipe_display_settings.h"

namespace {
constexpr const wchar_t* kPipeLayer = L"ZUZAREVOVA";
constexpr const wchar_t* kMainsReferenceLayer = L"SPRKDAT1";
constexpr const wchar_t* kLinesReferenceLayer = L"SPRKDAT2";

// The colour a new pipe layer takes from the kind of the pipe that makes it.
uint16_t pipeLayerColor(int32_t lineKind)
{
    switch (lineKind) {
    case 2: return 2;
    case 3: return 5;
    case 5:
    case 6: return 3;
    default: return 7;
    }
}
}  // namespace

Acad::ErrorStatus ziruzUvod::makeAndSetLayer(AcDbObjectId& layerId)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db)
        return Acad::eNoDatabase;
    AcDbLayerTable* table = nullptr;
    Acad::ErrorStatus es = db->getLayerTable(table, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    if (table->getAt(kPipeLayer, layerId) == Acad::eOk) {
        table->close();
        return Acad::eOk;
    }
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(kPipeLayer);
    layer->setColor(AcCmColor::fromIndex(pipeLayerColor(m.Line_Main)));
    layer->setIsPlottable(false);
    es = table->upgradeOpen();
    if (es != Acad::eOk) {
        delete layer;
        table->close();
        return es;
    }
    es = table->add(layerId, layer);
    if (es == Acad::eOk)
        closeObjectFully(layer);
    else
        delete layer;  // never reached the database: ours to free
    table->close();
    return es;
}

void ziruzUvod::setDefaultColor()
{
    assertWriteEnabled();
    if (m.IsRN != 0)
        return;  // riser nipples keep whatever colour they have
    uint16_t color;
    switch (m.Line_Main) {
    case 2: color = getLayerColorIndex(kLinesReferenceLayer); break;
    case 3: color = 5; break;
    case 5: color = 3; break;
    case 6: color = 1; break;
    default: color = getLayerColorIndex(kMainsReferenceLayer); break;  // kind 1 and every other
    }
    setColorIndex(color, true);
}

bool ziruzUvod::notPerm()
{
    wchar_t* value = retrieveItemFromXtraPropStringByName(L"Permanent");
    bool notPermanent = !value || value[0] == 0 || value[0] == L'0';
    acutDelBuffer(value);
    return notPermanent;
}
