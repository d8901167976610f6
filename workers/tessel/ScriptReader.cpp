/*
 * Turns the authoring script's XML into a flat node list by letting the system's SAX reader call a
 * handler for each tag and piece of text. The handler keeps the current depth and, for each open
 * element, the index of its start node, so that later children and text can still change that
 * node. Start, text and end nodes are appended in document order; an element nested too deep stops
 * the reading and leaves its depth in the list. A small helper turns on/off words into numbers.
 */
#include "ScriptReader.h"

#include <windows.h>

#include "ComUtil.h"
#include "MsXmlGuids.h"
#include "StreamName.h"
#include "TesselErrors.h"

namespace {

// True for an empty string as well. Only these four characters count as blank, so a no-break space
// is text.
bool IsBlank(const std::string& s) {
  for (char c : s)
    if (c != '\r' && c != '\n' && c != ' ' && c != '\t') return false;
  return true;
}

// The content handler lives on the reader's stack frame: reference counting does nothing.
class ContentHandler : public ISAXContentHandler {
 public:
  explicit ContentHandler(ScriptNodeList& list) : list_(list) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISAXContentHandler)) {
      *out = static_cast<ISAXContentHandler*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE putDocumentLocator(ISAXLocator*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE startDocument() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE endDocument() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE startPrefixMapping(const wchar_t*, int, const wchar_t*, int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE endPrefixMapping(const wchar_t*, int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ignorableWhitespace(const wchar_t*, int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE processingInstruction(const wchar_t*, int, const wchar_t*, int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE skippedEntity(const wchar_t*, int) override { return S_OK; }

  HRESULT STDMETHODCALLTYPE startElement(const wchar_t*, int, const wchar_t* localName, int localLength,
                                         const wchar_t*, int, ISAXAttributes* attributes) override {
    // Tested before depth_ moves, so open_ is never written past index 29: the thirtieth nested
    // element gives 30 > 29, is noted as tooDeep 30 and gets no node.
    if (depth_ + 1 > kMaxElementDepth) {
      // Deeper than the open-element stack: stop the reading here.
      if (!list_.tooDeep) list_.tooDeep = depth_ + 1;
      return E_FAIL;
    }
    ++depth_;
    ScriptNode node;
    node.kind = kNodeStart;
    node.depth = depth_;
    node.name = WideToUtf8(localName, localLength > 0 ? (size_t)localLength : 0);
    int count = 0;
    if (attributes && SUCCEEDED(attributes->getLength(&count))) {
      for (int i = 0; i < count; ++i) {
        const wchar_t* name = nullptr;
        const wchar_t* value = nullptr;
        int nameLength = 0, valueLength = 0;
        // An attribute that cannot be read is left out; the element itself is still recorded.
        if (FAILED(attributes->getLocalName(i, &name, &nameLength)) ||
            FAILED(attributes->getValue(i, &value, &valueLength)))
          continue;
        node.attributes.push_back({WideToUtf8(name, nameLength > 0 ? (size_t)nameLength : 0),
                                   WideToUtf8(value, valueLength > 0 ? (size_t)valueLength : 0)});
      }
    }
    // open_ holds indices and not pointers because push_back may move the nodes. Slot 0 stays
    // unused: the root has depth 1 and no parent to mark.
    if (depth_ > 1) list_.nodes[open_[depth_ - 1]].empty = false;
    open_[depth_] = list_.nodes.size();
    list_.nodes.push_back(std::move(node));
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE endElement(const wchar_t*, int, const wchar_t* localName, int localLength,
                                       const wchar_t*, int) override {
    if (depth_ <= 0) return S_OK;
    // An element that stayed empty gets no end node, so whoever walks the list must not wait for
    // one when the start node says empty.
    if (!list_.nodes[open_[depth_]].empty) {
      ScriptNode node;
      node.kind = kNodeEnd;
      node.depth = depth_;
      node.name = WideToUtf8(localName, localLength > 0 ? (size_t)localLength : 0);
      list_.nodes.push_back(std::move(node));
    }
    --depth_;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE characters(const wchar_t* chars, int length) override {
    if (depth_ <= 0 || length <= 0) return S_OK;
    std::string piece = WideToUtf8(chars, (size_t)length);
    // This reference holds only until the push_back below, which may move the nodes; owner must be
    // updated before that.
    ScriptNode& owner = list_.nodes[open_[depth_]];
    if (IsBlank(piece)) {
      // Blank text never makes an element non-empty; once the element has text, a blank
      // piece between two others is kept so that the command text stays whole.
      if (owner.text.empty()) return S_OK;
    } else {
      owner.empty = false;
    }
    // The start node gathers the element's own text while each piece also becomes a node. With
    // "ab", a child element and "cd", owner.text ends as "abcd" and the two text nodes stand
    // around the child's nodes.
    owner.text += piece;
    ScriptNode node;
    node.kind = kNodeText;
    node.depth = depth_;
    node.text = std::move(piece);
    list_.nodes.push_back(std::move(node));
    return S_OK;
  }

 private:
  ScriptNodeList& list_;
  int depth_ = 0;
  size_t open_[kMaxElementDepth + 1] = {};
};

}  // namespace

std::unique_ptr<ScriptNodeList> ReadScriptSax(const std::wstring& script) {
  auto list = std::make_unique<ScriptNodeList>();
  com::Initializer com;
  // Declared after com, so that the interface pointer is destroyed before it on every way out.
  com::Ptr<ISAXXMLReader> reader;
  HRESULT hr = com.Result();
  if (SUCCEEDED(hr))
    hr = CoCreateInstance(msxml::kClsidSaxXmlReader, nullptr, CLSCTX_INPROC_SERVER, IID_ISAXXMLReader,
                          reader.PutVoid());
  if (FAILED(hr) || !reader) ReportFatal(159, "0x%08X", (unsigned)hr);
  ContentHandler handler(*list);
  hr = reader->putContentHandler(&handler);
  if (FAILED(hr)) ReportFatal(158, "0x%08X", (unsigned)hr);
  {
    com::Variant text(script.c_str());
    // The result is not examined: the list holds what was delivered before a stop.
    reader->parse(text.Get());
  }
  // The handler is a local that dies on return, so the reader has to let go of it first.
  reader->putContentHandler(nullptr);
  reader.Release();
  return list;
}

// Blanks around the word are not trimmed, so "on " gives -1. Test against 1 or 0, since -1 is also
// true as a condition.
int ParseBool(const std::string& value) {
  if (value == "1" || _stricmp(value.c_str(), "on") == 0 || _stricmp(value.c_str(), "yes") == 0) return 1;
  if (value == "0" || _stricmp(value.c_str(), "off") == 0 || _stricmp(value.c_str(), "no") == 0) return 0;
  return -1;
}
