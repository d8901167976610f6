// The project's media library: the video and picture assets by id, a small cache of open
// decoders, and the assets' elements in the project file. Used on the UI thread only.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AVSeek.h"
#include "MediaAsset.h"

struct IXMLDOMElement;

class CMediaStorage {
 public:
  // Opening a file is costly; this many stay open, the oldest opened leaving first.
  static constexpr size_t kDecoderCacheSize = 3;

  CMediaStorage();
  ~CMediaStorage();
  CMediaStorage(const CMediaStorage&) = delete;
  CMediaStorage& operator=(const CMediaStorage&) = delete;

  // 0 with the new asset in *asset, 1 when the file cannot be opened or analysed. The
  // first form takes the next asset id (used up even when the file fails); the second
  // stores under the given id, replacing an asset of that id, and raises the counter
  // above it. The out pointer may be null.
  int AddVideoAsset(const wchar_t* path, CMediaAsset** asset);
  int AddVideoAsset(const wchar_t* path, CMediaAsset** asset, int32_t id);
  // The same for a still picture, opened with a decoder of its own; on failure *asset is
  // left as it was.
  int AddImageAsset(const wchar_t* path, CMediaAsset** asset);
  int AddImageAsset(const wchar_t* path, CMediaAsset** asset, int32_t id);

  CMediaAsset* Lookup(int32_t id) const;
  void SetAt(int32_t id, std::unique_ptr<CMediaAsset> asset);
  // Destroys the asset; its file stays in the decoder cache.
  void Remove(CMediaAsset* asset);
  // Destroys every asset, forgets the unopened paths and empties the decoder cache; the
  // id counter keeps its value.
  void RemoveAll();
  void Clear() { RemoveAll(); }

  // The open decoder of the file (the path compared without regard to case), opened and
  // cached when absent; none when it cannot be opened. The cache owns it, and a later
  // call for another file may destroy it.
  CAVSeek* GetAVSeek(const wchar_t* path);
  void EmptyDecoderCache();
  // The keys of the cached decoders, oldest first.
  std::vector<std::wstring> GetCachedPaths() const;

  // One "AssetInfo" element per asset appended to the parent, and read back from it.
  // A failing DOM call, or an "AssetInfo" without "aid" or "type", throws com::Error.
  void SaveToXML(IXMLDOMElement* parent) const;
  void LoadFromXML(IXMLDOMElement* parent);
  // The paths of the last LoadFromXML whose files did not open: those assets are gone
  // and the next save leaves them out, so the program tells the user.
  const std::vector<std::wstring>& GetUnopenedPaths() const { return unopened_; }

  const std::map<int32_t, std::unique_ptr<CMediaAsset>>& GetAssets() const { return assets_; }
  // The id the next asset will take; process-wide, it only grows.
  static int32_t GetNextAssetId() { return nextAssetId_; }

 private:
  void RaiseNextAssetId(int32_t id);

  std::map<int32_t, std::unique_ptr<CMediaAsset>> assets_;
  std::list<std::unique_ptr<CAVSeek>> decoders_;  // oldest first
  std::vector<std::wstring> unopened_;
  static int32_t nextAssetId_;
};
