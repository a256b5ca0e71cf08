/*
 * Declares the abstract interfaces a drawable is handed while it draws: a context that leads to
 * the database, and a common draw that gives traits, primitives, an abort check and the kind of
 * regeneration under way.
 */
#pragma once
#include "host/gi/geometry.h"
#include "host/gi/sub_entity_traits.h"

class AcDbDatabase;

// What a draw knows of its surroundings.
class AcGiContext {
public:
    virtual ~AcGiContext() = default;
    virtual AcDbDatabase* database() const = 0;
};

enum AcGiRegenType { kAcGiStandardDisplay = 2, kAcGiHideOrShadeCommand = 3, kAcGiSaveWorldDrawForProxy = 5 };

// What world and viewport draws share.
class AcGiCommonDraw {
public:
    virtual ~AcGiCommonDraw() = default;
    virtual bool regenAbort() const = 0;
    virtual AcGiSubEntityTraits& subEntityTraits() const = 0;
    virtual AcGiGeometry* rawGeometry() const = 0;
    virtual AcGiContext* context() = 0;
    // Defaults that an implementation need not override: standard display, and not dragging.
    virtual AcGiRegenType regenType() const { return kAcGiStandardDisplay; }
    virtual bool isDragging() const { return false; }
};
