#pragma once
#include "host/db/object_id.h"
#include "host/rx/error_status.h"

class AcDbDatabase;

// The block a pipe's companion reference shows by default: "COMPANION", a small cross at its
// origin, made once per drawing (one the drawing has already is used as it is).
Acad::ErrorStatus companionBlock(AcDbDatabase* db, AcDbObjectId& id);

inline constexpr const wchar_t* kCompanionBlockName = L"COMPANION";
