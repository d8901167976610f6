/*
 * Creates, copies and stores encoder options through their common base class. SaveWithId writes
 * the id ahead of the payload; sGetFromShare reads that id, lets Make build the matching class and
 * has the new object load its own payload. Options returned by Clone, Make and sGetFromShare
 * belong to the caller, and null means failure.
 */
#include "AmbrelOpt.h"

#include <windows.h>

#include <new>

#include "Nollex.h"

namespace {

template <class T>
CAmbrelOptBase* CloneOf(const T& option) {
  return new (std::nothrow) T(option);
}

// Builds a fresh option and duplicates the text into it, so the two options never share a string.
template <class T>
CAmbrelOptBase* CloneText(const T& option) {
  T* copy = new (std::nothrow) T();
  if (!copy) return nullptr;
  copy->SetText(option.GetText());
  // Text in the source but none in the copy means the duplication failed. A source without text is
  // valid and gives a copy without text.
  if (option.GetText() && !copy->GetText()) {
    delete copy;
    return nullptr;
  }
  return copy;
}

}  // namespace

CAmbrelOptBase* CAmbrelOptAspect::Clone() const { return CloneOf(*this); }
CAmbrelOptBase* CAmbrelOptTarget::Clone() const { return CloneOf(*this); }
CAmbrelOptBase* CAmbrelOptInterlace::Clone() const { return CloneOf(*this); }
CAmbrelOptBase* CAmbrelOptTopField::Clone() const { return CloneOf(*this); }
CAmbrelOptBase* CAmbrelOptNoAudio::Clone() const { return CloneOf(*this); }
CAmbrelOptBase* CAmbrelOptFrames::Clone() const { return CloneOf(*this); }
CAmbrelOptBase* CAmbrelOptLoopInput::Clone() const { return CloneOf(*this); }
CAmbrelOptBase* CAmbrelOptPad::Clone() const { return CloneOf(*this); }
CAmbrelOptBase* CAmbrelOptMap::Clone() const { return CloneOf(*this); }
CAmbrelOptBase* CAmbrelOptSize::Clone() const { return CloneOf(*this); }
CAmbrelOptBase* CAmbrelOptQBlur::Clone() const { return CloneOf(*this); }
CAmbrelOptBase* CAmbrelOptFormat::Clone() const { return CloneText(*this); }
CAmbrelOptBase* CAmbrelOptVideoCodec::Clone() const { return CloneText(*this); }

CAmbrelOptPad::CAmbrelOptPad(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t colour) {
  values[0] = left;
  values[1] = top;
  values[2] = right;
  values[3] = bottom;
  values[4] = colour;
}

// The inherited default of 0 would read as real input and stream numbers, so all four parts are
// set to -1, unused.
CAmbrelOptMap::CAmbrelOptMap() : CAmbrelOptMap(-1, -1, -1, -1) {}

CAmbrelOptMap::CAmbrelOptMap(int32_t input, int32_t stream, int32_t input2, int32_t stream2) {
  values[0] = input;
  values[1] = stream;
  values[2] = input2;
  values[3] = stream2;
}

CAmbrelOptSize::CAmbrelOptSize(int32_t width, int32_t height) {
  values[0] = width;
  values[1] = height;
}

// Any failure, also one inside the option's own Save, is reported as lack of memory.
bool CAmbrelOptBase::SaveWithId(CSMCursor& cursor, CAmbrelOptBase& option) {
  if (!cursor.PutU32(option.GetId()) || !option.Save(cursor)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  return true;
}

// Each number must equal the GetId of the class it creates, or a saved option would come back as
// another kind. A new kind also needs kLastId raised, because sGetFromShare rejects larger ids
// before coming here.
CAmbrelOptBase* CAmbrelOptBase::Make(uint32_t id) {
  switch (id) {
    case 1: return new (std::nothrow) CAmbrelOptAspect();
    case 2: return new (std::nothrow) CAmbrelOptTarget();
    case 3: return new (std::nothrow) CAmbrelOptPad();
    case 4: return new (std::nothrow) CAmbrelOptInterlace();
    case 5: return new (std::nothrow) CAmbrelOptTopField();
    case 6: return new (std::nothrow) CAmbrelOptNoAudio();
    case 7: return new (std::nothrow) CAmbrelOptFrames();
    case 8: return new (std::nothrow) CAmbrelOptLoopInput();
    case 9: return new (std::nothrow) CAmbrelOptFormat();
    case 10: return new (std::nothrow) CAmbrelOptVideoCodec();
    case 11: return new (std::nothrow) CAmbrelOptMap();
    case 12: return new (std::nothrow) CAmbrelOptQBlur();
    case 13: return new (std::nothrow) CAmbrelOptSize();
    default: return nullptr;
  }
}

CAmbrelOptBase* CAmbrelOptBase::sGetFromShare(CSMCursor& cursor) {
  uint32_t id = 0;
  if (!cursor.GetU32(id)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  if (id < kFirstId || id > kLastId) {
    LogMsgW(L"CAmbrelOptBase::sGetFromShare - unknown option (%d) detected\n", (int)id);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // Every id from 1 to 13 has a case in Make, so null at this point can only mean that memory ran
  // out.
  CAmbrelOptBase* option = Make(id);
  if (!option) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (!option->Load(cursor)) {
    SetLastError(ERROR_INVALID_DATA);
    delete option;
    return nullptr;
  }
  return option;
}
