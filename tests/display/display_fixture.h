/*
 * DisplayTest adds drawing helpers to PipeTest for the display tests. draw regenerates the
 * fixture's database through the given viewports into a RecordingSink and returns the calls in
 * order. saveAs records the save-as graphics of one entity. ofKind filters recorded calls by kind.
 * addLayer and change set up or modify database records between draws.
 */
#pragma once
#include "display/plan_view.h"
#include "host/db/layer_table.h"
#include "host/gi/recorder.h"
#include "host/gi/regen.h"
#include "pipe_fixture.h"

// Draws the drawing's pipes into a recorder through the host's regeneration.
class DisplayTest : public PipeTest {
protected:
    // Defaults to one isometric viewport. Passing plan() or front() decides whether riser symbols
    // or tubes are drawn.
    std::vector<RecordedCall> draw(const ViewSpec& view = ViewSpec::isometric())
    {
        RecordingSink sink;
        // EXPECT rather than ASSERT, so a failed regeneration still returns whatever was recorded,
        // and the test's own checks report what is missing.
        EXPECT_EQ(cadhostRegen(db.get(), {view}, sink), Acad::eOk);
        return sink.calls();
    }
    std::vector<RecordedCall> saveAs(AcDbObjectId id)
    {
        RecordingSink sink;
        // The entity stays open for read only for this call, which the entity-count checks of
        // other tests depend on.
        ScopedOpen<AcDbEntity> entity(id, AcDb::kForRead);
        EXPECT_EQ(cadhostSaveAsGraphics(entity.get(), sink), Acad::eOk);
        return sink.calls();
    }
    // Keeps the calls in their original order, so tests can index the n-th polyline, shell or
    // text.
    static std::vector<RecordedCall> ofKind(const std::vector<RecordedCall>& calls, RecordedCall::Kind kind)
    {
        std::vector<RecordedCall> out;
        for (const RecordedCall& c : calls)
            if (c.kind == kind)
                out.push_back(c);
        return out;
    }
    AcDbObjectId addLayer(const wchar_t* name, uint16_t color = 7, bool off = false)
    {
        ScopedOpen<AcDbLayerTable> table(db->layerTableId(), AcDb::kForWrite);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(name);
        layer->setColor(AcCmColor::fromIndex(color));
        layer->setIsOff(off);
        AcDbObjectId id;
        // Once added, the record is closed, as host database records are, rather than deleted.
        table->add(id, layer);
        layer->close();
        return id;
    }
    template <class Change>
    void change(AcDbObjectId id, Change apply)
    {
        // The pipe is closed when this scope ends, so the change is written before the next draw
        // reads it.
        ScopedOpen<ziruzUvod> pipe(id, AcDb::kForWrite);
        apply(*pipe.get());
    }
};
