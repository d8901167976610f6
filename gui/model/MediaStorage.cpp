/*
 * Opens media files into assets, owns those assets by id, and writes them to or rebuilds them from
 * project XML. A video goes through the shared decoder cache, which supplies its thumbnail and
 * properties, while a still uses a temporary decoder. Both then enter the map through SetAt and
 * push the id counter past their id. Loading first clears the library, then reopens each file
 * under its saved id, so links held by id still resolve. XML helpers throw on failure, whereas
 * files that do not open are reported by return code.
 */
#include "MediaStorage.h"

#include <windows.h>

#include <cwchar>

#include "AspectRatio.h"
#include "CodecAttrResolver.h"
#include "ComUtil.h"
#include "ImageAsset.h"
#include "MsXmlGuids.h"
#include "Nollex.h"
#include "VideoAsset.h"

// Starts at 1, which keeps generated ids clear of the -1 that Lookup treats as no asset.
int32_t CMediaStorage::nextAssetId_ = 1;

namespace {

// Builds the cache key for GetAVSeek. A null path becomes an empty key, and the conversion works
// in place on the string's own buffer.
std::wstring LowerCase(const wchar_t* path) {
  std::wstring key = path ? path : L"";
  if (!key.empty()) CharLowerBuffW(&key[0], (DWORD)key.size());
  return key;
}

// Any other code becomes 1:1, which SaveToXML in turn writes as an empty DAR element.
AspectPair AspectOfCode(int32_t code) {
  if (code == kAspect16x9) return AspectPair(16, 9);
  if (code == kAspect4x3) return AspectPair(4, 3);
  return AspectPair(1, 1);
}

// DOM helpers: every failure throws com::Error.
com::Ptr<IXMLDOMElement> NewElement(IXMLDOMDocument* doc, const wchar_t* name) {
  com::Ptr<IXMLDOMElement> element;
  com::CheckPtr(doc->createElement(com::Bstr(name).Get(), element.Put()), element);
  return element;
}

// appendChild also returns a counted reference to the added node; the local pointer takes it so
// that it is released here.
void Append(IXMLDOMNode* parent, IXMLDOMNode* child) {
  com::Ptr<IXMLDOMNode> added;
  com::Check(parent->appendChild(child, added.Put()));
}

com::Ptr<IXMLDOMElement> AppendTextElement(IXMLDOMDocument* doc, IXMLDOMElement* parent, const wchar_t* name,
                                           const std::wstring& text) {
  com::Ptr<IXMLDOMElement> element = NewElement(doc, name);
  Append(parent, element.Get());
  // An empty text leaves the element empty.
  if (!text.empty()) com::Check(element->put_text(com::Bstr(text).Get()));
  return element;
}

com::Ptr<IXMLDOMAttribute> NewAttribute(IXMLDOMDocument* doc, const wchar_t* name) {
  com::Ptr<IXMLDOMAttribute> attribute;
  com::CheckPtr(doc->createAttribute(com::Bstr(name).Get(), attribute.Put()), attribute);
  return attribute;
}

void SetAttributeValue(IXMLDOMAttribute* attribute, const std::wstring& value) {
  com::Variant v(value.c_str());
  com::Check(attribute->put_value(v.Get()));
}

// An attribute of the same name is replaced, and the old one comes back as a reference that must
// be released.
void AttachAttribute(IXMLDOMElement* element, IXMLDOMAttribute* attribute) {
  com::Ptr<IXMLDOMAttribute> replaced;
  com::Check(element->setAttributeNode(attribute, replaced.Put()));
}

std::wstring NodeName(IXMLDOMNode* node) {
  com::Bstr name;
  com::Check(node->get_nodeName(name.Put()));
  return name.Str();
}

std::wstring NodeText(IXMLDOMNode* node) {
  com::Bstr text;
  com::Check(node->get_text(text.Put()));
  return text.Str();
}

// A required attribute; a missing one throws E_POINTER and ends the project's reading.
std::wstring RequiredAttribute(IXMLDOMElement* element, const wchar_t* name) {
  com::Variant value;
  HRESULT hr = element->getAttribute(com::Bstr(name).Get(), value.Put());
  com::Check(hr);
  // A missing attribute gives S_FALSE, which is a success code and so is no failure to Check; it
  // has to be tested for separately.
  if (hr != S_OK || value.Get().vt != VT_BSTR) throw com::Error(E_POINTER, std::wstring());
  return value.Str();
}

// Copies the live node list into a vector of counted pointers, so callers can iterate without
// further calls on the list.
std::vector<com::Ptr<IXMLDOMNode>> ChildNodes(IXMLDOMNode* node) {
  std::vector<com::Ptr<IXMLDOMNode>> children;
  com::Ptr<IXMLDOMNodeList> list;
  com::CheckPtr(node->get_childNodes(list.Put()), list);
  long count = 0;
  com::Check(list->get_length(&count));
  for (long i = 0; i < count; ++i) {
    com::Ptr<IXMLDOMNode> child;
    com::CheckPtr(list->get_item(i, child.Put()), child);
    children.push_back(child);
  }
  return children;
}

}  // namespace

// FFmpeg 5.1 needs no registration of its formats and codecs.
CMediaStorage::CMediaStorage() = default;

CMediaStorage::~CMediaStorage() { RemoveAll(); }

void CMediaStorage::RaiseNextAssetId(int32_t id) {
  // With the counter at 5, id 9 moves it to 10 and id 3 leaves it alone. INT32_MAX is excluded
  // because adding one to it would overflow.
  if (id >= nextAssetId_ && id < INT32_MAX) nextAssetId_ = id + 1;
}

int CMediaStorage::AddVideoAsset(const wchar_t* path, CMediaAsset** asset) {
  int32_t id = nextAssetId_;
  // The id is taken before the file is opened, and the counter stops at INT32_MAX rather than
  // overflow.
  if (nextAssetId_ < INT32_MAX) ++nextAssetId_;
  return AddVideoAsset(path, asset, id);
}

int CMediaStorage::AddVideoAsset(const wchar_t* path, CMediaAsset** asset, int32_t id) {
  if (asset) *asset = nullptr;
  // The decoder is borrowed from the cache. It stays valid throughout this method because nothing
  // below asks the cache for another file.
  CAVSeek* seek = GetAVSeek(path);
  if (!seek) return 1;
  // Whether a varied picture turned up or not, the picture reached is the thumbnail.
  seek->SkipToVariedPicture();
  std::unique_ptr<CDibBitmap> thumbnail = seek->GetFrameDib();
  if (!thumbnail) return 1;
  // The thumbnail and the current position are both taken after the skip, so the stored position
  // belongs to the picture shown.
  auto video = std::make_unique<CVideoAsset>(id, seek->GetWidth(), seek->GetHeight(), seek->GetVideoCodecName(),
                                             seek->GetAudioCodecName(), seek->GetDemuxerName(), std::move(thumbnail),
                                             seek->GetCurrentPosition());
  video->SetPath(path);
  video->SetDuration(seek->GetDuration());
  AspectPair aspect = AspectOfCode(seek->GetAspectCode());
  video->SetDisplayAspect(aspect.width, aspect.height);
  video->SetInterlaced(seek->IsInterlaced());
  video->SetFieldOrder(seek->GetFieldOrder());
  video->SetStreamIndexes(seek->GetVideoStreamIndex(), seek->GetAudioStreamIndex());
  // The raw pointer is kept before the move, which leaves the unique_ptr null.
  CMediaAsset* added = video.get();
  SetAt(id, std::move(video));
  RaiseNextAssetId(id);
  if (asset) *asset = added;
  return 0;
}

int CMediaStorage::AddImageAsset(const wchar_t* path, CMediaAsset** asset) {
  int32_t id = nextAssetId_;
  if (nextAssetId_ < INT32_MAX) ++nextAssetId_;
  return AddImageAsset(path, asset, id);
}

int CMediaStorage::AddImageAsset(const wchar_t* path, CMediaAsset** asset, int32_t id) {
  // A local decoder closes its file on return and does not push an open video out of the cache.
  CAVSeek seek;
  if (!seek.Init(path)) return 1;
  std::unique_ptr<CDibBitmap> picture = seek.GetFrameDib();
  if (!picture) return 1;
  auto image = std::make_unique<CImageAsset>(id, std::move(picture));
  image->SetPath(path);
  CMediaAsset* added = image.get();
  SetAt(id, std::move(image));
  RaiseNextAssetId(id);
  if (asset) *asset = added;
  return 0;
}

CMediaAsset* CMediaStorage::Lookup(int32_t id) const {
  if (id == -1) return nullptr;
  auto it = assets_.find(id);
  return it == assets_.end() ? nullptr : it->second.get();
}

// An asset already stored under this id is destroyed, so pointers to it obtained from Lookup
// become invalid.
void CMediaStorage::SetAt(int32_t id, std::unique_ptr<CMediaAsset> asset) { assets_[id] = std::move(asset); }

void CMediaStorage::Remove(CMediaAsset* asset) {
  if (!asset) return;
  auto it = assets_.find(asset->GetId());
  // Comparing the pointer as well as the id leaves the map alone when another asset now holds that
  // id. Erasing destroys the object, so the caller's pointer is dead afterwards.
  if (it != assets_.end() && it->second.get() == asset) assets_.erase(it);
}

void CMediaStorage::RemoveAll() {
  assets_.clear();
  unopened_.clear();
  EmptyDecoderCache();
}

void CMediaStorage::EmptyDecoderCache() { decoders_.clear(); }

CAVSeek* CMediaStorage::GetAVSeek(const wchar_t* path) {
  const std::wstring key = LowerCase(path);
  // A hit does not move the decoder to the back. If a, b and c were opened in that order and a is
  // requested again, opening d still drops a.
  for (auto& decoder : decoders_)
    if (decoder->GetPath() == key) return decoder.get();
  auto decoder = std::make_unique<CAVSeek>();
  // Init runs before the list changes, so a file that fails to open evicts nothing.
  if (!decoder->Init(key.c_str())) return nullptr;
  decoders_.push_back(std::move(decoder));
  // Trimming follows the insertion: the newcomer is at the back and the front one goes, so the
  // pointer returned below refers to a decoder still in the list.
  if (decoders_.size() > kDecoderCacheSize) decoders_.pop_front();
  return decoders_.back().get();
}

std::vector<std::wstring> CMediaStorage::GetCachedPaths() const {
  std::vector<std::wstring> paths;
  for (const auto& decoder : decoders_) paths.push_back(decoder->GetPath());
  return paths;
}

void CMediaStorage::SaveToXML(IXMLDOMElement* parent) const {
  com::Ptr<IXMLDOMDocument> doc;
  com::CheckPtr(parent->get_ownerDocument(doc.Put()), doc);
  // The map iterates in ascending id order, which fixes the order of the elements in the project
  // file.
  for (const auto& entry : assets_) {
    const CMediaAsset* asset = entry.second.get();
    com::Ptr<IXMLDOMElement> info = NewElement(doc.Get(), L"AssetInfo");
    com::Ptr<IXMLDOMAttribute> type = NewAttribute(doc.Get(), L"type");
    AppendTextElement(doc.Get(), info.Get(), L"Path", asset->GetPath());
    switch (asset->GetType()) {
      case kAssetTypeVideo: {
        SetAttributeValue(type.Get(), L"video");
        const CVideoAsset* video = dynamic_cast<const CVideoAsset*>(asset);
        const AspectPair aspect = video ? video->GetDisplayAspect() : AspectPair(1, 1);
        // Only these two ratios have a text form; others are saved as an empty element.
        const wchar_t* dar = aspect == AspectPair(16, 9) ? L"16:9" : aspect == AspectPair(4, 3) ? L"4:3" : L"";
        AppendTextElement(doc.Get(), info.Get(), L"DAR", dar);
        AppendTextElement(doc.Get(), info.Get(), L"IL", video && video->IsInterlaced() ? L"true" : L"false");
        break;
      }
      case kAssetTypeAudio: SetAttributeValue(type.Get(), L"audio"); break;
      case kAssetTypeImage: SetAttributeValue(type.Get(), L"image"); break;
      default:
        LogMsgW(L"CMediaStorage::SaveToXML - asset skipped while saving project.\n");
        // This continues the asset loop, not the switch. The element has not been appended yet, so
        // the skipped asset leaves no trace in the document.
        continue;
    }
    Append(parent, info.Get());
    AttachAttribute(info.Get(), type.Get());
    com::Ptr<IXMLDOMAttribute> aid = NewAttribute(doc.Get(), L"aid");
    SetAttributeValue(aid.Get(), std::to_wstring(asset->GetId()));
    AttachAttribute(info.Get(), aid.Get());
  }
}

void CMediaStorage::LoadFromXML(IXMLDOMElement* parent) {
  // Clearing first also empties the list of unopened paths, so that list describes this load
  // alone. An exception further down leaves the assets read so far in place.
  RemoveAll();
  for (const com::Ptr<IXMLDOMNode>& node : ChildNodes(parent)) {
    if (NodeName(node.Get()) != L"AssetInfo") continue;
    com::Ptr<IXMLDOMElement> info;
    com::Check(info.QueryFrom(node.Get(), IID_IXMLDOMElement));
    const int32_t id = _wtoi(RequiredAttribute(info.Get(), L"aid").c_str());
    const std::wstring type = RequiredAttribute(info.Get(), L"type");

    std::wstring path;
    AspectPair aspect(1, 1);
    bool interlaced = false;
    for (const com::Ptr<IXMLDOMNode>& child : ChildNodes(info.Get())) {
      const std::wstring name = NodeName(child.Get());
      if (name == L"Path") {
        path = NodeText(child.Get());
      } else if (name == L"DAR") {
        ParseAspectRatio(NodeText(child.Get()).c_str(), aspect);
      } else if (name == L"IL") {
        interlaced = NodeText(child.Get()) == L"true";
      }
    }

    // A file that no longer opens simply yields no asset.
    CMediaAsset* asset = nullptr;
    // Other types, audio included, are passed over and are not listed as unopened.
    if (type == L"image") {
      if (AddImageAsset(path.c_str(), &asset, id) != 0) unopened_.push_back(path);
    } else if (type == L"video") {
      if (AddVideoAsset(path.c_str(), &asset, id) == 0 && asset) {
        CVideoAsset* video = static_cast<CVideoAsset*>(asset);
        // The saved values override those AddVideoAsset took from the decoder. When the DAR or IL
        // element is absent, the defaults above apply: 1:1 and not interlaced.
        video->SetInterlaced(interlaced);
        video->SetDisplayAspect(aspect.width, aspect.height);
      } else {
        unopened_.push_back(path);
      }
    }
  }
}
