/*
 * Passes detected video attributes to SetVideoAttribute for one domain and reads current values
 * straight from its video array. The domain is held by reference and must outlive the sink.
 */
#include "DomainAttributeSink.h"

#include "AttributeSetters.h"

void DomainAttributeSink::SetMpegFormat(int format) { SetVideoAttribute(domain_, kVideoMpeg, format); }
void DomainAttributeSink::SetTvSystem(int system) { SetVideoAttribute(domain_, kVideoTvSystem, system); }
void DomainAttributeSink::SetAspect(int aspect) { SetVideoAttribute(domain_, kVideoAspect, aspect); }
void DomainAttributeSink::SetFrameRate(int code) { SetVideoAttribute(domain_, kVideoFrameRate, code); }
void DomainAttributeSink::SetResolution(int width, int height) {
  // Width 720 gives 1, 704 gives 2, 352x576 gives 3 and 352x240 gives 4.
  int resolution = width > 704 ? 1 : width > 352 ? 2 : height >= 384 ? 3 : 4;
  SetVideoAttribute(domain_, kVideoResolution, resolution);
  // An already known TV system is kept. Otherwise height 480 gives 1 and 576 gives 2.
  if (domain_.video[kVideoTvSystem] == 0) {
    if (height % 5 == 0) SetVideoAttribute(domain_, kVideoTvSystem, 1);
    else if (height % 9 == 0) SetVideoAttribute(domain_, kVideoTvSystem, 2);
  }
}
int DomainAttributeSink::Aspect() const { return domain_.video[kVideoAspect]; }
int DomainAttributeSink::TvSystem() const { return domain_.video[kVideoTvSystem]; }
int DomainAttributeSink::FrameRate() const { return domain_.video[kVideoFrameRate]; }
