/*
 * Checks a drawing file's framing and CRCs and records where its parts lie, without loading any
 * object. scan resets the Layout and runs one Scanner, which walks the bytes in a fixed order:
 * magic number, format version and header variables with their CRC, the class table, the kept DXF
 * data from version 2 on, the records, and finally the end marker. Each step moves a shared
 * position forward. Every problem goes through report, which keeps the first damage and, when a
 * list is given, collects each one. The record views and the kept data in the Layout point into
 * the scanned bytes, so those bytes must outlive it.
 */
#include "host/filer/drawing_file_format.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "host/db/handle.h"
#include "host/filer/mapped_file.h"
#include "host/filer/memory_dwg_filer.h"
#include "host/ut/crc32.h"
#include "host/ut/strings.h"

namespace cadb {

// Uppercase hex with no prefix and no leading zeros, the form messages use for handles; 24 chars
// hold the 16 digits of any 64-bit value and the terminator.
std::string handleText(uint64_t handle)
{
    char text[24];
    std::snprintf(text, sizeof text, "%" PRIX64, handle);
    return text;
}

std::string Damage::text() const
{
    // Record 0 marks the header, the class table or the end marker, whose causes already begin
    // with the name of their part.
    if (record == 0)
        return cause;
    return "record " + std::to_string(record) + " (handle " + handleText(handle) + "): " + cause;
}

namespace {
uint32_t crcOf(const uint8_t* data, size_t size)
{
    return cadhostCrc32(data, size);
}

// memcpy reads a value at any offset, which matters because fields in the file sit at unaligned
// positions.
template <class T>
T load(const uint8_t* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Fixed width with a prefix: 0x1A3 becomes "0x000001A3".
std::string hex32(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08" PRIX32, v);
    return text;
}

// readString hands back a buffer that the caller frees with acutDelBuffer; a null text reads as
// the empty string.
std::wstring readText(MemoryDwgFiler& filer)
{
    wchar_t* text = nullptr;
    filer.readString(&text);
    std::wstring out = text ? text : L"";
    acutDelBuffer(text);
    return out;
}

// One Scanner serves one scan call: data and size span the whole file, first and all come from
// scan's arguments, and damaged is set by the first report.
struct Scanner {
    const uint8_t* data;
    size_t size;
    Layout& layout;
    Damage* first;
    std::vector<Damage>* all;
    bool checkCrc;
    MappedFile* file;
    bool damaged = false;

    // Returns false when the scan must stop (first-damage mode, or framing lost).
    bool report(uint64_t record, uint64_t handle, size_t offset, std::string cause, bool framingLost)
    {
        // Only the first damage is copied to *first. The return is true only when collecting and
        // the framing is still known, which lets the caller skip one record and go on: a CRC
        // mismatch continues, a lost tag stops.
        Damage d{record, handle, offset, std::move(cause)};
        if (!damaged && first)
            *first = d;
        damaged = true;
        if (all)
            all->push_back(std::move(d));
        return all != nullptr && !framingLost;
    }

    // Damage the scan could step past still makes the result eCorruptRecord.
    Acad::ErrorStatus status() const { return damaged ? Acad::eCorruptRecord : Acad::eOk; }

    // A record that runs past the end: the file is truncated unless it still ends with a sound
    // end marker, when the record's own tag or size fields are what is damaged.
    std::string cutShort() const
    {
        // 13 bytes: the tag, an 8-byte count and a CRC. In a 1000-byte file the marker starts at
        // byte 987, and its CRC over bytes 987 to 995 sits at byte 996.
        const size_t marker = 1 + 8 + 4;
        // Without CRC checking, a matching tag byte alone counts as a sound marker.
        bool markerFollows = size >= marker && data[size - marker] == kEndTag &&
                             (!checkCrc || load<uint32_t>(data + size - 4) == crcOf(data + size - marker, 9));
        return markerFollows ? "its size runs past the end marker: the record is damaged"
                             : "the file ends inside the record: it is truncated";
    }

    Acad::ErrorStatus run()
    {
        size_t pos = 0;
        if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
            report(0, 0, 0, "header: not a drawing file (the magic number is missing)", true);
            return Acad::eBadFileHeader;
        }
        pos = sizeof kMagic;
        // Eight bytes follow the magic: the format version and the size of the header variables.
        if (size - pos < 8) {
            report(0, 0, pos, "header: the file ends inside the header: it is truncated", true);
            return Acad::eBadFileHeader;
        }
        layout.formatVersion = load<uint32_t>(data + pos);
        uint32_t varSize = load<uint32_t>(data + pos + 4);
        pos += 8;
        // Version 0 and versions newer than kFormatVersion are refused; offset 8 is where the
        // version lies.
        if (layout.formatVersion == 0 || layout.formatVersion > kFormatVersion) {
            report(0, 0, 8,
                   "header: format version " + std::to_string(layout.formatVersion) +
                       " is not one this host reads (it reads 1 to " + std::to_string(kFormatVersion) + ")",
                   true);
            return Acad::eBadFileHeader;
        }
        // 68 bytes, ending where namedObjects ends below. A larger varSize is accepted and its
        // extra bytes are skipped. The checks run in an order that keeps the unsigned subtractions
        // from wrapping, and the last one leaves room for the 4-byte CRC.
        constexpr uint32_t kKnownVarSize = 8 + 8 + 8 + 2 + 2 + 5 * 8;
        if (varSize < kKnownVarSize || varSize > size - pos || size - pos - varSize < 4) {
            report(0, 0, pos, "header: the file ends inside the header: it is truncated", true);
            return Acad::eBadFileHeader;
        }
        const uint8_t* v = data + pos;
        HeaderVariables& h = layout.header;
        h.handseed = load<uint64_t>(v);
        h.userr1 = load<double>(v + 8);
        h.userr2 = load<double>(v + 16);
        h.lunits = load<int16_t>(v + 24);
        h.luprec = load<int16_t>(v + 26);
        h.blockTable = load<uint64_t>(v + 28);
        h.layerTable = load<uint64_t>(v + 36);
        h.linetypeTable = load<uint64_t>(v + 44);
        h.textStyleTable = load<uint64_t>(v + 52);
        h.namedObjects = load<uint64_t>(v + 60);
        pos += varSize;
        // The header CRC covers everything from byte 0, magic included, to the end of the
        // variables.
        uint32_t stored = load<uint32_t>(data + pos);
        uint32_t computed = crcOf(data, pos);
        if (checkCrc && stored != computed) {
            report(0, 0, pos, "header: CRC-32 mismatch (stored " + hex32(stored) + ", computed " + hex32(computed) +
                                  "): the header is damaged", true);
            return Acad::eBadFileHeader;
        }
        pos += 4;
        // Version 1 files have no kept DXF block, so their records follow the class table
        // directly. A false from either step means the framing is lost and no record can be found.
        if (!scanClasses(pos) || (layout.formatVersion >= 2 && !scanKept(pos)))
            return Acad::eCorruptRecord;
        scanRecords(pos);
        return status();
    }

    bool scanClasses(size_t& pos)
    {
        // The class table CRC covers the count and every entry.
        size_t start = pos;
        if (size - pos < 4)
            return report(0, 0, pos, "class table: the file ends inside it: it is truncated", true);
        uint32_t count = load<uint32_t>(data + pos);
        // An entry takes at least four empty texts, the flags and versions: 29 bytes.
        if (count > kMaxClasses)
            return report(0, 0, pos, "class table: " + std::to_string(count) + " classes are more than a file holds: it is damaged", true);
        // Checked before resize, so a damaged count cannot cause a huge allocation: 100 bytes left
        // after the count allow at most 3 entries.
        if (count > (size - pos - 4) / 29)
            return report(0, 0, pos, "class table: the file ends inside it: it is truncated", true);
        // No database is passed, since the entries hold only texts and numbers.
        MemoryDwgFiler filer(AcDb::kFileFiler, nullptr, data + pos + 4, size - pos - 4);
        layout.classes.resize(count);
        for (AcDbProxyClassRecord& c : layout.classes) {
            c.className = readText(filer);
            c.dxfName = readText(filer);
            c.parentName = readText(filer);
            c.appName = readText(filer);
            filer.readUInt32(&c.proxyFlags);
            filer.readInt32(&c.dwgVersion);
            filer.readInt32(&c.maintenanceVersion);
            int8_t flags = 0;
            filer.readInt8(&flags);
            // Only bit 0 of the flags byte is used.
            c.isEntity = flags & 1;
            // Checked after each entry, so an overrun stops at the entry that runs out of bytes.
            if (filer.filerStatus() != Acad::eOk)
                return report(0, 0, pos, "class table: the file ends inside it: it is truncated", true);
        }
        // position is the number of bytes the entries took.
        pos += 4 + filer.position();
        if (size - pos < 4)
            return report(0, 0, pos, "class table: the file ends inside it: it is truncated", true);
        uint32_t stored = load<uint32_t>(data + pos);
        uint32_t computed = crcOf(data + start, pos - start);
        if (checkCrc && stored != computed)
            return report(0, 0, pos, "class table: CRC-32 mismatch (stored " + hex32(stored) + ", computed " +
                                         hex32(computed) + "): the class table is damaged", true);
        pos += 4;
        return true;
    }

    bool scanKept(size_t& pos)
    {
        // 8 bytes for the length field and the CRC, so even empty kept data need 8 bytes.
        if (size - pos < 8)
            return report(0, 0, pos, "kept DXF data: the file ends inside them: they are truncated", true);
        uint32_t length = load<uint32_t>(data + pos);
        // Comparing against the remainder minus 8 keeps the CRC at pos + 4 + length inside the
        // file.
        if (length > size - pos - 8)
            return report(0, 0, pos, "kept DXF data: the file ends inside them: they are truncated", true);
        uint32_t stored = load<uint32_t>(data + pos + 4 + length);
        uint32_t computed = crcOf(data + pos, 4 + length);
        if (checkCrc && stored != computed)
            return report(0, 0, pos, "kept DXF data: CRC-32 mismatch (stored " + hex32(stored) + ", computed " +
                                         hex32(computed) + "): they are damaged", true);
        // The kept data point into the scanned bytes; they are not copied.
        layout.kept = data + pos + 4;
        layout.keptSize = length;
        pos += 8 + length;
        return true;
    }

    void scanRecords(size_t pos)
    {
        // number counts every record started, damaged ones too, so message numbers follow file
        // order and can be matched against the end marker's count.
        uint64_t number = 0;
        for (;;) {
            if (pos >= size) {
                report(0, 0, pos,
                       "the file ends after record " + std::to_string(number) + " without its end marker: it is truncated",
                       true);
                return;
            }
            uint8_t tag = data[pos];
            if (tag == kEndTag) {
                scanEnd(pos, number);
                return;
            }
            // The count goes up before the tag check, so a damaged tag is named as the record that
            // should have started there.
            ++number;
            if (tag != kRecordTag) {
                // The handle bytes after a damaged tag are likely intact: name them when present.
                report(number, size - pos >= 13 ? load<uint64_t>(data + pos + 5) : 0, pos,
                       "no record starts at offset " + std::to_string(pos) + " (tag byte " + std::to_string(tag) +
                           "): the record's tag is damaged",
                       true);
                return;
            }
            // 30 bytes, the 26-byte prefix plus the CRC, are the least a record with empty data
            // takes.
            if (size - pos < kRecordPrefixSize + 4) {
                report(number, size - pos >= 13 ? load<uint64_t>(data + pos + 5) : 0, pos, cutShort(), true);
                return;
            }
            RecordView r;
            r.number = number;
            r.offset = pos;
            r.classIndex = load<uint32_t>(data + pos + 1);
            r.handle = load<uint64_t>(data + pos + 5);
            r.owner = load<uint64_t>(data + pos + 13);
            r.flags = data[pos + 21];
            r.size = load<uint32_t>(data + pos + 22);
            size_t end = pos + kRecordPrefixSize;
            // Comparing against size - end avoids overflow in end + r.size.
            if (r.size > size - end) {
                report(number, r.handle, pos, cutShort(), true);
                return;
            }
            r.data = data + end;
            end += r.size;
            // Graphics add a 4-byte size and their bytes, both inside the record's CRC.
            if (r.flags & kFlagGraphics) {
                if (size - end < 4) {
                    report(number, r.handle, pos, cutShort(), true);
                    return;
                }
                r.graphicsSize = load<uint32_t>(data + end);
                end += 4;
                if (r.graphicsSize > size - end) {
                    report(number, r.handle, pos, cutShort(), true);
                    return;
                }
                r.graphics = data + end;
                end += r.graphicsSize;
            }
            if (size - end < 4) {
                report(number, r.handle, pos, cutShort(), true);
                return;
            }
            uint32_t stored = load<uint32_t>(data + end);
            // The record CRC covers everything from the tag through the graphics.
            uint32_t computed = crcOf(data + pos, end - pos);
            // pos moves past the record before any check, so a record with a bad CRC or bad
            // content is skipped whole and a collecting scan resumes at the next tag.
            pos = end + 4;
            if (file)
                file->passed(data + pos);
            if (checkCrc && stored != computed) {
                if (!report(number, r.handle, r.offset,
                            "CRC-32 mismatch (stored " + hex32(stored) + ", computed " + hex32(computed) +
                                "): the record is damaged",
                            false))
                    return;
                continue;
            }
            std::string problem;
            // Content checks run only on records whose CRC matches, and the first failing check
            // names the problem. For example, flags 8 fall outside kKnownFlags (7).
            if (r.classIndex >= layout.classes.size())
                problem = "class index " + std::to_string(r.classIndex) + " is not in the class table (" +
                          std::to_string(layout.classes.size()) + " classes)";
            else if (r.handle == 0)
                problem = "the record has the null handle";
            else if (!AcDbHandle(r.handle).isUsable() || r.owner >= AcDbHandle::kLimit)
                problem = std::string(r.owner >= AcDbHandle::kLimit ? "its owner's" : "its") +
                          " handle is at or above " + AcDbHandle::kLimitText + ", where usable handles end";
            else if (r.flags & ~kKnownFlags)
                problem = "unknown record flags " + std::to_string(r.flags);
            else if (r.flags & kFlagErased)
                problem = "the record is marked erased (files never hold erased objects)";
            // A record with a problem is left out of layout.records, and a collecting scan goes
            // on.
            if (!problem.empty()) {
                if (!report(number, r.handle, r.offset, problem, false))
                    return;
                continue;
            }
            layout.records.push_back(r);
        }
    }

    void scanEnd(size_t pos, uint64_t number)
    {
        if (size - pos < 1 + 8 + 4) {
            report(0, 0, pos, "end marker: the file ends inside it: it is truncated", true);
            return;
        }
        uint64_t count = load<uint64_t>(data + pos + 1);
        uint32_t stored = load<uint32_t>(data + pos + 9);
        uint32_t computed = crcOf(data + pos, 9);
        if (checkCrc && stored != computed) {
            report(0, 0, pos, "end marker: CRC-32 mismatch (stored " + hex32(stored) + ", computed " + hex32(computed) +
                                  "): the end marker is damaged", true);
            return;
        }
        // Damaged records are counted too, so a mismatch here means whole records are missing.
        if (count != number) {
            report(0, 0, pos,
                   "end marker: the file holds " + std::to_string(number) + " records but was written with " +
                       std::to_string(count) + ": records are missing",
                   true);
            return;
        }
        // The marker must end the file: with 2 bytes after it, those bytes are reported at pos +
        // 13.
        if (pos + 13 != size)
            report(0, 0, pos + 13, "end marker: " + std::to_string(size - pos - 13) + " bytes follow the end marker: the file is damaged", true);
    }
};
}  // namespace

Acad::ErrorStatus scan(const uint8_t* data, size_t size, Layout& layout, Damage* first, std::vector<Damage>* allDamage,
                       bool checkCrc, MappedFile* file)
{
    // The Layout is reset so nothing from an earlier scan remains.
    layout = Layout{};
    Scanner scanner{data, size, layout, first, allDamage, checkCrc, file};
    return scanner.run();
}

}  // namespace cadb
