// Detected video attributes go into a domain through the model's setters.
#pragma once

#include "AuthorModel.h"
#include "VideoScanner.h"

// Detected video attributes go into a domain through the model's setters.
class DomainAttributeSink : public ImportAttributeSink {
 public:
  explicit DomainAttributeSink(DomainAttributes& domain) : domain_(domain) {}
  void SetMpegFormat(int format) override;
  void SetTvSystem(int system) override;
  void SetAspect(int aspect) override;
  void SetFrameRate(int code) override;
  void SetResolution(int width, int height) override;
  int Aspect() const override;
  int TvSystem() const override;
  int FrameRate() const override;

 private:
  DomainAttributes& domain_;
};

