// Named extra properties kept inside AdditionalCalcReference as NAME;value; items. Separators
// are counted from the second character on; an even count before a position makes it a name
// position. Names match case-insensitively anywhere at a name position, and there is no escape.
#include "host/ut/strings.h"
#include "pipe/pipe.h"

namespace {
constexpr wchar_t kSeparator = L';';
constexpr int kMaxDeletion = 9999;

CString normalisedName(const wchar_t* name)
{
    CString n(name);
    n.Trim();
    n.MakeUpper();
    return n;
}

int separatorsBefore(const CString& s, int end)
{
    int count = 0;
    for (int i = 1; i < end && i < s.GetLength(); ++i)
        if (s[i] == kSeparator)
            ++count;
    return count;
}

// The index where the name stands at a name position, or -1.
int findName(const CString& s, const CString& name)
{
    CString upper = s;
    upper.MakeUpper();
    for (int start = 0;;) {
        int hit = upper.Find(static_cast<const wchar_t*>(name), start);
        if (hit < 0)
            return -1;
        if (separatorsBefore(s, hit) % 2 == 0)
            return hit;
        start = hit + 1;
    }
}
}  // namespace

wchar_t* ziruzUvod::retrieveItemFromXtraPropStringByName(const wchar_t* name)
{
    CString s(getAdditionalCalcReference());
    CString value;
    int hit = findName(s, normalisedName(name));
    int p1 = hit < 0 ? -1 : s.Find(kSeparator, hit);
    // A name with no separator after it anywhere has no value: it reads as empty.
    if (p1 >= 0) {
        int p2 = s.Find(kSeparator, p1 + 1);
        value = p2 < 0 ? s.Mid(p1 + 1) : s.Mid(p1 + 1, p2 - p1 - 1);
    }
    wchar_t* copy = nullptr;
    acutNewString(value, copy);
    return copy;
}

Acad::ErrorStatus ziruzUvod::addItemToXtraPropStringAtName(const wchar_t* name, const wchar_t* value)
{
    CString s(getAdditionalCalcReference());
    CString n = normalisedName(name);
    const wchar_t* v = value ? value : L"";
    int hit = findName(s, n);
    if (hit >= 0) {
        int p1 = s.Find(kSeparator, hit);
        if (p1 >= 0) {
            int p2 = s.Find(kSeparator, p1 + 1);
            if (p2 >= 0) {
                s = s.Mid(0, p1 + 1) + v + s.Mid(p2);
            } else {
                s.Delete(p1 + 1, kMaxDeletion);
                s += v;
                s += kSeparator;
            }
        } else {
            s.Delete(hit + n.GetLength(), kMaxDeletion);
            s += kSeparator;
            s += v;
            s += kSeparator;
        }
    } else {
        if (separatorsBefore(s, s.GetLength()) % 2 == 1)
            s += kSeparator;
        if (!s.IsEmpty() && s[s.GetLength() - 1] != kSeparator)
            s += kSeparator;
        s += n;
        s += kSeparator;
        s += v;
        s += kSeparator;
    }

    // A pipe open only for read is upgraded for the change and downgraded again; a pipe that
    // cannot be written keeps its old string.
    if (isWriteEnabled()) {
        setAdditionalCalcReference(s);
    } else if (upgradeOpen() == Acad::eOk || isWriteEnabled()) {
        setAdditionalCalcReference(s);
        downgradeOpen();
    }
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::xtraProperyConditionChecker(const wchar_t*, CString&) { return Acad::eOk; }
