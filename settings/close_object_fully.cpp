#include "settings/close_object_fully.h"

namespace {
constexpr int kMaxCloses = 256;  // the host's limit of readers at once
}

// Closes an object again and again until the host reports it open for neither read, write nor
// notify, a close fails, or kMaxCloses is reached.
Acad::ErrorStatus closeObjectFully(AcDbObject* object) {
  if (object == nullptr) return Acad::eOk;
  Acad::ErrorStatus status = Acad::eOk;
  for (int closes = 0; closes < kMaxCloses; ++closes) {
    status = object->close();
    if (status != Acad::eOk) break;
    if (!object->isReadEnabled() && !object->isWriteEnabled() && !object->isNotifyEnabled()) break;
  }
  return status;
}
