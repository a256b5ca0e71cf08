/*
 * Manages resbuf chains, which are linked nodes of a group code and a value whose union member is
 * chosen by the code's kind. groupValueKind maps codes to kinds through a table built at compile
 * time, and release, copy and comparison all switch on it. So a code's kind decides what a node
 * owns: text for strings and handles, a clen-byte array for binary, nothing for inline values.
 */
#include "host/ut/resbuf.h"

#include <array>
#include <cstring>
#include <cwchar>

#include "host/ut/strings.h"

namespace {
// Handle is tested first, so code 5 is a handle although codes 0 to 9 are otherwise strings; codes
// in no range, every negative one included, are Unknown.
constexpr GroupValueKind kindByRange(int code)
{
    if (code == 5 || code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399) ||
        (code >= 480 && code <= 481) || code == 1005)
        return GroupValueKind::Handle;
    if ((code >= 0 && code <= 9) || (code >= 100 && code <= 102) || (code >= 300 && code <= 309) ||
        (code >= 410 && code <= 419) || (code >= 430 && code <= 439) || (code >= 470 && code <= 479) ||
        (code >= 999 && code <= 1003))
        return GroupValueKind::String;
    if ((code >= 10 && code <= 18) || (code >= 110 && code <= 112) || (code >= 1010 && code <= 1013))
        return GroupValueKind::Point;
    if ((code >= 19 && code <= 59) || (code >= 113 && code <= 149) || (code >= 210 && code <= 239) ||
        (code >= 460 && code <= 469) || (code >= 1014 && code <= 1059))
        return GroupValueKind::Real;
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
        (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || code == 1070)
        return GroupValueKind::Int16;
    if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) || (code >= 440 && code <= 459) || code == 1071)
        return GroupValueKind::Int32;
    if (code >= 160 && code <= 169)
        return GroupValueKind::Int64;
    if (code >= 290 && code <= 299)
        return GroupValueKind::Bool;
    if ((code >= 310 && code <= 319) || code == 1004)
        return GroupValueKind::Binary;
    return GroupValueKind::Unknown;
}

// Every code up to the last extended-data one, looked up rather than tested range by range.
constexpr int kTabledCodes = 1072;
// Filled at compile time by running the range tests for each code, so the table and kindByRange
// always agree.
constexpr auto kKinds = [] {
    std::array<GroupValueKind, kTabledCodes> kinds{};
    for (int code = 0; code < kTabledCodes; ++code)
        kinds[static_cast<size_t>(code)] = kindByRange(code);
    return kinds;
}();
}  // namespace

// 1071 is read from the table as Int32; 1072 and -1 fall back to the range tests and come out
// Unknown.
GroupValueKind groupValueKind(int code)
{
    return code >= 0 && code < kTabledCodes ? kKinds[static_cast<size_t>(code)] : kindByRange(code);
}

resbuf* acutNewRb(int type)
{
    auto* rb = new resbuf;
    rb->restype = static_cast<short>(type);
    return rb;
}

// Frees each node and whatever string, handle or binary buffer its kind owns, reading the next
// link before deleting; a null chain just returns eOk.
Acad::ErrorStatus acutRelRb(resbuf* chain)
{
    while (chain) {
        resbuf* next = chain->rbnext;
        switch (groupValueKind(chain->restype)) {
        case GroupValueKind::String:
        case GroupValueKind::Handle:
            acutDelBuffer(chain->resval.rstring);
            break;
        case GroupValueKind::Binary:
            delete[] chain->resval.rbinary.buf;
            break;
        default:
            break;
        }
        delete chain;
        chain = next;
    }
    return Acad::eOk;
}

resbuf* cadhostCopyRbChain(const resbuf* chain)
{
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (; chain; chain = chain->rbnext) {
        resbuf* copy = acutNewRb(chain->restype);
        // Copies the whole union first, then replaces any owned pointer with a fresh copy so the
        // two chains share nothing.
        copy->resval = chain->resval;
        switch (groupValueKind(chain->restype)) {
        case GroupValueKind::String:
        case GroupValueKind::Handle:
            // Cleared so the copy never keeps the source's pointer, whatever acutNewString does.
            copy->resval.rstring = nullptr;
            acutNewString(chain->resval.rstring, copy->resval.rstring);
            break;
        case GroupValueKind::Binary: {
            // A negative length counts as empty: clen -3 gives clen 0 and a null buffer, while
            // clen 3 copies 3 bytes.
            int16_t len = chain->resval.rbinary.clen > 0 ? chain->resval.rbinary.clen : 0;
            copy->resval.rbinary.clen = len;
            copy->resval.rbinary.buf = len ? new unsigned char[static_cast<size_t>(len)] : nullptr;
            if (len)
                std::memcpy(copy->resval.rbinary.buf, chain->resval.rbinary.buf, static_cast<size_t>(len));
            break;
        }
        default:
            break;
        }
        *tail = copy;
        // tail points at the link to fill next, so nodes append in source order with no special
        // case for the head.
        tail = &copy->rbnext;
    }
    return head;
}

// Walks both chains in step; they are equal only if every node matches and both end together,
// which the final a == b checks as both null.
bool cadhostRbChainsEqual(const resbuf* a, const resbuf* b)
{
    for (; a && b; a = a->rbnext, b = b->rbnext) {
        if (a->restype != b->restype)
            return false;
        switch (groupValueKind(a->restype)) {
        case GroupValueKind::String:
        case GroupValueKind::Handle: {
            // A null string equals an empty one.
            const wchar_t* x = a->resval.rstring ? a->resval.rstring : L"";
            const wchar_t* y = b->resval.rstring ? b->resval.rstring : L"";
            if (std::wcscmp(x, y) != 0)
                return false;
            break;
        }
        case GroupValueKind::Point:
            // Compared bytewise, so 0.0 and -0.0 differ while NaNs with equal bits match; reals
            // below use !=, where NaN never equals itself.
            if (std::memcmp(a->resval.rpoint, b->resval.rpoint, sizeof a->resval.rpoint) != 0)
                return false;
            break;
        case GroupValueKind::Real:
            if (a->resval.rreal != b->resval.rreal)
                return false;
            break;
        case GroupValueKind::Int16:
        case GroupValueKind::Bool:
            if (a->resval.rint != b->resval.rint)
                return false;
            break;
        case GroupValueKind::Int32:
            if (a->resval.rlong != b->resval.rlong)
                return false;
            break;
        case GroupValueKind::Int64:
            if (a->resval.rlong64 != b->resval.rlong64)
                return false;
            break;
        case GroupValueKind::Binary:
            if (a->resval.rbinary.clen != b->resval.rbinary.clen ||
                (a->resval.rbinary.clen > 0 &&
                 std::memcmp(a->resval.rbinary.buf, b->resval.rbinary.buf, static_cast<size_t>(a->resval.rbinary.clen)) != 0))
                return false;
            break;
        // Unknown codes compare by group code alone.
        case GroupValueKind::Unknown:
            break;
        }
    }
    return a == b;
}

resbuf* cadhostRbString(int code, const wchar_t* text)
{
    resbuf* rb = acutNewRb(code);
    // Null text is stored as an empty string.
    acutNewString(text ? text : L"", rb->resval.rstring);
    return rb;
}

resbuf* cadhostRbReal(int code, double value)
{
    resbuf* rb = acutNewRb(code);
    rb->resval.rreal = value;
    return rb;
}

resbuf* cadhostRbInt16(int code, short value)
{
    resbuf* rb = acutNewRb(code);
    rb->resval.rint = value;
    return rb;
}

resbuf* cadhostRbInt32(int code, int32_t value)
{
    resbuf* rb = acutNewRb(code);
    rb->resval.rlong = value;
    return rb;
}

resbuf* cadhostRbPoint(int code, double x, double y, double z)
{
    resbuf* rb = acutNewRb(code);
    rb->resval.rpoint[0] = x;
    rb->resval.rpoint[1] = y;
    rb->resval.rpoint[2] = z;
    return rb;
}
