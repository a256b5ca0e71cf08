#pragma once
#include <string>

#include "host/db/object_id.h"

class AcDbEntity;

// How scripts and the program's answers write an object: "#2C" by its handle ("-" for none),
// and the name of an entity's layer.
std::string handleWord(const AcDbObjectId& id);
std::string layerNameOf(const AcDbEntity& entity);
