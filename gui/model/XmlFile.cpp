/*
 * Saves text as UTF-8 and loads XML files into a DOM document. LoadXMLFile reads the whole file,
 * converts it to UTF-16 and hands it to LoadXmlText, which can also be called directly with a
 * string. Both loaders release the caller's document first and fill it only after a successful
 * parse, so it is empty after a failure. COM must be initialised on the calling thread before
 * either loader can create the parser.
 */
#include "XmlFile.h"

#include "SafeFileWrite.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

HRESULT LastErrorResult() {
  DWORD error = GetLastError();
  return int32_t(error) > 0 ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The conversion buffers come from malloc, so unique_ptr must release them with free rather than
// delete.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

constexpr HRESULT kFileNotFound = 0x80070002;
constexpr HRESULT kNotEnoughMemory = 0x80070008;
constexpr HRESULT kOutOfMemory = 0x8007000E;

}  // namespace

HRESULT WriteUtf8File(const wchar_t* path, const wchar_t* text) {
  // The length of -1 makes the count include the terminator: empty text gives 1, so 0 can only
  // mean failure. The terminator is left out again when the bytes are written.
  int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length == 0) return LastErrorResult();
  std::unique_ptr<char, FreeDeleter> bytes(static_cast<char*>(std::malloc(size_t(length) + 1)));
  if (!bytes) return kOutOfMemory;
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.get(), length, nullptr, nullptr) == 0)
    return LastErrorResult();
  // Written beside the target and moved over it only when every byte is on disk, so that
  // a failed save leaves the previous file whole and is reported.
  return WriteFileReplacing(path, bytes.get(), size_t(length - 1));
}

HRESULT LoadXMLFile(const wchar_t* path, com::Ptr<IXMLDOMDocument>* doc) {
  if (!doc) return E_INVALIDARG;
  doc->Release();
  File file(_wfopen(path, L"rb"));
  if (!file) return kFileNotFound;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return kFileNotFound;
  long length = std::ftell(file.get());
  // A file the conversion cannot take in one call is no configuration or project file.
  if (length < 0 || length >= INT32_MAX / 2) return kNotEnoughMemory;
  std::rewind(file.get());
  std::unique_ptr<char, FreeDeleter> bytes(static_cast<char*>(std::malloc(size_t(length) + 1)));
  if (!bytes) return kNotEnoughMemory;
  // The count actually read is used from here on, so a short read never exposes uninitialised
  // bytes.
  size_t got = std::fread(bytes.get(), 1, size_t(length), file.get());
  file.reset();
  bytes.get()[got] = 0;

  // Invalid UTF-8 fails here instead of being replaced by substitute characters. An empty file
  // fails too, because the function rejects a length of 0. The explicit length means chars counts
  // no terminator.
  int chars = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.get(), int(got), nullptr, 0);
  if (chars == 0) return LastErrorResult();
  // Two bytes for each UTF-16 unit, and two more for the terminator set below.
  std::unique_ptr<wchar_t, FreeDeleter> wide(static_cast<wchar_t*>(std::malloc(2 * size_t(chars) + 2)));
  if (!wide) return kNotEnoughMemory;
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.get(), int(got), wide.get(), chars) == 0)
    return LastErrorResult();
  wide.get()[chars] = 0;
  bytes.reset();
  com::Bstr text;
  *text.Put() = SysAllocStringLen(wide.get(), UINT(chars));
  if (!text.Get()) return LastErrorResult();
  wide.reset();
  return LoadXmlText(text.Get(), doc);
}

HRESULT LoadXmlText(BSTR text, com::Ptr<IXMLDOMDocument>* doc) {
  if (!doc) return E_INVALIDARG;
  doc->Release();
  com::Ptr<IXMLDOMDocument> created;
  HRESULT hr = CoCreateInstance(msxml::kClsidDomDocument, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument,
                                created.PutVoid());
  if (FAILED(hr)) return hr;
  // With async off, parsing is finished when loadXML returns.
  created->put_async(VARIANT_FALSE);
  VARIANT_BOOL ok = VARIANT_FALSE;
  hr = created->loadXML(text, &ok);
  if (FAILED(hr)) return hr;
  // Malformed XML makes loadXML return S_FALSE, which FAILED does not catch, so the flag has to be
  // tested as well.
  if (ok != VARIANT_TRUE) return E_FAIL;
  *doc = std::move(created);
  return S_OK;
}
