/*
 * Tests symbol tables and dictionaries in a new drawing: the standard records, adding layers under
 * write access with names that are unique regardless of case, finding erased records only on
 * request, and dictionary entries carrying xdata. Each test opens tables and records by id through
 * ScopedOpen and checks statuses, then reads back what it wrote.
 */
#include "host/db/dictionary.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/text_style_table.h"
#include "host_fixture.h"

using TablesTest = HostTest;

// The names are given in a case that differs from the standard records', so each look-up also
// exercises case-insensitive matching.
TEST_F(TablesTest, ANewDrawingHasTheStandardRecords)
{
    struct Case {
        AcDbObjectId table;
        const wchar_t* name;
    } cases[] = {
        {db->layerTableId(), L"0"},          {db->linetypeTableId(), L"ByBlock"},
        {db->linetypeTableId(), L"BYLAYER"}, {db->linetypeTableId(), L"continuous"},
        {db->textStyleTableId(), L"Standard"}, {db->blockTableId(), L"*MODEL_SPACE"},
    };
    for (const Case& c : cases) {
        ScopedOpen<AcDbSymbolTable> table(c.table, AcDb::kForRead);
        AcDbObjectId id;
        EXPECT_EQ(table->getAt(c.name, id), Acad::eOk) << "look-up is case-insensitive";
        EXPECT_FALSE(id.isNull());
    }
    EXPECT_FALSE(db->modelSpaceId().isNull());
    EXPECT_EQ(db->userr1(), 0.0);
}

TEST_F(TablesTest, AddingARecordNeedsWriteAccessAndAUniqueName)
{
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(L"PIPES");
    layer->setColor(AcCmColor::fromIndex(5));
    {
        ScopedOpen<AcDbLayerTable> table(db->layerTableId(), AcDb::kForRead);
        // A table open only for read refuses add; as the sole reader it can upgrade and then add.
        EXPECT_EQ(table->add(layer), Acad::eWasNotOpenForWrite);
        EXPECT_EQ(table->upgradeOpen(), Acad::eOk);
        AcDbObjectId id;
        ASSERT_EQ(table->add(id, layer), Acad::eOk);
        // The table returns the new record open for write, and the caller closes it.
        EXPECT_TRUE(layer->isWriteEnabled());
        layer->close();
        auto* twin = new AcDbLayerTableRecord;
        twin->setName(L"pipes");
        // A name that differs only in case is a duplicate; the rejected record is not added, so
        // the test deletes it itself.
        EXPECT_EQ(table->add(twin), Acad::eDuplicateKey);
        delete twin;
    }
    auto* e = new SampleEntity;
    AcDbObjectId id = addEntity(e);
    ScopedOpen<SampleEntity> open(id, AcDb::kForWrite);
    EXPECT_EQ(open->setLayer(L"Pipes"), Acad::eOk);
    wchar_t* name = open->layer();
    // setLayer matched PIPES without regard to case, and layer() returns the stored spelling in a
    // new buffer that the caller frees with acutDelBuffer.
    EXPECT_STREQ(name, L"PIPES");
    acutDelBuffer(name);
    // A layer name with no record is refused with eKeyNotFound.
    EXPECT_EQ(open->setLayer(L"MISSING"), Acad::eKeyNotFound);
}

TEST_F(TablesTest, AnErasedRecordIsFoundOnlyWhenAskedFor)
{
    AcDbObjectId id;
    {
        ScopedOpen<AcDbLayerTable> table(db->layerTableId(), AcDb::kForWrite);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(L"OLD");
        table->add(id, layer);
        layer->erase();
        layer->close();
    }
    ScopedOpen<AcDbLayerTable> table(db->layerTableId(), AcDb::kForRead);
    AcDbObjectId found;
    EXPECT_EQ(table->getAt(L"OLD", found), Acad::eKeyNotFound);
    // The third argument lets getAt find an erased record, which a plain look-up reports as
    // missing.
    EXPECT_EQ(table->getAt(L"OLD", found, true), Acad::eOk);
    EXPECT_EQ(found, id);
}

TEST_F(TablesTest, DictionaryEntriesAndXDataOfAnEntry)
{
    AcDbObjectId entryId;
    {
        ScopedOpen<AcDbDictionary> nod(db->namedObjectsDictionaryId(), AcDb::kForWrite);
        auto* settings = new AcDbDictionary;
        ASSERT_EQ(nod->setAt(L"SettingsDictionary", settings, entryId), Acad::eOk);
        // An xdata chain starts with a 1001 item naming its application, followed by the values.
        resbuf* xdata = cadhostRbString(1001, L"APP");
        xdata->rbnext = cadhostRbString(1000, L"True");
        EXPECT_EQ(settings->setXData(xdata), Acad::eOk);
        acutRelRb(xdata);
        settings->close();
    }
    ScopedOpen<AcDbDictionary> nod(db->namedObjectsDictionaryId(), AcDb::kForRead);
    AcDbObjectId found;
    EXPECT_EQ(nod->getAt(L"settingsdictionary", found), Acad::eOk);
    EXPECT_EQ(found, entryId);
    EXPECT_EQ(nod->getAt(L"absent", found), Acad::eKeyNotFound);
    // A failed getAt leaves the out id null.
    EXPECT_TRUE(found.isNull());
    ScopedOpen<AcDbDictionary> entry(entryId, AcDb::kForRead);
    // xData() with no application name returns the whole chain, which the caller frees with
    // acutRelRb; asking for an application with no xdata returns null.
    resbuf* all = entry->xData();
    ASSERT_NE(all, nullptr);
    ASSERT_NE(all->rbnext, nullptr);
    EXPECT_STREQ(all->rbnext->resval.rstring, L"True");
    acutRelRb(all);
    EXPECT_EQ(entry->xData(L"OTHER"), nullptr);
    resbuf bad;
    bad.restype = 1000;
    // The entry is open only for read, so it is upgraded before setXData.
    EXPECT_EQ(entry->upgradeOpen(), Acad::eOk);
    EXPECT_EQ(entry->setXData(&bad), Acad::eInvalidInput) << "xdata starts with its application name";
}
