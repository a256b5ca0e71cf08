/*
 * Walks model space and makes one schedule row for each pipe it can open. It adds the row into the
 * total for its kind and exact diameter. The length texts come from a scratch pipe whose length is
 * set by hand, so they read like the drawing's labels. After the walk it formats the totals and
 * sorts them by kind, in order of first appearance, and then by larger diameter first.
 */
#include "app/pipe_schedule.h"

#include <algorithm>
#include <memory>

#include "app/entity_words.h"
#include "app/pipe_kind.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/open_object.h"
#include "host/ut/wide_format.h"
#include "pipe/pipe.h"
#include "sizes/diameter_texts.h"

namespace {
// Size-table fields of the size text: the imperial one, and the metric one.
constexpr int kImperialSizeField = 13;
constexpr int kMetricSizeField = 7;

// Blanks and tabs are cut from both ends, so " 2 1/2 " gives "2 1/2"; a null or all-blank text
// gives an empty string.
std::string trimmed(const wchar_t* text)
{
    std::wstring t = text ? text : L"";
    size_t first = t.find_first_not_of(L" \t");
    size_t last = t.find_last_not_of(L" \t");
    return first == std::wstring::npos ? std::string() : cadhostToUtf8(t.substr(first, last - first + 1));
}

// Length texts as a label shows them, made by a pipe of our own: with Override set, its length
// is the number given and its length text follows the drawing's units and rounding.
class LengthTexts {
public:
    // With Override set, setLength keeps the number it is given instead of following the end
    // points, so getStrLength formats exactly that number.
    LengthTexts() { m_pipe->setOverride(kLengthByUser); }
    std::string operator()(double length)
    {
        m_pipe->setLength(length);
        return trimmed(m_pipe->getStrLength());
    }

private:
    // Owned here and never added to a database.
    std::unique_ptr<ziruzUvod> m_pipe = std::make_unique<ziruzUvod>();
};

}  // namespace

Schedule makeSchedule(AcDbDatabase* db)
{
    Schedule schedule;
    // USERR1 at most 1 makes the max exactly 1.0, so 0 and 1 give inches and 2 gives millimetres.
    bool imperial = std::max(1.0, db->userr1()) == 1.0;
    schedule.units = imperial ? "in" : "mm";
    int sizeField = imperial ? kImperialSizeField : kMetricSizeField;
    LengthTexts lengthText;
    std::vector<std::string> kinds;  // in order of first appearance

    ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForRead);
    if (!space)
        return schedule;
    for (const AcDbObjectId& id : space->entityIds()) {
        if (id.isErased())
            continue;
        ScopedOpen<ziruzUvod> pipe(id, AcDb::kForRead);
        if (!pipe)
            continue;
        ScheduleRow row;
        row.handle = handleWord(id);
        row.kind = pipeKindName(*pipe.get());
        row.diameter = pipe->getDiameter();
        row.size = trimmed(getAcSizeFlDiaString(sizeField, row.diameter));
        row.length = pipe->getLength();
        row.cutLength = pipe->getCutLength();
        row.startPrep = cadhostToUtf8(pipe->getSpEndPrep());
        row.endPrep = cadhostToUtf8(pipe->getEpEndPrep());
        row.pipeType = cadhostToUtf8(pipe->getPipeType());
        row.section = cadhostToUtf8(pipe->getSectionId());
        row.layer = layerNameOf(*pipe.get());
        row.hydraulicError = pipe->hasAnError() != 0;
        // The drawing's pipe is closed once its fields are copied into the row; the two texts
        // below come only from the scratch pipe.
        pipe.close();
        row.lengthText = lengthText(row.length);
        row.cutLengthText = lengthText(row.cutLength);
        if (std::find(kinds.begin(), kinds.end(), row.kind) == kinds.end())
            kinds.push_back(row.kind);

        // A linear search with exact equality on both the kind and the diameter, so two diameters
        // that differ only slightly make two totals.
        auto total = std::find_if(schedule.totals.begin(), schedule.totals.end(), [&](const ScheduleTotal& t) {
            return t.kind == row.kind && t.diameter == row.diameter;
        });
        if (total == schedule.totals.end()) {
            total = schedule.totals.emplace(schedule.totals.end());
            total->kind = row.kind;
            total->size = row.size;
            total->diameter = row.diameter;
        }
        ++total->pieces;
        // Only pieces with a cut length above 0 count as cuts; every piece counts in pieces.
        total->cuts += row.cutLength > 0 ? 1 : 0;
        total->length += row.length;
        total->orderLength += row.cutLength;
        schedule.rows.push_back(std::move(row));
    }
    // Texts are made only after the sums are complete.
    for (ScheduleTotal& t : schedule.totals) {
        t.lengthText = lengthText(t.length);
        t.orderLengthText = lengthText(t.orderLength);
    }
    auto rank = [&](const ScheduleTotal& t) { return std::find(kinds.begin(), kinds.end(), t.kind) - kinds.begin(); };
    // Kinds sort by the position they first appeared in, and sizes within a kind go from large to
    // small: with kinds [main, RN], main 4 comes before main 2, which comes before RN.
    std::stable_sort(schedule.totals.begin(), schedule.totals.end(), [&](const ScheduleTotal& a, const ScheduleTotal& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.diameter > b.diameter;
    });
    return schedule;
}
