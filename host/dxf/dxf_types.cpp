/*
 * Describes, as constant tables, how the host's groups for each partly kept DXF type meet the
 * groups a file gave, and which tables a document holds and in what order. The lookup functions
 * scan these arrays by name. mergeKept walks the file's kept groups in their order. It replaces,
 * keeps or bit-merges each group the host claims, using the host's first unused group of the same
 * code. It passes through unclaimed groups and groups inside 102 braces, then appends host groups
 * that no kept group consumed.
 */
#include "host/dxf/dxf_types.h"

#include <algorithm>
#include <charconv>

namespace dxf {
namespace {

// Group 290 is listed as kOwned so that claimOf reports it as claimed even when the host writes
// none; the kOwned case then drops the file's 290. Example: a file layer with 290 0 that now plots
// comes back without 290.
constexpr ClaimedGroup kLayerClaims[] = {
    {70, Claim::kFlags, 1 | 4},  // frozen, locked: the host's; xref and other bits the file's
    {290, Claim::kOwned},        // written only when the layer does not plot
    {370, Claim::kDefault},
    {390, Claim::kDefault},
};
// kDefault still consumes the host's matching group, so it is not appended again. Each file 74
// pairs with the next unused host 74, in order.
constexpr ClaimedGroup kLinetypeClaims[] = {
    {70, Claim::kDefault}, {72, Claim::kDefault}, {74, Claim::kDefault},
    {40, Claim::kDefault},  // the file's pattern length, which may differ from the dashes' sum
};
// With mask 1, only the host's bit 1 replaces the file's; every other bit of 70 comes from the
// file.
constexpr ClaimedGroup kStyleClaims[] = {
    {70, Claim::kFlags, 1},  // shape file: the host's; vertical text and the rest the file's
    {71, Claim::kDefault},
    {42, Claim::kDefault},
};
constexpr ClaimedGroup kBlockRecordClaims[] = {
    {340, Claim::kDefault}, {70, Claim::kDefault}, {280, Claim::kDefault}, {281, Claim::kDefault},
};
constexpr ClaimedGroup kBlockClaims[] = {
    {8, Claim::kDefault}, {70, Claim::kDefault}, {1, Claim::kDefault}, {3, Claim::kDefault},
};
constexpr ClaimedGroup kEndBlockClaims[] = {{8, Claim::kDefault}};
constexpr ClaimedGroup kDictionaryClaims[] = {{281, Claim::kDefault}};

// Searched front to back and the first match wins. An empty claims span makes every group the host
// writes kOwned. madeByDocument is true for the types a document makes when the drawing lacks
// them. DICTIONARY maps a file's 360 onto the host's 350 entries.
constexpr TypeFacts kTypes[] = {
    // Table parts the host models: its own fields over what the file gave.
    {"TABLE", false, {}},
    {"LAYER", false, kLayerClaims},
    {"LTYPE", false, kLinetypeClaims},
    {"STYLE", false, kStyleClaims},
    {"BLOCK_RECORD", false, kBlockRecordClaims},
    {"BLOCK", true, kBlockClaims},
    {"ENDBLK", true, kEndBlockClaims},
    {"DICTIONARY", true, kDictionaryClaims, 360, 350},
    // Table parts and objects kept whole (as proxies) that the document makes when a drawing
    // lacks them.
    {"VPORT", true, {}},
    {"VIEW", true, {}},
    {"UCS", true, {}},
    {"APPID", true, {}},
    {"DIMSTYLE", true, {}},
    {"ACDBDICTIONARYWDFLT", true, {}},
    {"ACDBPLACEHOLDER", true, {}},
    {"LAYOUT", true, {}},
    {"MATERIAL", true, {}},
    {"MLEADERSTYLE", true, {}},
    {"MLINESTYLE", true, {}},
};

// The order here is the order documentTables gives writers for the tables a drawing did not keep.
// modelled is true only for LTYPE, LAYER, STYLE and BLOCK_RECORD.
constexpr TableFacts kTables[] = {
    {"VPORT", false}, {"LTYPE", true},  {"LAYER", true},    {"STYLE", true},        {"VIEW", false},
    {"UCS", false},   {"APPID", false}, {"DIMSTYLE", false}, {"BLOCK_RECORD", true},
};

// Fails on empty or non-numeric text, which sends the kFlags case in mergeKept to its fallback.
bool parseFlags(std::string_view text, int64_t& value)
{
    text = trim(text);
    return !text.empty() && std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

}  // namespace

// Returns null for any type not listed in kTypes; mergeKept then treats each host group as kOwned.
const TypeFacts* typeFacts(std::string_view type)
{
    for (const TypeFacts& facts : kTypes)
        if (facts.type == type)
            return &facts;
    return nullptr;
}

std::span<const TableFacts> documentTables() { return kTables; }

// Null for a name outside kTables. Callers then treat the table as one the host does not model.
const TableFacts* tableFacts(std::string_view name)
{
    for (const TableFacts& facts : kTables)
        if (facts.name == name)
            return &facts;
    return nullptr;
}

// native must be the host's groups in the order it writes them. Repeated codes pair up in order
// because take always returns the first unused match.
std::vector<OutGroup> mergeKept(const std::vector<Group>& native, const DxfGroupList& kept, const TypeFacts* facts)
{
    // An alias of 0 means none. family maps only the alias code. For a dictionary, family(360) is
    // 350, so a file's 360 entry takes the host's next 350 value and keeps code 360.
    const int alias = facts ? facts->alias : 0, aliasOf = facts ? facts->aliasOf : 0;
    auto family = [&](int code) { return code == alias && alias ? aliasOf : code; };
    // Returns false when the code is neither listed nor written by the host. The file's group then
    // passes through untouched.
    auto claimOf = [&](int code, Claim& claim, int& mask) {
        if (facts)
            for (const ClaimedGroup& c : facts->claims)
                if (c.code == code) {
                    claim = c.claim;
                    mask = c.mask;
                    return true;
                }
        claim = Claim::kOwned;
        return std::any_of(native.begin(), native.end(), [&](const Group& g) { return g.code == code; });
    };
    // used marks each host group once taken, so no host value goes out twice. The groups left
    // unmarked are appended after the file's groups.
    std::vector<bool> used(native.size(), false);
    auto take = [&](int code) -> const Group* {
        for (size_t i = 0; i < native.size(); ++i)
            if (!used[i] && native[i].code == code) {
                used[i] = true;
                return &native[i];
            }
        return nullptr;
    };

    std::vector<OutGroup> out;
    out.reserve(kept.size() + native.size());
    bool inBraces = false;
    for (const DxfGroup& g : kept) {
        if (g.code == 102) {
            // A 102 value starting with "{" opens an application's braces, and any other 102 value
            // closes them.
            inBraces = !g.value.empty() && g.value[0] == '{';
            out.push_back({g.code, g.value});
            continue;
        }
        Claim claim = Claim::kOwned;
        int mask = 0;
        if (inBraces || !claimOf(family(g.code), claim, mask)) {
            out.push_back({g.code, g.value});
            continue;
        }
        const Group* mine = take(family(g.code));
        switch (claim) {
        // When the host wrote no group of this code, the file's group is dropped.
        case Claim::kOwned:
            if (mine)
                out.push_back({g.code, mine->value});
            break;
        case Claim::kDefault:
            out.push_back({g.code, g.value});
            break;
        // With the layer mask 1|4 = 5, ours 1 and theirs 6, the result is (1 & 5) | (6 & ~5) = 1 |
        // 2 = 3.
        case Claim::kFlags: {
            int64_t theirs = 0, ours = 0;
            // When either value cannot be parsed, the host's value wins if the host wrote one;
            // otherwise the file's value goes out.
            if (!mine || !parseFlags(g.value, theirs) || !parseFlags(mine->value, ours)) {
                out.push_back({g.code, mine ? mine->value : std::string_view(g.value)});
                break;
            }
            out.push_back({g.code, {}, true, (ours & mask) | (theirs & ~static_cast<int64_t>(mask))});
            break;
        }
        }
    }
    // The host's groups that the file lacked follow all the file's groups, in the host's order.
    for (size_t i = 0; i < native.size(); ++i)
        if (!used[i])
            out.push_back({native[i].code, native[i].value});
    return out;
}

}  // namespace dxf
