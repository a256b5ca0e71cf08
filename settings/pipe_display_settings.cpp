#include "settings/pipe_display_settings.h"

#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/host_services.h"
#include "settings/drawing_settings_entry.h"
#include "settings/environment_file.h"
#include "settings/settings_load.h"
#include "settings/user_registry.h"

namespace {

// Reads the drawing's entry, or the user registry when the drawing has none, into the record.
// False when the named-object dictionary does not open: the record then keeps its contents.
bool loadFromDrawingOrRegistry(PipeDisplaySettings& record) {
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  if (database == nullptr) return false;
  AcDbDictionary* opened = nullptr;
  if (database->getNamedObjectsDictionary(opened, AcDb::kForWrite) != Acad::eOk) return false;
  const FullyClosedObject<AcDbDictionary> namedObjects(opened);

  PipeModeSwitches switches;
  if (!readDrawingSettingsEntry(*namedObjects, record, switches)) readUserRegistrySettings(record, switches);
  record.pipeMode = switches.pipeMode();
  return true;
}

}  // namespace

PipeDisplaySettings& pipeDisplaySettings() {
  static PipeDisplaySettings settings;
  return settings;
}

void loadPipeSettings(bool force) {
  PipeDisplaySettings& record = pipeDisplaySettings();
  if (!force && !record.reloadPending) return;
  record.reloadPending = false;
  loadFromDrawingOrRegistry(record);
  readEnvironmentFile(record);
}

void resetPipeDisplaySettingsForTests() { pipeDisplaySettings() = PipeDisplaySettings(); }

void resetWpipesDictionaryMemory() {
  loadPipeSettings(true);
  pipeDisplaySettings().reloadPending = true;
}
