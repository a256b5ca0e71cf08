#include "host/db/block_nesting.h"

#include <unordered_set>

#include "host/db/block_reference.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/read_access.h"
#include "host/db/stub.h"

namespace {
// The object behind an id if it is of class T; objects are read in place, since the walk runs
// while the caller holds some of them open for write.
template <class T>
T* objectOf(const AcDbObjectId& id)
{
    return id.isNull() ? nullptr : T::cast(id.stub()->object);
}

// Whether `target` is referenced from `from` or from a block nested in it. Erased references
// count too: undo can bring them back.
bool reaches(AcDbObjectId from, AcDbObjectId target)
{
    std::unordered_set<AcDbObjectId> visited{from};
    std::vector<AcDbObjectId> pending{from};
    while (!pending.empty()) {
        AcDbBlockTableRecord* block = objectOf<AcDbBlockTableRecord>(pending.back());
        pending.pop_back();
        if (!block)
            continue;
        ReadAccess blockAccess(block);
        for (const AcDbObjectId& id : block->entityIds()) {
            AcDbBlockReference* reference = objectOf<AcDbBlockReference>(id);
            if (!reference)
                continue;
            AcDbObjectId nested;
            {
                ReadAccess referenceAccess(reference);
                nested = reference->blockTableRecord();
            }
            if (nested == target)
                return true;
            if (!nested.isNull() && visited.insert(nested).second)
                pending.push_back(nested);
        }
    }
    return false;
}
}  // namespace

bool cadhostWouldContainItself(AcDbObjectId owner, AcDbObjectId block)
{
    return !owner.isNull() && (block == owner || reaches(block, owner));
}

std::vector<AcDbObjectId> cadhostSelfContainingBlocks(AcDbDatabase* db)
{
    std::vector<AcDbObjectId> found;
    AcDbBlockTable* table = db ? objectOf<AcDbBlockTable>(db->blockTableId()) : nullptr;
    if (!table)
        return found;
    ReadAccess tableAccess(table);
    for (const AcDbObjectId& block : table->recordIds())
        if (!block.isErased() && reaches(block, block))
            found.push_back(block);
    return found;
}
