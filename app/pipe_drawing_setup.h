#pragma once
#include "host/db/object_id.h"
#include "host/rx/error_status.h"

class AcDbDatabase;

// The layer of that name, made when missing (an existing one is left as it is).
Acad::ErrorStatus makeLayer(AcDbDatabase* db, const wchar_t* name, AcDbObjectId& id);

// What a drawing needs before pipes are drawn in it: the reference layers with their colours
// (SPRKDAT1 mains 5, SPRKDAT2 branch lines 3, SPRKDATA labels 7, SPRKDATB cut lengths 8, SPRNK2
// risers 4, WPIPESCGEN generated-component rings 6), the DASHED linetype of twin links and the
// WCAD text style. What the drawing has already stays as it is. The pipes' own layer ZUZAREVOVA
// is the module's to make.
Acad::ErrorStatus setUpDrawingForPipes(AcDbDatabase* db);
