#pragma once
#include <cstdint>
#include <vector>

class AcDbEntity;
class AcDbObject;
class AcRxClass;
class ProxyGraphicsTables;

// True for an entity of a custom class: loaded (not a proxy) and of a DXF type other readers do
// not know. Files store such an entity's save-as graphics with it, so that readers without its
// class still draw it.
bool cadhostStoresSaveAsGraphics(const AcDbObject* object);
// The same for every object of a class: a writer of many objects asks once per class.
bool cadhostClassStoresSaveAsGraphics(const AcRxClass* cls);

// The save-as graphics of such an entity as a proxy-graphics stream; empty for other objects
// and for entities that draw nothing. The object is opened for read where it is not readable.
std::vector<uint8_t> cadhostSaveAsGraphicsStream(AcDbObject* object, const ProxyGraphicsTables& tables);
// The same for an entity whose class is known to store them (cadhostClassStoresSaveAsGraphics).
std::vector<uint8_t> cadhostDrawSaveAsGraphics(AcDbEntity* entity, const ProxyGraphicsTables& tables);
