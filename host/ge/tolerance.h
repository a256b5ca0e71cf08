#pragma once
// Tolerances for geometric comparisons: points compare by distance, vectors by angle/length.

class AcGeTol {
public:
    AcGeTol() = default;
    double equalPoint() const { return m_equalPoint; }
    double equalVector() const { return m_equalVector; }
    void setEqualPoint(double v) { m_equalPoint = v; }
    void setEqualVector(double v) { m_equalVector = v; }

private:
    double m_equalPoint = 1e-10;
    double m_equalVector = 1e-10;
};

struct AcGeContext {
    // The process-wide default tolerance used wherever a caller passes none.
    static AcGeTol gTol;
};
