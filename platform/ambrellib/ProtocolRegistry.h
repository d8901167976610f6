// The protocols the library opens names through, looked up by the name's prefix. The
// library's own plain-file protocol is always there; callers add theirs before a run.
#pragma once

#include "AmbrelLib.h"

#include <string>

class CProtocolRegistry {
 public:
  static CProtocolRegistry& Instance();

  // The record must stay valid for the life of the process. Fails (negative) for a record
  // without a name, open or close function, or when a protocol of that name exists.
  int Register(AmbrelURLProtocol* protocol);

  // The protocol that serves a name: "name:rest" selects the protocol called "name"
  // (without regard to case); a name without a prefix of two or more letters and digits
  // before its first colon (a plain path, a drive letter) is served by "file". Returns
  // nullptr when the prefix names no registered protocol; 'prefix' then holds it.
  AmbrelURLProtocol* Find(const char* url, std::string& prefix) const;

 private:
  CProtocolRegistry();
  AmbrelURLProtocol* FindByName(const std::string& name) const;

  AmbrelURLProtocol* head_ = nullptr;
};
