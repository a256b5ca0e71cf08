/*
 * Checks the module's load path: the init message registers the pipe's runtime class under
 * AcDbCurve along with its service, a repeated init leaves the registry unchanged, a clashing
 * class of the same name ends the process, and unload removes both. The tests find the class
 * already registered when they begin, so the PipeTest fixture has loaded the module first. The
 * last tests check the class's cast, its factory and its class id.
 */
#include <cstring>

#include "host/db/line.h"
#include "host/rx/rx_dictionary.h"
#include "host/ut/heap.h"
#include "pipe_fixture.h"

using ModuleEntryTest = PipeTest;

TEST_F(ModuleEntryTest, InitialisationRegistersThePipeClassAndItsService)
{
    // The class is looked up by name in the host's class dictionary and must be the same
    // descriptor desc() returns, so only one descriptor is registered.
    AcRxClass* cls = acrxFindAcRxClass(L"ziruzUvod");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls, ziruzUvod::desc());
    // The pipe derives from AcDbCurve, which is why isKindOf(AcDbCurve::desc()) holds in the cast
    // test.
    EXPECT_EQ(cls->myParent(), acrxFindAcRxClass(L"AcDbCurve"));
    EXPECT_STREQ(cls->dxfName(), L"ZIRUZUVOD");
    EXPECT_EQ(cls->proxyFlags(), 3071);
    EXPECT_EQ(cls->dwgVersion(), 1);
    EXPECT_EQ(cls->maintenanceVersion(), 0);
    // Only the quoting and the opening text of the application name are pinned; whatever follows
    // that prefix is not checked.
    std::wstring app = cls->appName();
    EXPECT_EQ(app.front(), L'"');
    EXPECT_EQ(app.back(), L'"');
    EXPECT_EQ(app.find(L"\"ZiruzUvod|Product Desc:     VuzarOra Pipe|Company:clsBrenvik, Inc.|WEB Address:      "),
              0u);
    EXPECT_TRUE(acrxServiceIsRegistered(L"ziruzUvod"));
    EXPECT_STREQ(ziruzUvod::className(), L"ziruzUvod");
}

TEST_F(ModuleEntryTest, ASecondRegistrationChangesNothing)
{
    // The descriptor and the dictionary size are taken before init runs again, so a new entry or a
    // replaced descriptor would show as a difference.
    AcRxClass* before = ziruzUvod::desc();
    unsigned classes = acrxClassDictionary()->numEntries();
    ziruzUvod::rxInit();
    acrxEntryPoint(AcRx::kInitAppMsg, nullptr);  // the service is not registered twice either
    EXPECT_EQ(ziruzUvod::desc(), before);
    EXPECT_EQ(acrxClassDictionary()->numEntries(), classes);
}

TEST_F(ModuleEntryTest, AClassOfTheSameNameFromElsewhereAborts)
{
    // EXPECT_EXIT runs the block in a child process, so removing the real class and planting a
    // same-named class under another parent does not affect other tests; rxInit must exit with
    // code 70 and print the mismatch message.
    EXPECT_EXIT(
        {
            AcRxClass* mine = ziruzUvod::desc();
            acrxClassDictionary()->remove(L"ziruzUvod");
            newAcRxClass(L"ziruzUvod", L"AcDbEntity", 1, 0, 0, nullptr);
            (void)mine;
            ziruzUvod::rxInit();
        },
        ::testing::ExitedWithCode(70), "Class mismatch");
}

TEST_F(ModuleEntryTest, OtherMessagesDoNothingAndEveryMessageAnswersOk)
{
    // A spread of codes other than init and unload must each be answered with kRetOK and must
    // leave the class registered.
    for (int msg : {0, 4, 5, 9, 42})
        EXPECT_EQ(acrxEntryPoint(static_cast<AcRx::AppMsgCode>(msg), nullptr), AcRx::kRetOK) << msg;
    EXPECT_NE(ziruzUvod::desc(), nullptr);
}

TEST_F(ModuleEntryTest, UnloadRemovesServiceAndClass)
{
    // Unload must undo both halves of init: the class entry and the service.
    EXPECT_EQ(acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr), AcRx::kRetOK);
    EXPECT_EQ(acrxFindAcRxClass(L"ziruzUvod"), nullptr);
    EXPECT_FALSE(acrxServiceIsRegistered(L"ziruzUvod"));
    // Loading again works from the name, as after a fresh load of the module.
    ziruzUvod::gpDesc = nullptr;
    EXPECT_EQ(acrxEntryPoint(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
    EXPECT_NE(acrxFindAcRxClass(L"ziruzUvod"), nullptr);
    EXPECT_TRUE(acrxServiceIsRegistered(L"ziruzUvod"));
}

TEST_F(ModuleEntryTest, CastAnswersOnlyForPipes)
{
    ziruzUvod pipe;
    AcDbLine line;
    // cast takes null and an entity of another class and answers null for both.
    EXPECT_EQ(ziruzUvod::cast(nullptr), nullptr);
    EXPECT_EQ(ziruzUvod::cast(&line), nullptr);
    EXPECT_EQ(ziruzUvod::cast(&pipe), &pipe);
    EXPECT_EQ(pipe.isA(), ziruzUvod::desc());
    EXPECT_TRUE(pipe.isKindOf(AcDbCurve::desc()));
}

TEST_F(ModuleEntryTest, TheFactoryMakesDefaultPipesOnTheHostHeapAndAnswersNullWhenItIsFull)
{
    // create() goes through the class factory and gives a fresh pipe at record version 7, the
    // version the filing tests write.
    AcRxObject* made = ziruzUvod::desc()->create();
    ziruzUvod* pipe = ziruzUvod::cast(made);
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->getVersion(), 7);
    delete pipe;
    // With the next host heap allocation made to fail, the factory must answer null.
    cadhostFailNextHeapAllocations(1);
    EXPECT_EQ(ziruzUvod::desc()->create(), nullptr);
}

TEST_F(ModuleEntryTest, TheClassIdIsTheModulesGuid)
{
    ziruzUvod pipe;
    CLSID id{};
    EXPECT_EQ(pipe.getClassID(&id), Acad::eOk);
    const unsigned char expected[16] = {0x46, 0x34, 0xFA, 0x06, 0x7E, 0xE5, 0x55, 0x55,
                                        0xCC, 0xCC, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // The class id is compared byte for byte with the module's fixed GUID.
    EXPECT_EQ(std::memcmp(&id, expected, 16), 0);
}
