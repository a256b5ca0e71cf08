/*
 * Implements a DXF filer entirely over the public groups vector. Every write call appends one
 * RecordedGroup and reports success, and reading replays groups from the cursor next. A test can
 * therefore write an object and read it back from the same filer, or lay out groups by hand with
 * the static helpers. The read methods all work by moving or testing next, while writing never
 * moves it. The filer status is a plain field touched only by the status methods.
 */
#pragma once
// A DXF filer over a list of groups in memory: what is written can be read back, and a test can
// lay out any sequence of groups to read.
#include <string>
#include <vector>

#include "host/filer/dxf_filer.h"

// One group: a code plus a slot for each kind of value. Only the slot set by the helper or write
// call is filled; the others keep their zero defaults.
struct RecordedGroup {
    int code = 0;
    std::wstring text;
    double real = 0;
    double point[3] = {0, 0, 0};
    int64_t integer = 0;
};

class RecordingDxfFiler : public AcDbDxfFiler {
public:
    std::vector<RecordedGroup> groups;
    // Read cursor into groups; it starts at 0, so groups written earlier are read from the first
    // one.
    size_t next = 0;

    static RecordedGroup textGroup(int code, const std::wstring& text)
    {
        RecordedGroup g;
        g.code = code;
        g.text = text;
        return g;
    }
    static RecordedGroup realGroup(int code, double v)
    {
        RecordedGroup g;
        g.code = code;
        g.real = v;
        return g;
    }
    static RecordedGroup intGroup(int code, int64_t v)
    {
        RecordedGroup g;
        g.code = code;
        g.integer = v;
        return g;
    }
    static RecordedGroup pointGroup(int code, double x, double y, double z)
    {
        RecordedGroup g;
        g.code = code;
        g.point[0] = x;
        g.point[1] = y;
        g.point[2] = z;
        return g;
    }

    Acad::ErrorStatus filerStatus() const override { return m_status; }
    AcDb::FilerType filerType() const override { return AcDb::kFileFiler; }
    void setFilerStatus(Acad::ErrorStatus s) override { m_status = s; }
    void resetFilerStatus() override { m_status = Acad::eOk; }
    AcDbDatabase* database() const override { return nullptr; }

    // Reads the group at the cursor into rb and advances. The resval member that gets set follows
    // groupValueKind of the code, so a hand-built group must use the matching helper: a Real code
    // built with intGroup reads back as 0.
    Acad::ErrorStatus readResBuf(resbuf* rb) override
    {
        if (next >= groups.size())
            return Acad::eEndOfFile;
        const RecordedGroup& g = groups[next++];
        rb->restype = static_cast<short>(g.code);
        rb->rbnext = nullptr;
        switch (groupValueKind(g.code)) {
        case GroupValueKind::String:
        case GroupValueKind::Handle:
            // The string is copied into m_text so that rstring stays valid after the call, but
            // only until the next string or handle group is read.
            m_text = g.text;
            rb->resval.rstring = m_text.data();
            break;
        case GroupValueKind::Point:
            for (int i = 0; i < 3; ++i)
                rb->resval.rpoint[i] = g.point[i];
            break;
        case GroupValueKind::Real:
            rb->resval.rreal = g.real;
            break;
        case GroupValueKind::Int16:
        case GroupValueKind::Bool:
            // Int16 and Bool groups have their stored integer cast to short; any kind not listed
            // goes to rlong64 unchanged.
            rb->resval.rint = static_cast<short>(g.integer);
            break;
        default:
            rb->resval.rlong64 = g.integer;
            break;
        }
        return Acad::eOk;
    }
    void pushBackItem() override
    {
        // Stepping back at 0 does nothing, so a push-back before any read leaves the cursor at the
        // first group.
        if (next > 0)
            --next;
    }
    bool atSubclassData(const wchar_t* name) override
    {
        // Consumes the marker only when the very next group is code 100 with exactly this text;
        // otherwise the cursor stays. For groups 100 "AcDbEntity" then 10, a first call with that
        // name moves next to 1 and a second call returns false.
        if (next < groups.size() && groups[next].code == 100 && groups[next].text == name) {
            ++next;
            return true;
        }
        return false;
    }
    bool atEndOfObject() override { return next >= groups.size(); }

    // A null string is recorded as empty text, and a bool as 1 or 0.
    Acad::ErrorStatus writeString(int code, const wchar_t* v) override { return add(textGroup(code, v ? v : L"")); }
    Acad::ErrorStatus writeBool(int code, bool v) override { return add(intGroup(code, v)); }
    Acad::ErrorStatus writeInt8(int code, int8_t v) override { return add(intGroup(code, v)); }
    Acad::ErrorStatus writeInt16(int code, int16_t v) override { return add(intGroup(code, v)); }
    Acad::ErrorStatus writeInt32(int code, int32_t v) override { return add(intGroup(code, v)); }
    Acad::ErrorStatus writeInt64(int code, int64_t v) override { return add(intGroup(code, v)); }
    Acad::ErrorStatus writeUInt16(int code, uint16_t v) override { return add(intGroup(code, v)); }
    Acad::ErrorStatus writeUInt32(int code, uint32_t v) override { return add(intGroup(code, v)); }
    Acad::ErrorStatus writeDouble(int code, double v, int) override { return add(realGroup(code, v)); }
    Acad::ErrorStatus writePoint3d(int code, const AcGePoint3d& p, int) override
    {
        return add(pointGroup(code, p.x, p.y, p.z));
    }
    Acad::ErrorStatus writeVector3d(int code, const AcGeVector3d& v, int) override
    {
        return add(pointGroup(code, v.x, v.y, v.z));
    }
    // Object ids are recorded as their handle text, just as handles are, and vectors are recorded
    // as point groups.
    Acad::ErrorStatus writeObjectId(int code, const AcDbObjectId& id) override
    {
        return add(textGroup(code, id.handle().text()));
    }
    Acad::ErrorStatus writeAcDbHandle(int code, const AcDbHandle& h) override { return add(textGroup(code, h.text())); }
    // For binary chunks and result buffers only the code is recorded; the bytes and values are not
    // kept.
    Acad::ErrorStatus writeBinaryChunk(int code, const void*, size_t) override { return add(textGroup(code, L"")); }
    Acad::ErrorStatus writeResBuf(const resbuf& rb) override { return add(intGroup(rb.restype, 0)); }

    // The groups from the first subclass marker with this name on.
    std::vector<RecordedGroup> groupsAfter(const std::wstring& marker) const
    {
        // The result starts at the marker itself and is empty when no such marker was written.
        for (size_t i = 0; i < groups.size(); ++i)
            if (groups[i].code == 100 && groups[i].text == marker)
                return std::vector<RecordedGroup>(groups.begin() + static_cast<long>(i), groups.end());
        return {};
    }

private:
    Acad::ErrorStatus add(const RecordedGroup& g)
    {
        groups.push_back(g);
        return Acad::eOk;
    }
    Acad::ErrorStatus m_status = Acad::eOk;
    std::wstring m_text;
};
