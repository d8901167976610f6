/*
 * Keeps the protocol records in a linked list and picks one by the text before a name's first
 * colon. The constructor registers the plain-file record, so its name is taken before a caller can
 * add another.
 */
#include "ProtocolRegistry.h"

#include <ctype.h>
#include <string.h>

#include "FileProtocol.h"

CProtocolRegistry& CProtocolRegistry::Instance() {
  static CProtocolRegistry registry;
  return registry;
}

CProtocolRegistry::CProtocolRegistry() { Register(CFileProtocol::Record()); }

int CProtocolRegistry::Register(AmbrelURLProtocol* protocol) {
  if (!protocol || !protocol->name || !protocol->name[0] || !protocol->url_open || !protocol->url_close)
    return -1;
  if (FindByName(protocol->name)) return -1;
  // Registration happens before a run starts; lookups during the run only read the list.
  protocol->next = head_;
  head_ = protocol;
  return 0;
}

AmbrelURLProtocol* CProtocolRegistry::FindByName(const std::string& name) const {
  for (AmbrelURLProtocol* p = head_; p; p = p->next)
    if (_stricmp(p->name, name.c_str()) == 0) return p;
  return nullptr;
}

AmbrelURLProtocol* CProtocolRegistry::Find(const char* url, std::string& prefix) const {
  prefix.clear();
  const char* colon = url ? strchr(url, ':') : nullptr;
  // "C:\a.mpg" has one character before the colon and goes to "file", while "pipe:1" asks for
  // "pipe". A prefix such as "my-x:" fails the character test below and goes to "file" too.
  bool named = colon && colon - url >= 2;
  for (const char* p = url; named && p < colon; ++p)
    if (!isalnum(static_cast<unsigned char>(*p))) named = false;
  prefix = named ? std::string(url, colon - url) : std::string("file");
  return FindByName(prefix);
}
