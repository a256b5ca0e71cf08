/*
 * Checks closeObjectFully: it closes an object as many times as it is open in read, write or
 * notify mode, and no more. A null pointer returns eOk; when a close fails, it stops at once and
 * returns that error. FullyClosedObject does the same when its scope ends, shown by the reader
 * count dropping to zero.
 */
#include "settings/close_object_fully.h"

#include <gtest/gtest.h>

#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/open_object.h"

namespace {

TEST(CloseObjectFully, ClosesEveryOpenAndNoMore) {
  AcDbDatabase db;
  const struct {
    const char* name;
    AcDb::OpenMode mode;
    int opens;
  } cases[] = {{"three reads", AcDb::kForRead, 3}, {"one write", AcDb::kForWrite, 1}, {"two notifies", AcDb::kForNotify, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbObject* object = nullptr;
    // Each open returns the same dictionary pointer and adds to its open count.
    for (int i = 0; i < c.opens; ++i) ASSERT_EQ(acdbOpenObject(object, db.namedObjectsDictionaryId(), c.mode), Acad::eOk);
    // eOk proves no close beyond the last open: one more would answer eNotOpen.
    EXPECT_EQ(closeObjectFully(object), Acad::eOk);
    EXPECT_FALSE(object->isReadEnabled() || object->isWriteEnabled() || object->isNotifyEnabled());
    EXPECT_EQ(object->close(), Acad::eNotOpen);
  }
}

TEST(CloseObjectFully, NullIsOkAndAFailingCloseStopsAtOnce) {
  EXPECT_EQ(closeObjectFully(nullptr), Acad::eOk);
  AcDbDictionary notInDatabase;  // counts as open, but close fails
  EXPECT_EQ(closeObjectFully(&notInDatabase), Acad::eNotInDatabase);
}

TEST(CloseObjectFully, ScopedOwnerClosesOnLeavingTheScope) {
  AcDbDatabase db;
  AcDbDictionary* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, db.namedObjectsDictionaryId(), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(opened, db.namedObjectsDictionaryId(), AcDb::kForRead), Acad::eOk);
  { FullyClosedObject<AcDbDictionary> owner(opened); }
  EXPECT_EQ(opened->openReaders(), 0);
}

}  // namespace
