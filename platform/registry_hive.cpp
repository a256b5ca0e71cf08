/*
 * Stores keys flat in keys_, with entry 0 as the root. Each key holds its parent index, an offset
 * and length into the shared names_ buffer of upper-cased names, and an index into data_ for its
 * values. Children are found through slots_, an open-addressing table keyed by parent and folded
 * name. Each slot holds a key index plus one, so 0 marks an empty slot. Only keys added by addKey
 * get values; keys that exist only as parents share noValues_.
 */
#include "platform/registry_hive.h"

#include "platform/wide_text.h"

namespace platform {

namespace {

// Calls visit(component) for each non-empty component between backslashes; stops early when
// visit returns false.
template <class Visit>
bool forEachComponent(std::wstring_view path, Visit visit) {
  std::size_t start = 0;
  // "A\\B\\" visits "A" and "B". The loop stops once start passes the end, and empty components
  // between doubled or trailing backslashes are skipped.
  while (start <= path.size()) {
    std::size_t end = path.find(L'\\', start);
    if (end == std::wstring_view::npos) end = path.size();
    if (end > start && !visit(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

const RegistryValue* RegistryKeyData::findValue(std::wstring_view name) const {
  // Names are matched case-insensitively by upper-casing Latin-1 letters on both store and lookup.
  const auto found = valuesByFoldedName.find(toUpperLatin1(name));
  return found == valuesByFoldedName.end() ? nullptr : &found->second;
}

// Starts with 16 slots; doubling keeps the count a power of two, which findSlot's mask relies on.
RegistryHive::RegistryHive() : keys_{Key{kNone, 0, 0, kNone}}, slots_(16, 0) {}

std::size_t RegistryHive::slotHash(std::uint32_t parent, std::wstring_view foldedName) {
  // Mixes the parent index and each character by xor-then-multiply, then folds high bits down so
  // the mask's low bits vary.
  std::uint64_t hash = 14695981039346656037ull ^ parent;
  for (wchar_t c : foldedName) hash = (hash ^ static_cast<std::uint32_t>(c)) * 1099511628211ull;
  return static_cast<std::size_t>(hash ^ (hash >> 29));
}

std::size_t RegistryHive::findSlot(std::uint32_t parent, std::wstring_view foldedName) const {
  const std::size_t mask = slots_.size() - 1;
  // Linear probing wraps through the mask. It always reaches an empty slot because addChild keeps
  // the table at most half full.
  for (std::size_t slot = slotHash(parent, foldedName) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t entry = slots_[slot];
    if (entry == 0) return slot;
    const Key& key = keys_[entry - 1];
    // Both parent and name must match, since the same name recurs under different parents.
    if (key.parent == parent && nameOf(key) == foldedName) return slot;
  }
}

std::uint32_t RegistryHive::findChild(std::uint32_t parent, std::wstring_view foldedName) const {
  const std::uint32_t entry = slots_[findSlot(parent, foldedName)];
  return entry == 0 ? kNone : entry - 1;
}

void RegistryHive::grow() {
  // The table doubles and every entry is re-inserted, because each slot position depends on the
  // mask.
  std::vector<std::uint32_t> old(slots_.size() * 2, 0);
  old.swap(slots_);
  for (std::uint32_t entry : old) {
    if (entry != 0) slots_[findSlot(keys_[entry - 1].parent, nameOf(keys_[entry - 1]))] = entry;
  }
}

std::uint32_t RegistryHive::addChild(std::uint32_t parent, std::wstring_view foldedName) {
  // Grows before probing, since growing moves slots. With 16 slots and 8 keys (root plus 7
  // children), (8+1)*2 = 18 > 16 triggers growth to 32.
  if ((keys_.size() + 1) * 2 > slots_.size()) grow();
  const std::size_t slot = findSlot(parent, foldedName);
  // An existing child is returned, so repeated paths share one key.
  if (slots_[slot] != 0) return slots_[slot] - 1;
  keys_.push_back(Key{parent, static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(foldedName.size()), kNone});
  names_ += foldedName;
  // Stores the new index plus one, keeping 0 free as the empty marker.
  slots_[slot] = static_cast<std::uint32_t>(keys_.size());
  return static_cast<std::uint32_t>(keys_.size() - 1);
}

RegistryKeyData& RegistryHive::addKey(std::wstring_view path) {
  // Parents exist implicitly, as in the real registry, even when the file lists only leaves.
  std::uint32_t index = 0;
  // Starts from the root at index 0, so an empty path resolves to the root key.
  forEachComponent(path, [&](std::wstring_view component) {
    index = addChild(index, toUpperLatin1(component));
    return true;
  });
  Key& key = keys_[index];
  // Value storage is made on first addKey of a path; later calls return the same data.
  if (key.data == kNone) {
    key.data = static_cast<std::uint32_t>(data_.size());
    data_.emplace_back();
  }
  return data_[key.data];
}

void RegistryHive::setValue(RegistryKeyData& key, std::wstring_view name, RegistryValue value) {
  // A later value with the same case-folded name replaces the earlier one.
  key.valuesByFoldedName.insert_or_assign(toUpperLatin1(name), std::move(value));
}

std::uint32_t RegistryHive::findPath(std::wstring_view path) const {
  std::uint32_t index = 0;
  const bool found = forEachComponent(path, [&](std::wstring_view component) {
    index = findChild(index, toUpperLatin1(component));
    return index != kNone;
  });
  // Any missing component makes the whole path absent.
  return found ? index : kNone;
}

const RegistryKeyData* RegistryHive::findKey(std::wstring_view path) const {
  const std::uint32_t index = findPath(path);
  if (index == kNone) return nullptr;
  const std::uint32_t data = keys_[index].data;
  // A key that exists only as a parent of listed keys opens with no values.
  return data == kNone ? &noValues_ : &data_[data];
}

}  // namespace platform
