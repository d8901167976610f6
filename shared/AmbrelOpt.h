// Encoder options of an Ambrel job: 13 kinds, each stored as its u32 id and payload.
// Builder fills the payload fields directly; Ambrel reads them back.
//
//  1 Aspect i32 | 2 Target i32 | 3 Pad 5 x i32 | 4 Interlace i32 | 5 TopField i32 |
//  6 NoAudio i32 | 7 Frames i32 | 8 LoopInput i32 | 9 Format cell | 10 VideoCodec cell |
//  11 Map 4 x i32 (-1 unused) | 12 QBlur f32 | 13 Size 2 x i32
#pragma once

#include "SMObject.h"

class CAmbrelOptBase : public CSMSerializable {
public:
  static constexpr uint32_t kFirstId = 1;
  static constexpr uint32_t kLastId = 13;
  // The smallest stored option: the id and an empty string cell.
  static constexpr uint32_t kMinStoredSize = 6;

  // GetSize, Save and Load cover the payload only.
  virtual uint32_t GetId() const = 0;
  virtual CAmbrelOptBase* Clone() const = 0;

  static uint32_t GetSizeWithId(CAmbrelOptBase& option) { return option.GetSize() + 4; }
  static bool SaveWithId(CSMCursor& cursor, CAmbrelOptBase& option);
  // Reads one stored option; none for an unknown id (logged) or a payload that cannot
  // be read.
  static CAmbrelOptBase* sGetFromShare(CSMCursor& cursor);
  // A new option of that id with its default payload; none for an unknown id.
  static CAmbrelOptBase* Make(uint32_t id);
};

// An option whose payload is N i32 values.
template <uint32_t Id, int N>
class CAmbrelOptInts : public CAmbrelOptBase {
public:
  uint32_t GetId() const override { return Id; }
  uint32_t GetSize() override { return 4 * N; }
  bool Save(CSMCursor& cursor) override {
    for (int32_t v : values)
      if (!cursor.PutI32(v)) return false;
    return true;
  }
  bool Load(CSMCursor& cursor) override {
    for (int32_t& v : values)
      if (!cursor.GetI32(v)) return false;
    return true;
  }
  int32_t values[N] = {};
};

template <uint32_t Id>
class CAmbrelOptValue : public CAmbrelOptInts<Id, 1> {
public:
  CAmbrelOptValue() = default;
  explicit CAmbrelOptValue(int32_t v) { value() = v; }
  int32_t& value() { return this->values[0]; }
  int32_t value() const { return this->values[0]; }
};

#define ORV_AMBREL_OPT_VALUE(Name, Id)                                       \
  class Name : public CAmbrelOptValue<Id> {                                  \
  public:                                                                    \
    using CAmbrelOptValue<Id>::CAmbrelOptValue;                              \
    CAmbrelOptBase* Clone() const override;                                  \
  };

ORV_AMBREL_OPT_VALUE(CAmbrelOptAspect, 1)     // 2 = 4:3, 3 = 16:9
ORV_AMBREL_OPT_VALUE(CAmbrelOptTarget, 2)     // 1 = NTSC, otherwise PAL
ORV_AMBREL_OPT_VALUE(CAmbrelOptInterlace, 4)  // nonzero: interlaced encoding
ORV_AMBREL_OPT_VALUE(CAmbrelOptTopField, 5)   // 1 top field first, 2 bottom field first
ORV_AMBREL_OPT_VALUE(CAmbrelOptNoAudio, 6)    // nonzero: no audio
ORV_AMBREL_OPT_VALUE(CAmbrelOptFrames, 7)     // number of frames to encode
ORV_AMBREL_OPT_VALUE(CAmbrelOptLoopInput, 8)  // nonzero: loop the input
#undef ORV_AMBREL_OPT_VALUE

class CAmbrelOptPad : public CAmbrelOptInts<3, 5> {
public:
  CAmbrelOptPad() = default;
  CAmbrelOptPad(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t colour);
  CAmbrelOptBase* Clone() const override;
  int32_t& left() { return values[0]; }
  int32_t& top() { return values[1]; }
  int32_t& right() { return values[2]; }
  int32_t& bottom() { return values[3]; }
  int32_t& colour() { return values[4]; }  // 0xRRGGBB
};

// A stream map: input number, stream number and a second pair; -1 marks an unused part.
class CAmbrelOptMap : public CAmbrelOptInts<11, 4> {
public:
  CAmbrelOptMap();
  CAmbrelOptMap(int32_t input, int32_t stream, int32_t input2 = -1, int32_t stream2 = -1);
  CAmbrelOptBase* Clone() const override;
};

class CAmbrelOptSize : public CAmbrelOptInts<13, 2> {
public:
  CAmbrelOptSize() = default;
  CAmbrelOptSize(int32_t width, int32_t height);
  CAmbrelOptBase* Clone() const override;
  int32_t& width() { return values[0]; }
  int32_t& height() { return values[1]; }
};

class CAmbrelOptQBlur : public CAmbrelOptBase {
public:
  CAmbrelOptQBlur() = default;
  explicit CAmbrelOptQBlur(float v) : value(v) {}
  uint32_t GetId() const override { return 12; }
  uint32_t GetSize() override { return 4; }
  bool Save(CSMCursor& cursor) override { return cursor.PutF32(value); }
  bool Load(CSMCursor& cursor) override { return cursor.GetF32(value); }
  CAmbrelOptBase* Clone() const override;
  float value = 0.0f;
};

// An option whose payload is one string cell.
template <uint32_t Id>
class CAmbrelOptText : public CAmbrelOptBase {
public:
  uint32_t GetId() const override { return Id; }
  uint32_t GetSize() override { return CSMObject::StringSize(m_text.get()); }
  bool Save(CSMCursor& cursor) override { return CSMObject::WriteString(m_text.get(), cursor); }
  bool Load(CSMCursor& cursor) override {
    m_text = CSMObject::ReadString(cursor);
    return m_text != nullptr;
  }
  void SetText(const wchar_t* text) { m_text = CSMObject::DupString(text); }
  const wchar_t* GetText() const { return m_text.get(); }

protected:
  SMText m_text;
};

class CAmbrelOptFormat : public CAmbrelOptText<9> {
public:
  CAmbrelOptFormat() = default;
  explicit CAmbrelOptFormat(const wchar_t* text) { SetText(text); }
  CAmbrelOptBase* Clone() const override;
};

class CAmbrelOptVideoCodec : public CAmbrelOptText<10> {
public:
  CAmbrelOptVideoCodec() = default;
  explicit CAmbrelOptVideoCodec(const wchar_t* text) { SetText(text); }
  CAmbrelOptBase* Clone() const override;
};
