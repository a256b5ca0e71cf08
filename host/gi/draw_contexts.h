/*
 * Concrete world and viewport draw contexts that send primitives to a Sink. Each owns its traits,
 * a SinkGeometry built over the sink and those traits, and a context holding the database pointer.
 * The geometry keeps a reference to the traits member, so trait changes a drawable makes apply to
 * the primitives it emits afterwards. regenAbort reads the sink's abort state on every call.
 */
#pragma once
#include "host/gi/entity_traits.h"
#include "host/gi/sink_geometry.h"
#include "host/gi/view.h"
#include "host/gi/world_draw.h"

// The drawing a draw belongs to.
class CadhostGiContext : public AcGiContext {
public:
    // The database is not owned: nothing here deletes it.
    explicit CadhostGiContext(AcDbDatabase* db) : m_db(db) {}
    AcDbDatabase* database() const override { return m_db; }

private:
    AcDbDatabase* m_db;
};

// A world draw over a sink. Drawables change its traits; resetFrom starts them afresh.
class CadhostWorldDraw : public AcGiWorldDraw {
public:
    // Members initialize in declaration order, so m_traits exists before m_geometry is handed a
    // reference to it; moving m_geometry above m_traits would break that.
    CadhostWorldDraw(Sink& sink, AcDbDatabase* db, AcGiRegenType regenType = kAcGiStandardDisplay)
        : m_sink(sink), m_context(db), m_geometry(sink, m_traits), m_regenType(regenType)
    {
    }
    // The geometry refers to the traits of this very object.
    CadhostWorldDraw(const CadhostWorldDraw&) = delete;
    CadhostWorldDraw& operator=(const CadhostWorldDraw&) = delete;

    // Forwards to the sink, so a stop requested there is seen by any drawable that checks.
    bool regenAbort() const override { return m_sink.aborted(); }
    AcGiSubEntityTraits& subEntityTraits() const override { return m_traits; }
    AcGiContext* context() override { return &m_context; }
    AcGiRegenType regenType() const override { return m_regenType; }
    AcGiWorldGeometry& geometry() const override { return m_geometry; }
    CadhostSubEntityTraits& traits() { return m_traits; }

private:
    Sink& m_sink;
    CadhostGiContext m_context;
    // mutable because the const subEntityTraits() and geometry() hand out non-const references.
    mutable CadhostSubEntityTraits m_traits;
    mutable SinkGeometry<AcGiWorldGeometry> m_geometry;
    AcGiRegenType m_regenType;
};

// A viewport draw over a sink for one view.
class CadhostViewportDraw : public AcGiViewportDraw {
public:
    // Same member order as the world draw, traits before geometry; the view spec initializes the
    // viewport member.
    CadhostViewportDraw(Sink& sink, AcDbDatabase* db, const ViewSpec& view)
        : m_sink(sink), m_context(db), m_geometry(sink, m_traits), m_viewport(view)
    {
    }
    CadhostViewportDraw(const CadhostViewportDraw&) = delete;
    CadhostViewportDraw& operator=(const CadhostViewportDraw&) = delete;

    bool regenAbort() const override { return m_sink.aborted(); }
    AcGiSubEntityTraits& subEntityTraits() const override { return m_traits; }
    AcGiContext* context() override { return &m_context; }
    AcGiViewportGeometry& geometry() const override { return m_geometry; }
    AcGiViewport& viewport() const override { return m_viewport; }
    CadhostSubEntityTraits& traits() { return m_traits; }

private:
    Sink& m_sink;
    CadhostGiContext m_context;
    mutable CadhostSubEntityTraits m_traits;
    mutable SinkGeometry<AcGiViewportGeometry> m_geometry;
    // mutable so the const viewport() can return a non-const reference.
    mutable CadhostViewport m_viewport;
};
