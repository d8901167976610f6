/*
 * Maps the model's numeric codes to fixed text and builds empty chain lists and menu sets with
 * their attribute pointers in place. A titles list owns its attributes, while all language units
 * of a menu set share the set's one block.
 */
#include "AuthorModel.h"

const char* DomainName(int kind) {
  switch (kind) {
    case kDomainVts: return "VTS";
    case kDomainVtsm: return "VTSM";
    case kDomainVmgm: return "VMGM";
  }
  return "?";
}

const char* EntryName(int number) {
  static const char* const names[] = {"title", "root", "subtitle", "audio", "angle", "ptt"};
  // Numbers start at 2, so 7 reads names[5], "ptt".
  return number >= kEntryFirst && number <= kEntryLast ? names[number - kEntryFirst] : "";
}

const char* DisplayModeName(int mode) {
  static const char* const names[] = {"normal", "widescreen", "letterbox", "panscan"};
  return mode >= 0 && mode < kDisplayModes ? names[mode] : "";
}

std::unique_ptr<PgcList> NewTitlesList() {
  auto list = std::make_unique<PgcList>();
  list->kind = kDomainVts;
  list->ownAttributes = std::make_unique<DomainAttributes>();
  list->attributes = list->ownAttributes.get();
  return list;
}

std::unique_ptr<MenuSet> NewMenuSet(int kind) {
  auto set = std::make_unique<MenuSet>();
  set->kind = kind;
  return set;
}

MenuLanguageUnit& AddLanguageUnit(MenuSet& set) {
  set.units.push_back(std::make_unique<MenuLanguageUnit>());
  MenuLanguageUnit& unit = *set.units.back();
  unit.list.kind = set.kind;
  // The pointer leads into the set itself, so the MenuSet must stay at its address while its units
  // are in use.
  unit.list.attributes = &set.attributes;
  return unit;
}
