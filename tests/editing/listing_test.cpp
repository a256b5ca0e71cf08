/*
 * Checks what a listed pipe prints to the command line: first the host's general lines, with the
 * class name and handle, then the diameter and the stored start, mid and end points, and no length
 * line.
 */
#include "pipe_fixture.h"

using ListingTest = PipeTest;

TEST_F(ListingTest, DiameterAndTheThreeStoredPointsAfterTheHostsLines)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(120, 0, 0), 2.5);
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        p->extend(true, AcGePoint3d(-10, 0, 0));  // the stored midpoint stays where it was
    }
    CommandLineCapture capture;
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForRead);
        p->list();
    }
    std::wstring text = capture.text();
    std::wstring pad(18, L' ');
    // Each line is indented 18 spaces. Coordinates have four decimals and are left-aligned in
    // eight columns, so 60.0000 gets one trailing space and 0.0000 gets two before the separator.
    std::wstring expected = pad + L"       Diameter: 2.500000 \n" + pad +
                            L"    Start Point: X = -10.0000 , Y = 0.0000   , Z = 0.0000   \n" + pad +
                            L"      Mid Point: X = 60.0000  , Y = 0.0000   , Z = 0.0000   \n" + pad +
                            L"      End Point: X = 120.0000 , Y = 0.0000   , Z = 0.0000   \n";
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
    EXPECT_NE(text.find(L"ZIRUZUVOD"), std::wstring::npos) << "the host's general lines come first";
    EXPECT_NE(text.find(L"Handle = " + id.handle().text()), std::wstring::npos);
    EXPECT_EQ(text.find(L"Length"), std::wstring::npos);
}
