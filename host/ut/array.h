/*
 * Wraps std::vector behind int indices, leaving storage, growth and bounds to the vector. Length
 * and logical length are the same count, and the grow length is only stored and reported.
 */
#pragma once
#include <algorithm>
#include <vector>

// The host's growable array: indices are ints, append and find as the module uses them.
template <class T>
class AcArray {
public:
    AcArray() = default;
    // A negative initial length reserves nothing.
    explicit AcArray(int initialPhysicalLength, int growLength = 8) : m_grow(growLength)
    {
        m_items.reserve(static_cast<size_t>(initialPhysicalLength > 0 ? initialPhysicalLength : 0));
    }

    int length() const { return static_cast<int>(m_items.size()); }
    int logicalLength() const { return length(); }
    bool isEmpty() const { return m_items.empty(); }
    int growLength() const { return m_grow; }

    int append(const T& value)
    {
        m_items.push_back(value);
        return length() - 1;
    }
    // Unchecked, while at() throws std::out_of_range; first() and last() need a non-empty array.
    T& operator[](int i) { return m_items[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { return m_items[static_cast<size_t>(i)]; }
    T& at(int i) { return m_items.at(static_cast<size_t>(i)); }
    const T& at(int i) const { return m_items.at(static_cast<size_t>(i)); }
    T& first() { return m_items.front(); }
    T& last() { return m_items.back(); }

    // Scans from start, with a negative start counted as 0, for the first equal item; on a miss
    // index is left as it was. For {4,7,4}, starting at 1 finds 4 at index 2.
    bool find(const T& value, int& index, int start = 0) const
    {
        for (int i = std::max(start, 0); i < length(); ++i)
            if (m_items[static_cast<size_t>(i)] == value) {
                index = i;
                return true;
            }
        return false;
    }
    bool contains(const T& value) const
    {
        int i;
        return find(value, i);
    }
    // Out-of-range indices are ignored; later items shift down by one.
    AcArray& removeAt(int index)
    {
        if (index >= 0 && index < length())
            m_items.erase(m_items.begin() + index);
        return *this;
    }
    AcArray& removeAll()
    {
        m_items.clear();
        return *this;
    }
    // A negative length gives an empty array; growing adds value-initialised items.
    AcArray& setLogicalLength(int n)
    {
        m_items.resize(static_cast<size_t>(n > 0 ? n : 0));
        return *this;
    }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    const std::vector<T>& items() const { return m_items; }

private:
    std::vector<T> m_items;
    int m_grow = 8;
};

class AcGePoint3d;
using AcGePoint3dArray = AcArray<AcGePoint3d>;
using AcGeDoubleArray = AcArray<double>;
using AcDbIntArray = AcArray<int>;
using AcDbVoidPtrArray = AcArray<void*>;
