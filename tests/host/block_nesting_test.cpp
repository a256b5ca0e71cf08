/*
 * Checks that the drawing refuses any block reference that would make a block, model space
 * included, contain itself. Both ways of making such a reference are tried: appending a new
 * reference, and pointing an existing one at another block. The fixture names blocks by single
 * letters and builds each case's nesting with insert before trying the case's own reference. Each
 * case runs on a fresh drawing because the loops call SetUp again. A refusal must leave the
 * owner's entity count, or the reference's old target, as it was.
 */
#include <map>
#include <vector>

#include "host/db/block_nesting.h"
#include "host/db/block_reference.h"
#include "host_fixture.h"

namespace {
class BlockNestingTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // SetUp replaces the drawing, so ids kept from the previous one would be stale; clearing
        // makes block() create every letter anew in the new drawing.
        m_blocks.clear();
    }
    // Blocks by letter: M is model space, any other letter a block made on first use.
    AcDbObjectId block(char letter)
    {
        if (letter == 'M')
            return db->modelSpaceId();
        // A reference into the map, so the id filled in by table->add is the one returned for the
        // next call with the same letter.
        AcDbObjectId& id = m_blocks[letter];
        if (id.isNull()) {
            ScopedOpen<AcDbBlockTable> table(db->blockTableId(), AcDb::kForWrite);
            auto* record = new AcDbBlockTableRecord;
            record->setName(std::wstring(1, static_cast<wchar_t>(letter)).c_str());
            EXPECT_EQ(table->add(id, record), Acad::eOk);
            record->close();
        }
        return id;
    }
    size_t entityCount(char letter)
    {
        ScopedOpen<AcDbBlockTableRecord> record(block(letter), AcDb::kForRead);
        return record->entityIds().size();
    }
    // Appends a reference to `referenced` into `owner`; the reference is deleted when refused.
    Acad::ErrorStatus insert(char owner, char referenced, AcDbObjectId* id = nullptr)
    {
        // The referenced block is looked up, and made if new, before the owner's record is opened
        // for write.
        auto* reference = new AcDbBlockReference(AcGePoint3d(1, 2, 0), block(referenced));
        AcDbObjectId added;
        ScopedOpen<AcDbBlockTableRecord> record(block(owner), AcDb::kForWrite);
        Acad::ErrorStatus es = record ? record->appendAcDbEntity(added, reference) : record.status();
        if (es == Acad::eOk) {
            reference->close();
        } else {
            // When the append fails the drawing has not taken the reference, so the test deletes
            // it here.
            EXPECT_EQ(reference->database(), nullptr) << "a refused reference stays outside the drawing";
            delete reference;
        }
        if (id)
            *id = added;
        return es;
    }

private:
    std::map<char, AcDbObjectId> m_blocks;
};

// Nesting already in place ("AB": A holds a reference to B), then a reference to `referenced`
// placed in `owner`.
struct NestingCase {
    const char* what;
    std::vector<const char*> nesting;
    char owner;
    char referenced;
    Acad::ErrorStatus expected;
};
// Each nesting string is owner then referenced. In "a cycle three deep" A holds B and B holds C,
// so putting A into C closes the loop back to A. The eOk cases only share a block or reach it by
// two paths, and no path leads back to the owner.
const NestingCase kCases[] = {
    {"model space in itself", {}, 'M', 'M', Acad::eSelfReference},
    {"a block in itself", {}, 'A', 'A', Acad::eSelfReference},
    {"a nested cycle", {"AB"}, 'B', 'A', Acad::eSelfReference},
    {"a cycle three deep", {"AB", "BC"}, 'C', 'A', Acad::eSelfReference},
    {"model space in a block it shows", {"MA", "AB"}, 'B', 'M', Acad::eSelfReference},
    {"a block in model space", {}, 'M', 'A', Acad::eOk},
    {"a block shared by two", {"AC", "BC"}, 'A', 'B', Acad::eOk},
    {"a block its own nested block shows", {"AB", "AC"}, 'C', 'B', Acad::eOk},
};
}  // namespace

TEST_F(BlockNestingTest, AppendingAReferenceThatWouldNestABlockInItselfIsRefused)
{
    for (const NestingCase& c : kCases) {
        // A fresh drawing and block map for each case.
        SetUp();
        for (const char* pair : c.nesting)
            ASSERT_EQ(insert(pair[0], pair[1]), Acad::eOk) << c.what;
        size_t before = entityCount(c.owner);
        EXPECT_EQ(insert(c.owner, c.referenced), c.expected) << c.what;
        // The bool adds one only when the append was expected to succeed.
        EXPECT_EQ(entityCount(c.owner), before + (c.expected == Acad::eOk)) << c.what;
        // Whether refused or not, the attempt must leave no block containing itself.
        EXPECT_TRUE(cadhostSelfContainingBlocks(db.get()).empty()) << c.what;
    }
}

TEST_F(BlockNestingTest, PointingAReferenceAtABlockThatWouldNestItsOwnerInItselfIsRefused)
{
    for (const NestingCase& c : kCases) {
        SetUp();
        for (const char* pair : c.nesting)
            ASSERT_EQ(insert(pair[0], pair[1]), Acad::eOk) << c.what;
        AcDbObjectId reference;
        // The reference first points at Z, an empty block that no case nests, so this append
        // cannot form a loop; only the retarget below is under test.
        ASSERT_EQ(insert(c.owner, 'Z', &reference), Acad::eOk) << c.what;
        ScopedOpen<AcDbBlockReference> open(reference, AcDb::kForWrite);
        EXPECT_EQ(open->setBlockTableRecord(block(c.referenced)), c.expected) << c.what;
        // A refused retarget must keep the reference on Z.
        EXPECT_EQ(open->blockTableRecord(), block(c.expected == Acad::eOk ? c.referenced : 'Z')) << c.what;
    }
}
