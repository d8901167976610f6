// The skin information parts that records carry: the frame of a liner, rectangular or
// brush form (also the channel and thumb of sliders and scroll bars and the panel's
// background), the scroll bar's pieces, and the set of optional colours of a "colors"
// element.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "SkinValues.h"

namespace dom {
class Node;
}  // namespace dom

struct LinerFormInfo {
  virtual ~LinerFormInfo() = default;
  void ReadFromXMLNode(const dom::Node& element);
  // Puts the folder in front of a non-empty image name.
  virtual void SetSkinPath(const std::wstring& folder);

  int32_t separator = -1;
  std::wstring imageFile;
  OptionalColor tColor;
};

struct RectFormInfo {
  virtual ~RectFormInfo() = default;
  void ReadFromXMLNode(const dom::Node& element);
  // Puts the folder in front of the image name, also an empty one.
  virtual void SetSkinPath(const std::wstring& folder);

  std::wstring imageFile;
  OptionalColor bkColor;
  OptionalColor tColor;
  int32_t centerX = -1;
  int32_t centerY = -1;
};

struct BrushSkinInfo {
  virtual ~BrushSkinInfo() = default;
  void ReadFromXMLNode(const dom::Node& element);
  // Puts the folder in front of a non-empty image name.
  virtual void SetSkinPath(const std::wstring& folder);

  std::wstring imageFile;
  OptionalColor bkColor;
  OptionalColor tColor;
};

struct ScrollbarInfo {
  virtual ~ScrollbarInfo() = default;
  void ReadFromXMLNode(const dom::Node& element);
  // Puts the folder in front of all three image names, also empty ones.
  virtual void SetSkinPath(const std::wstring& folder);

  int32_t channelX = 0;
  int32_t channelY = 0;
  std::wstring leftImage;
  std::wstring rightImage;
  std::wstring thumbImage;
};

struct ColorsInfo {
  void ReadFromXMLNode(const dom::Node& colors);

  OptionalColor text;
  OptionalColor textBack;
  OptionalColor selText;
  OptionalColor selTextBack;
  OptionalColor border;
  OptionalColor readOnlyText;
  OptionalColor background;
  OptionalColor highlight;
};

// Helpers of the record readers: an attribute that is present sets a value.
bool ReadColorAttribute(const dom::Node& element, const wchar_t* name, COLORREF& color);
bool ReadColorAttribute(const dom::Node& element, const wchar_t* name, OptionalColor& color);
bool ReadDecimalAttribute(const dom::Node& element, const wchar_t* name, int32_t& value);
