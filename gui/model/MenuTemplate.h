// The menu templates of the menu step: "No menu" (the titles play one after another) and
// "Default menu" (the menu pages are shown, edited and built). Their thumbnails are
// bitmap resources 103 and 104 of the program (320 x 180, 24 bits), drawn by the
// model's picture generator at build time.
#pragma once

#include <cstdint>
#include <memory>

class CDibBitmap;

class CMenuTemplate {
 public:
  static constexpr int32_t kNoMenu = 0;
  static constexpr int32_t kDefaultMenu = 1;

  // Takes the next value of the program-wide template counter (the first template gets 1).
  CMenuTemplate();
  virtual ~CMenuTemplate() = default;
  CMenuTemplate(const CMenuTemplate&) = delete;
  CMenuTemplate& operator=(const CMenuTemplate&) = delete;

  virtual int32_t GetKind() const = 0;
  // A new bitmap from the program's resources, owned by the caller; none when the
  // resource is missing.
  virtual std::unique_ptr<CDibBitmap> GetThumbnail() const = 0;
  virtual const wchar_t* GetName() const = 0;

  int32_t GetId() const { return id_; }

 private:
  int32_t id_;
};

class CNoMenuTemplate final : public CMenuTemplate {
 public:
  static constexpr unsigned kThumbnailResource = 103;
  int32_t GetKind() const override { return kNoMenu; }
  std::unique_ptr<CDibBitmap> GetThumbnail() const override;
  const wchar_t* GetName() const override { return L"No menu"; }
};

class CDefaultMenuTemplate final : public CMenuTemplate {
 public:
  static constexpr unsigned kThumbnailResource = 104;
  int32_t GetKind() const override { return kDefaultMenu; }
  std::unique_ptr<CDibBitmap> GetThumbnail() const override;
  const wchar_t* GetName() const override { return L"Default menu"; }
};
