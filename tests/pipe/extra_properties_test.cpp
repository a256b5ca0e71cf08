/*
 * Checks the name;value list kept in AdditionalCalcReference. Adding stores a new name upper-cased
 * and trimmed, replaces the value of a name already present while keeping its spelling, and ends
 * every pair with a semicolon. Retrieving hands back a caller-freed copy of the value and leaves
 * the string unchanged. The add also works on a pipe opened only for read.
 */
#include "pipe_fixture.h"

using ExtraPropertiesTest = PipeTest;

TEST_F(ExtraPropertiesTest, AddingAndRetrievingItems)
{
    struct Case {
        const wchar_t* before;
        bool add;
        const wchar_t* name;
        const wchar_t* value;
        const wchar_t* expected;  // the string after an add, or the value retrieved
    } cases[] = {
        {L"", true, L"Permanent", L"0", L"PERMANENT;0;"},
        {L"PERMANENT;0;", true, L" permanent ", L"1", L"PERMANENT;1;"},
        {L"A;1;B;2;", true, L"X", L"5", L"A;1;B;2;X;5;"},
        {L"A;1", true, L"X", L"5", L"A;1;X;5;"},
        {L"A;XX;", true, L"X", L"5", L"A;XX;X;5;"},
        {L"A;1;B;2", true, L"B", L"3", L"A;1;B;3;"},
        {L"A;1;B", true, L"B", L"3", L"A;1;B;3;"},
        {L"pipe;x;", true, L"PIPE", L"y", L"pipe;y;"},
        {L"PERMANENT;2-Permanent - User Defined;", false, L"PERM", nullptr, L"2-Permanent - User Defined"},
        {L"A;1;B;", false, L"B", nullptr, L""},
        {L"A;1;B;2", false, L"B", nullptr, L"2"},
        {L"", false, L"Anything", nullptr, L""},
        {L"A;1;B", false, L"B", nullptr, L""},
        {L"A;B;", false, L"B", nullptr, L""},
        {L";A;1;", false, L"A", nullptr, L"1"},
    };
    // Each case starts a fresh pipe from its string. For example, adding X with 5 to "A;1" first
    // closes the open pair, giving "A;1;X;5;", and "A;XX;" gains a new X because XX there is a
    // value, not a name.
    for (const Case& c : cases) {
        ziruzUvod p;
        p.setAdditionalCalcReference(c.before);
        std::string label(c.before, c.before + wcslen(c.before));
        if (c.add) {
            EXPECT_EQ(p.addItemToXtraPropStringAtName(c.name, c.value), Acad::eOk) << label;
            EXPECT_STREQ(p.getAdditionalCalcReference(), c.expected) << label;
        } else {
            // The retrieved value is a new buffer that the caller frees with acutDelBuffer.
            wchar_t* value = p.retrieveItemFromXtraPropStringByName(c.name);
            EXPECT_STREQ(value, c.expected) << label;
            acutDelBuffer(value);
            EXPECT_STREQ(p.getAdditionalCalcReference(), c.before) << "retrieving changes nothing";
        }
    }
}

TEST_F(ExtraPropertiesTest, APipeOpenForReadIsUpgradedForTheChangeAndLeftOpenForRead)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    {
        // The pipe is opened only for read, so the add must upgrade it to write itself and return
        // it to read afterwards.
        ScopedOpen<ziruzUvod> pipe(id, AcDb::kForRead);
        EXPECT_EQ(pipe->addItemToXtraPropStringAtName(L"Ground_Handle", L"2F3"), Acad::eOk);
        EXPECT_TRUE(pipe->isReadEnabled());
        EXPECT_FALSE(pipe->isWriteEnabled());
    }
    ziruzUvod* first = nullptr;
    ziruzUvod* second = nullptr;
    ASSERT_EQ(acdbOpenObject(first, id, AcDb::kForRead), Acad::eOk);
    // A second reader is now open on the same object.
    ASSERT_EQ(acdbOpenObject(second, id, AcDb::kForRead), Acad::eOk);
    // Two readers: the upgrade fails and the change is dropped without a word.
    EXPECT_EQ(first->addItemToXtraPropStringAtName(L"Pipex_Handle", L"AB"), Acad::eOk);
    EXPECT_STREQ(first->getAdditionalCalcReference(), L"GROUND_HANDLE;2F3;");
    second->close();
    first->close();
}

TEST_F(ExtraPropertiesTest, TheConditionCheckerDoesNothing)
{
    ziruzUvod p;
    CString text(L"keep");
    EXPECT_EQ(p.xtraProperyConditionChecker(L"Permanent", text), Acad::eOk);
    // The text passed by reference comes back unchanged.
    EXPECT_EQ(text, L"keep");
}
