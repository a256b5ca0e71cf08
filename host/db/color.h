/*
 * Holds one indexed colour number and tests it against the by-block and by-layer values; equality
 * compares only that number.
 */
#pragma once
#include <cstdint>

// An indexed colour: 0 by block, 1..255 the palette, 256 by layer, 257 none.
class AcCmColor {
public:
    AcCmColor() = default;
    static AcCmColor fromIndex(uint16_t index)
    {
        AcCmColor c;
        c.m_index = index;
        return c;
    }
    uint16_t colorIndex() const { return m_index; }
    void setColorIndex(uint16_t index) { m_index = index; }
    bool isByLayer() const { return m_index == 256; }
    bool isByBlock() const { return m_index == 0; }
    bool operator==(const AcCmColor& o) const { return m_index == o.m_index; }

private:
    // A default-constructed colour is therefore by layer.
    uint16_t m_index = 256;
};
