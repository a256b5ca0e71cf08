#include "sizes/units_factor.h"

#include "host/db/database.h"
#include "host/db/host_services.h"

double getUnitsFactor() {
  const AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  if (database == nullptr) return 1.0;
  const double userr1 = database->userr1();
  return userr1 > 1.0 ? userr1 : 1.0;  // a NaN in the drawing counts as imperial
}
