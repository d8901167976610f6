// Rebuilding the navigation pack at the head of every VOBU once a domain is imported and
// its cells assigned: presentation control (VOBU times, a menu's buttons) and data search
// information (sectors, cell identity, links to neighbouring VOBUs, synchronisation).
// Links and synchronisation are found with cursors that only move forward, so the work
// grows linearly with the number of VOBUs.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "AuthorModel.h"

// One button of the chain that owns a source vob, in the chain's order.
struct NavButton {
  const ButtonSpec* def = nullptr;  // its name and the data the menu stream gave it
  uint8_t command[8] = {};  // the button's one instruction, or the jump to its block
};


struct NavVobPlan {
  const SourceVob* vob = nullptr;
  // The substream (0-31) of each subpicture stream of the domain, -1 when it has none.
  std::vector<int> subpictureSubstreams;
  std::vector<NavButton> buttons;  // empty when the owning chain has none
  // Button groups: the allowed display modes in order and the substream of the chain's
  // first subpicture stream in each (-1 none).
  int groupCount = 0;
  int groupMode[3] = {0, 0, 0};
  int groupSubstream[3] = {-1, -1, -1};
};

struct NavDomainPlan {
  std::string baseName;
  int mode = 0;  // ImportMode
  int ticksPerSecond = 90000;
  // The stream record slot of each audio stream of the domain, -1 when unmatched.
  std::vector<int> audioSlots;
  std::vector<NavVobPlan> vobs;
};

// Fills the 2048 bytes of every navigation pack of one source vob, VOBU by VOBU.
// Returns 0 or the error number it logged; the sink receives each pack.
class NavPackSink {
 public:
  virtual ~NavPackSink() {}
  virtual int Put(const VobuEntry& vobu, const uint8_t* pack) = 0;
};
int BuildNavPacks(const NavDomainPlan& domain, const NavVobPlan& plan, NavPackSink& sink);

// Rewrites every navigation pack of the domain's VOB files in place.
int FixNavPacks(const NavDomainPlan& domain);

// The values the link tables hold.
const uint32_t kLinkNone = 0x3FFFFFFF;
const uint32_t kLinkNoVideo = 0xBFFFFFFF;
const uint32_t kLinkVideo = 0x80000000;
