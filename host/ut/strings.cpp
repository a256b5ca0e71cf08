/*
 * Heap copies of wide strings for callers that own and later release them. acutNewString allocates
 * without throwing. acutUpdString replaces a buffer in place. acutDelBuffer frees a buffer and
 * nulls the pointer.
 */
#include "host/ut/strings.h"

#include <cwchar>
#include <new>

Acad::ErrorStatus acutNewString(const wchar_t* source, wchar_t*& copy)
{
    copy = nullptr;
    if (!source)
        return Acad::eOk;
    size_t length = std::wcslen(source);
    copy = new (std::nothrow) wchar_t[length + 1];
    if (!copy)
        return Acad::eOutOfMemory;
    std::wmemcpy(copy, source, length + 1);
    return Acad::eOk;
}

Acad::ErrorStatus acutUpdString(const wchar_t* source, wchar_t*& dest)
{
    if (source == dest)
        return Acad::eOk;
    wchar_t* copy = nullptr;
    Acad::ErrorStatus es = acutNewString(source, copy);
    if (es != Acad::eOk)
        return es;
    // The old buffer is freed only after the copy succeeded, so on eOutOfMemory dest keeps its old
    // text.
    delete[] dest;
    dest = copy;
    return Acad::eOk;
}

void acutDelBuffer(wchar_t*& buffer)
{
    delete[] buffer;
    buffer = nullptr;
}
