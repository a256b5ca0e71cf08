/*
 * Declares a curve entity whose data sits in one PipeRecord, m, beside a reactor pointer, and is
 * reached through typed getters and setters. Plain setters write one field. The derived setters
 * recompute midpoint, length, cut length and their label texts from one another, so geometry
 * changed through them keeps those values consistent. Binary and DXF filing walk PipeRecord
 * members through tables of member pointers, so a field added to PipeRecord reaches a file only
 * when those tables carry it. Drawing, grips, osnaps and transforms arrive through the host's
 * protected sub* overrides.
 */
#pragma once
#include "host/db/curve.h"
#include "module/export.h"
#include "pipe/pipe_record.h"

// The declarations below name these types only through pointers, so forward declarations suffice.
class AcDbDwgFiler;
class AcDbDxfFiler;
class AcGiCommonDraw;
class AcGiWorldDraw;
class AcGiViewportDraw;
class AcGiDrawableTraits;
class PipeTransientObjReactor;

// A straight pipe segment of a fire-sprinkler layout: its geometry, label texts and anchors, and
// its hydraulic and fabrication data. Every accessor checks the open state; the setters that keep
// midpoint, length, cut length and texts in step are the derived updates (pipe_derived.cpp).
class ZIRUZ_EXPORT ziruzUvod : public AcDbCurve {
public:
    // Runtime class.
    static AcRxClass* gpDesc;
    static AcRxClass* desc();
    static ziruzUvod* cast(const AcRxObject* inPtr);
    static const wchar_t* className();
    static void rxInit();
    static void rxInit(AppNameChangeFuncPtr appNameChange);
    AcRxClass* isA() const override;

    ziruzUvod();
    ~ziruzUvod() override;

    // Points: copies, or one coordinate (0 x, 1 y, 2 z; any other index prints a message and
    // gives x). The start point has no indexed form.
    AcGePoint3d getStartPoint() const;
    AcGePoint3d getEndPoint() const;
    // Stored rather than computed on read: set and moveEnd refresh it from the two end points.
    AcGePoint3d getMidPoint() const;
    AcGePoint3d getTextLoc() const;
    AcGePoint3d getStrLengthLoc() const;
    AcGePoint3d getStrDiamLoc() const;
    AcGePoint3d getRNTextLoc() const;
    double getEndPoint(short index) const;
    double getMidPoint(short index) const;
    double getTextLoc(short index) const;
    double getStrLengthLoc(short index) const;
    double getStrDiamLoc(short index) const;
    double getRNTextLoc(short index) const;
    AcGeVector3d getSpVect() const;
    AcGeVector3d getEpVect() const;

    // Texts: the record's own buffer, or a shared empty text for a null field.
    const wchar_t* getStrDiam() const;
    // Rebuilt from Length by setStrLength after each length change and cut to 63 characters;
    // getStrCutLength likewise follows CutLength.
    const wchar_t* getStrLength() const;
    const wchar_t* getStrCutLength() const;
    const wchar_t* getPipeType() const;
    const wchar_t* getSectionId() const;
    const wchar_t* getDisplayInfo() const;
    const wchar_t* getAdditionalCalcReference() const;
    const wchar_t* getAdditionalListReference() const;
    wchar_t* getSpEndPrep() const;
    wchar_t* getEpEndPrep() const;

    AcDbObjectId& getTextStyle();
    AcDbSoftPointerId getSpFit() const;
    AcDbSoftPointerId getEpFit() const;
    AcDbSoftPointerId getHydErr() const;
    AcDbSoftPointerId getTwinID() const;
    AcDbSoftPointerId getDefLineId() const;
    CString getPipeColor() const;
    int gethColor() const;
    long getPipeNumber() const;

    // Holds the version dwgInFields read, or a value set directly; dwgOutFields always writes 7
    // whatever this holds.
    short getVersion() const;
    short getC_Factor() const;
    short getHeadsFed() const;
    short getReadyToElevate() const;
    short getRNSymbol() const;
    short getIsCompGEN() const;
    short getShowDispInfo() const;
    short getShowACR() const;
    short getShowALR() const;

    // set refuses a diameter above 30 with eInvalidInput before storing anything, while
    // setDiameter stores any value.
    double getDiameter() const;
    // While Override is kLengthFromGeometry, setLength ignores its argument and stores the end
    // distance, so ends (0,0,0) and (3,4,0) give 5 whatever is passed.
    double getLength() const;
    // setCutLength() makes this Length minus both take-outs when Length exceeds their sum, else 0:
    // length 10 with take-outs 3 and 4 gives 3, and with 6 and 5 gives 0. Cut-backs never enter
    // that sum, though their setters rerun it.
    double getCutLength() const;
    double getStrDiamHeight() const;
    double getStrDiamWidth() const;
    double getStrLenHeight() const;
    double getStrLenWidth() const;
    double getSpCutBack() const;
    double getEpCutBack() const;
    double getSpTakeOut() const;
    double getEpTakeOut() const;
    double getIPValue() const;
    double getRise() const;
    double getRun() const;
    double getRNTextRot() const;
    double getRNSymbolRot() const;
    double getSwapEnds() const;
    double getGolfScore() const;

    bool getAllowSlope() const;
    bool getIsCoupling() const;
    bool getIsNonFlowing() const;
    bool getHadXdata() const;

    Line_MainE getLine_Main() const;
    textColorE getTextColor() const;
    istbmE getSpIsTBM() const;
    istbmE getEpIsTBM() const;
    visibleE getDiamVisible() const;
    visibleE getLenVisible() const;
    isrnE getIsRN() const;
    elDetMethE getElevationDetMethod() const;
    overrideE getOverride() const;

    // The outside diameter the size table gives for StrDiam, else Diameter.
    double getOutsideDiameter() const;
    // 2 when the pipe carries a hydraulic error marker, else 0.
    short hasAnError() const;

    // Plain setters.
    Acad::ErrorStatus setMidPoint(AcGePoint3d p);
    Acad::ErrorStatus setMidPoint(const double* xyz);
    Acad::ErrorStatus setTextLoc(AcGePoint3d p);
    Acad::ErrorStatus setTextLoc(const double* xyz);
    Acad::ErrorStatus setStrLengthLoc(AcGePoint3d p);
    Acad::ErrorStatus setStrLengthLoc(const double* xyz);
    Acad::ErrorStatus setStrDiamLoc(AcGePoint3d p);
    Acad::ErrorStatus setStrDiamLoc(const double* xyz);
    Acad::ErrorStatus setRNTextLoc(AcGePoint3d p);
    Acad::ErrorStatus setRNTextLoc(const double* xyz);
    Acad::ErrorStatus setSpVect(AcGeVector3d v);
    Acad::ErrorStatus setEpVect(AcGeVector3d v);

    Acad::ErrorStatus setSectionId(const wchar_t* text);
    Acad::ErrorStatus setDisplayInfo(const wchar_t* text);
    Acad::ErrorStatus setAdditionalCalcReference(const wchar_t* text);
    Acad::ErrorStatus setAdditionalListReference(const wchar_t* text);
    Acad::ErrorStatus setSpEndPrep(const wchar_t* text);
    Acad::ErrorStatus setEpEndPrep(const wchar_t* text);
    Acad::ErrorStatus setPipeType(const wchar_t* text);

    Acad::ErrorStatus setTextStyle(const AcDbObjectId& id);
    Acad::ErrorStatus setSpFit(AcDbSoftPointerId id);
    Acad::ErrorStatus setEpFit(AcDbSoftPointerId id);
    Acad::ErrorStatus setHydErr(AcDbSoftPointerId id);
    Acad::ErrorStatus setDefLineId(AcDbSoftPointerId id);

    Acad::ErrorStatus setC_Factor(short v);
    Acad::ErrorStatus setHeadsFed(short v);
    Acad::ErrorStatus setReadyToElevate(short v);
    Acad::ErrorStatus setRNSymbol(short v);
    Acad::ErrorStatus setIsCompGEN(short v);
    Acad::ErrorStatus setShowDispInfo(short v);
    Acad::ErrorStatus setShowACR(short v);
    Acad::ErrorStatus setShowALR(short v);
    Acad::ErrorStatus setVersion(short v);
    Acad::ErrorStatus sethColor(int v);
    Acad::ErrorStatus setPipeNumber(long v);

    Acad::ErrorStatus setIPValue(double v);
    Acad::ErrorStatus setRise(double v);
    Acad::ErrorStatus setRun(double v);
    Acad::ErrorStatus setRNTextRot(double v);
    Acad::ErrorStatus setRNSymbolRot(double v);
    Acad::ErrorStatus setStrDiamHeight(double v);
    Acad::ErrorStatus setStrDiamWidth(double v);
    Acad::ErrorStatus setStrLenHeight(double v);
    Acad::ErrorStatus setStrLenWidth(double v);
    Acad::ErrorStatus setSwapEnds(double v);
    Acad::ErrorStatus setGolfScore(double v);

    Acad::ErrorStatus setAllowSlope(bool v);
    Acad::ErrorStatus setIsCoupling(bool v);
    Acad::ErrorStatus setIsNonFlowing(bool v);

    Acad::ErrorStatus setSpIsTBM(istbmE v);
    Acad::ErrorStatus setEpIsTBM(istbmE v);
    Acad::ErrorStatus setDiamVisible(visibleE v);
    Acad::ErrorStatus setLenVisible(visibleE v);
    Acad::ErrorStatus setIsRN(isrnE v);
    Acad::ErrorStatus setElevationDetMethod(elDetMethE v);
    // Refuses a colour above 256 (taken as unsigned) with eInvalidColorIndex.
    Acad::ErrorStatus setTextColor(textColorE v);
    Acad::ErrorStatus setPipeColor(CString color);
    // Check write access only: TwinID changes by filing alone, HadXdata keeps its default.
    Acad::ErrorStatus setTwinID(long v);
    Acad::ErrorStatus setHadXdata(bool v);

    // Derived updates: each keeps midpoint, length, cut length and their texts in step.
    Acad::ErrorStatus set(AcGePoint3d start, AcGePoint3d end, double diameter, Line_MainE lineKind,
                          const wchar_t* pipeType);
    // Goes through moveEnd: the midpoint follows and the length text is rebuilt, while length and
    // cut length change only when Override is kLengthFromGeometry.
    Acad::ErrorStatus setStartPoint(AcGePoint3d p);
    // Reads elements 0, 1 and 2 of the array, so it must reach three doubles; setEndPoint's array
    // form does the same.
    Acad::ErrorStatus setStartPoint(const double* xyz);
    Acad::ErrorStatus setEndPoint(AcGePoint3d p);
    Acad::ErrorStatus setEndPoint(const double* xyz);
    // Also rebuilds the length text and reruns setCutLength, so the take-outs apply to the new
    // length.
    Acad::ErrorStatus setLength(double v);
    // Switching to kLengthFromGeometry recomputes the length through setLength before Override
    // changes; switching away keeps the last length until setLength is called with a new one.
    Acad::ErrorStatus setOverride(overrideE v);
    // Returns at once when the value is unchanged, so the diameter text is rebuilt only on a
    // change; the size text comes from getAcSizeFlDiaString with field 13 when the units factor is
    // 1.0, else 7.
    Acad::ErrorStatus setDiameter(double v);
    // Stores the given cut length, but the next setLength, take-out or cut-back setter overwrites
    // it through setCutLength().
    Acad::ErrorStatus setCutLength(double v);
    // Asserts no write access itself; setLength and the take-out and cut-back setters have already
    // asserted it before calling.
    Acad::ErrorStatus setCutLength();
    Acad::ErrorStatus setSpTakeOut(double v);
    Acad::ErrorStatus setEpTakeOut(double v);
    Acad::ErrorStatus setSpCutBack(double v);
    Acad::ErrorStatus setEpCutBack(double v);
    // Ignores a null text; otherwise keeps at most 28 characters after one leading space, which
    // with the terminator fills the 30-element limit.
    Acad::ErrorStatus setStrDiam(const wchar_t* text);
    // The argument is ignored: the text is rebuilt from Length (CutLength for setStrCutLength),
    // and the stored buffer is left as it is when the new text matches.
    Acad::ErrorStatus setStrLength(const wchar_t* unused);
    Acad::ErrorStatus setStrCutLength(const wchar_t* unused);
    // Stores the kind and reruns setDefaultColor; set assigns Line_Main directly instead, then
    // makes the layer, positions the texts and sets the colour.
    Acad::ErrorStatus setLine_Main(Line_MainE v);

    // Extra properties kept as NAME;value; items in AdditionalCalcReference.
    Acad::ErrorStatus addItemToXtraPropStringAtName(const wchar_t* name, const wchar_t* value);
    // A new text the caller releases with acutDelBuffer; empty when the item is absent.
    wchar_t* retrieveItemFromXtraPropStringByName(const wchar_t* name);
    Acad::ErrorStatus xtraProperyConditionChecker(const wchar_t* name, CString& text);

    // Layer and colour.
    Acad::ErrorStatus makeAndSetLayer(AcDbObjectId& layerId);
    // set returns makeAndSetLayer's status, but applies the layer id, the default text positions
    // and this colour whatever that status is.
    void setDefaultColor();
    bool notPerm();

    // Label anchors at their default places beside the midpoint.
    void setDefaultTextPos();

    // Drawing: every draw callback comes here with its mode.
    void commonDraw(AcGiCommonDraw* draw, drawModeE mode);
    void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;

    // Erases the pipe alone, leaving its companions, and closes it.
    Acad::ErrorStatus erasePipeNotGroundLine();

    // Curve protocol.
    bool isClosed() const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                        bool extend = false) const override;
    Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, const AcGeVector3d& direction,
                                        AcGePoint3d& pointOnCurve, bool extend = false) const override;
    Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
    Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments) const override;
    Acad::ErrorStatus extend(bool extendStart, const AcGePoint3d& toPoint) override;
    using AcDbCurve::extend;

    // Filing.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    // Writes version 7 and every table item regardless of m.Version, so a record read at an older
    // version is written back at 7 with its newer items as m holds them.
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    // Reads only the 21 values in the DXF table, the midpoint not among them; other fields keep
    // what they held.
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

    // The record as stored (host use: tests and listings compare whole records).
    const PipeRecord& record() const { return m; }
    // The reactor this pipe was built with.
    PipeTransientObjReactor* reactor() const { return m_reactor; }

protected:
    Acad::ErrorStatus subGetClassID(CLSID* pClsid) const override;
    uint32_t subSetAttributes(AcGiDrawableTraits* traits) override;
    void subList() const override;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& stretchPoints) const override;
    Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    bool subWorldDraw(AcGiWorldDraw* wd) override;
    void subViewportDraw(AcGiViewportDraw* vd) override;

private:
    friend class PipeFieldAccess;
    ZIRUZ_HIDDEN Acad::ErrorStatus replaceText(wchar_t* PipeRecord::*field, const wchar_t* text);
    // Takes the end as a member pointer so setStartPoint and setEndPoint share one body; it
    // asserts write access and always returns eOk.
    ZIRUZ_HIDDEN Acad::ErrorStatus moveEnd(AcGePoint3d PipeRecord::*end, const AcGePoint3d& p);
    ZIRUZ_HIDDEN double indexedCoordinate(const AcGePoint3d& p, short index) const;

    // Owns its text buffers: setters replace them through acutUpdString, and dwgInFields frees
    // each old buffer with acutDelBuffer before storing the one it read.
    PipeRecord m;
    PipeTransientObjReactor* m_reactor = nullptr;
};
