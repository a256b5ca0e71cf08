/*
 * Reads the drawing's settings entry. It finds the entry in the named-object dictionary, opens it
 * for read as a FullyClosedObject, and walks its extended-data chain alongside kChainPositions,
 * assigning each string element to the switch or record field at its position.
 */
#include "settings/drawing_settings_entry.h"

#include <memory>

#include "host/db/open_object.h"
#include "settings/close_object_fully.h"

namespace {

using S = PipeDisplaySettings;
using M = PipeModeSwitches;

// Positions 2 to 18 of the chain, in order.
constexpr SettingTarget kChainPositions[] = {
    &M::Display3dPipes, &M::DisplayRealPipeDia, &S::DisplayRealRiserDia, &S::GlobalLines,
    &S::GlobalMains,    &S::GlobalRnLines,      &S::GlobalRnMains,       &S::DiaVisible,
    &S::DiaPrefix,      &S::DiaSuffix,          &S::LenHide,             &S::LenDimType,
    &S::LenPrefix,      &S::LenSuffix,          &S::showInfoMode,        &S::showTwinMatch,
    &S::rounding,
};

constexpr short kXdataString = 1000;

struct ReleaseChain {
  void operator()(resbuf* chain) const { acutRelRb(chain); }
};

}  // namespace

bool readDrawingSettingsEntry(const AcDbDictionary& namedObjects, PipeDisplaySettings& record,
                              PipeModeSwitches& switches) {
  AcDbObjectId entryId;
  if (namedObjects.getAt(kDrawingSettingsEntry, entryId) != Acad::eOk) return false;
  AcDbDictionary* opened = nullptr;
  if (acdbOpenObject(opened, entryId, AcDb::kForRead) != Acad::eOk) return false;
  const FullyClosedObject<AcDbDictionary> entry(opened);
  // entry is declared before chain, so the chain is released before the dictionary is closed.
  const std::unique_ptr<resbuf, ReleaseChain> chain(entry->xData(nullptr));

  const resbuf* element = chain ? chain->rbnext : nullptr;  // the application name is not read
  for (const SettingTarget& target : kChainPositions) {
    if (element == nullptr) break;
    // A non-string element is skipped but still moves the position forward. If the element at
    // position 3 is not a string, DisplayRealPipeDia keeps its value, and the next element still
    // goes to DisplayRealRiserDia.
    if (element->restype == kXdataString && element->resval.rstring != nullptr)
      target.in(record, switches) = element->resval.rstring;
    element = element->rbnext;
  }
  return true;
}
