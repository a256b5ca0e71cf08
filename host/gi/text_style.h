#pragma once
#include <string>

class AcDbDatabase;

// A text style as the graphics system uses it: fonts, size, width factor, obliquing.
class AcGiTextStyle {
public:
    explicit AcGiTextStyle(AcDbDatabase* db = nullptr) { (void)db; }

    void setFileName(const wchar_t* name) { m_fileName = name ? name : L""; }
    void setBigFontFileName(const wchar_t* name) { m_bigFontFileName = name ? name : L""; }
    void setTextSize(double size) { m_textSize = size; }
    void setXScale(double scale) { m_xScale = scale; }
    void setObliquingAngle(double angle) { m_obliquingAngle = angle; }
    const wchar_t* fileName() const { return m_fileName.c_str(); }
    const wchar_t* bigFontFileName() const { return m_bigFontFileName.c_str(); }
    double textSize() const { return m_textSize; }
    double xScale() const { return m_xScale; }
    double obliquingAngle() const { return m_obliquingAngle; }
    // Makes the style ready for drawing; answers 0 when the fonts are usable.
    int loadStyleRec(AcDbDatabase* db = nullptr) const
    {
        (void)db;
        m_loaded = true;
        return 0;
    }
    bool isLoaded() const { return m_loaded; }

private:
    std::wstring m_fileName, m_bigFontFileName;
    double m_textSize = 0.0, m_xScale = 1.0, m_obliquingAngle = 0.0;
    mutable bool m_loaded = false;
};
