/*
 * Lays a build's settings out in an item and reads them back, keeping two words of that item live.
 * Save and Load bind the current-operation and stop words to their places in the block, so the
 * accessors then work on the block itself. Both also open the event whose name the item carries,
 * which SetCurrentOp signals. The order in Texts and in the two flag lists is the stored format,
 * so Save and Load must change together. A progress thread may run against the record until
 * StopProgress.
 */
#include "BuilderShare.h"

#include <rpc.h>
#include <wchar.h>

#include "Nollex.h"
#include "ProgressThread.h"
#include "WorkerThread.h"

namespace {

// 4 bytes for the current operation, 120 for the event name, 4 for the stop word and 9 * 4 for the
// flags make 164.
constexpr uint32_t kFixedBytes = 164;
constexpr uint32_t kFlagCount = 9;

}  // namespace

CBuilderShare::CBuilderShare(const wchar_t* name) : CSMObject(name) {}

CBuilderShare::~CBuilderShare() {
  // The thread reads this record's texts and live words, so it is stopped before they go.
  StopProgress();
  FreeStrings();
}

SECURITY_ATTRIBUTES* CBuilderShare::GetSecurityAttributes() {
  // As for the block: the user's default security, inheritable handle.
  static SECURITY_ATTRIBUTES attributes = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return &attributes;
}

// The ten text fields in stored order; the output folder comes first, before the stop
// word and the flags, the other nine after them.
SMText* CBuilderShare::Texts(int index) {
  SMText* texts[] = {&m_outputFolder,  &m_burnDrive,    &m_captionTitlesetMenu, &m_captionVideoManager,
                     &m_captionTitle,  &m_captionBurn,  &m_captionErase,        &m_volumeLabel,
                     &m_wholeProgressName, &m_dvdDescription};
  return texts[index];
}

uint32_t CBuilderShare::GetSize() {
  uint32_t size = kFixedBytes;
  for (int i = 0; i < 10; ++i) size += StringSize(Texts(i)->get());
  return size;
}

void CBuilderShare::FreeStrings() {
  m_currentOp.Unbind();
  m_stop.Unbind();
  for (int i = 0; i < 10; ++i) Texts(i)->reset();
  if (m_event) CloseHandle(m_event);
  m_event = nullptr;
  m_eventName[0] = 0;
}

void CBuilderShare::SetCurrentOp(int32_t op) {
  if (!m_currentOp.IsBound()) return;
  m_currentOp.Set(op);  // before the event, so that a woken reader sees the new value
  if (m_event) SetEvent(m_event);
}

bool CBuilderShare::FillCreateEventName(CSMCursor& cursor) {
  CSMCursor field(nullptr, 0);
  if (!cursor.Split(kEventNameBytes, field)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  UUID id;
  RPC_STATUS status = UuidCreate(&id);
  // A local-only id is still unique on this machine, which is enough to name an event.
  if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY) {
    LogMsgW(L"CBuilderShare::FillCreateEventName - failed to generate id, hr: 0x%08X\n", (unsigned)status);
    id = UUID{0xD77BEB63, 0x8E9B, 0x4B50, {0xB0, 0xDB, 0x62, 0x9F, 0xEB, 0xBE, 0x2A, 0x0E}};
  }
  RPC_WSTR text = nullptr;
  if (UuidToStringW(&id, &text) == RPC_S_OK && text) {
    wcsncpy(m_eventName, reinterpret_cast<const wchar_t*>(text), kEventNameBytes / 2 - 1);
    m_eventName[kEventNameBytes / 2 - 1] = 0;
    RpcStringFreeW(&text);
  } else {
    wcscpy(m_eventName, L"D77BEB63-8E9B-4b50-B0DB-629FEBBE2A0E");
  }
  // The bytes behind the zero unit stay as the block had them.
  field.PutBytes(m_eventName, (uint32_t)(wcslen(m_eventName) + 1) * 2);
  // An event from an earlier Save or Load is closed first, so that its handle does not leak.
  if (m_event) CloseHandle(m_event);
  m_event = CreateEventW(GetSecurityAttributes(), FALSE, FALSE, m_eventName);
  return m_event != nullptr;
}

bool CBuilderShare::Save(CSMCursor& c) {
  if (c.Remaining() < 4 + kEventNameBytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  // Here() is taken before the write moves the cursor, so the word is bound to the field itself.
  // The -1 written next is the value the progress thread skips.
  m_currentOp.Bind(c.Here());
  c.PutI32(-1);
  FillCreateEventName(c);  // a record without an event still works; nothing is signalled
  if (!WriteString(m_outputFolder.get(), c)) return false;
  if (c.Remaining() < 4 + 4 * kFlagCount) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  m_stop.Bind(c.Here());
  c.PutU32(0);
  const uint32_t flags[kFlagCount] = {eraseFirst,   writeSpeed,   fullErase, ejectAfterBurn, patchIfo,
                                      dvdPadding,   multisession, testWrite, hasMenus};
  for (uint32_t f : flags) c.PutU32(f);
  // Entry 0, the output folder, has already gone out before the stop word.
  for (int i = 1; i < 10; ++i)
    if (!WriteString(Texts(i)->get(), c)) return false;
  SetLastError(0);
  return true;
}

bool CBuilderShare::Load(CSMCursor& c) {
  CSMCursor field(nullptr, 0);
  if (c.Remaining() < 4 + kEventNameBytes) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  m_currentOp.Bind(c.Here());
  c.Skip(4);
  c.Split(kEventNameBytes, field);
  uint32_t units = 0;
  // The zero unit must lie within the field's 60 units, so units is at most 59 and units * 2 + 2
  // reads no more than 120 bytes.
  if (!field.FindTerminator(kEventNameBytes / 2, units)) {
    LogMsgW(L"CBuilderShare::Load - event name does not end inside its field\n");
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  field.GetBytes(m_eventName, units * 2 + 2);
  if (m_event) CloseHandle(m_event);
  // CreateEventW opens the existing event when the name is already in use, which ties this record
  // to the one that wrote the item. An empty name gives no event.
  m_event = m_eventName[0] ? CreateEventW(GetSecurityAttributes(), FALSE, FALSE, m_eventName) : nullptr;

  m_outputFolder = ReadString(c);
  if (!m_outputFolder) return false;
  if (c.Remaining() < 4 + 4 * kFlagCount) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  m_stop.Bind(c.Here());
  c.Skip(4);
  uint32_t flags[kFlagCount];
  for (uint32_t& f : flags) c.GetU32(f);
  eraseFirst = flags[0] != 0;
  writeSpeed = flags[1];
  fullErase = flags[2] != 0;
  ejectAfterBurn = flags[3] != 0;
  patchIfo = flags[4] != 0;
  dvdPadding = flags[5] != 0;
  multisession = flags[6] != 0;
  testWrite = flags[7] != 0;
  hasMenus = flags[8] != 0;
  for (int i = 1; i < 10; ++i) {
    *Texts(i) = ReadString(c);
    if (!*Texts(i)) return false;
  }
  return true;
}

bool CBuilderShare::StartProgress(int32_t operationCount, CSMLayer* block) {
  // An earlier thread is ended before its pointer is overwritten.
  StopProgress();
  auto* holder = new CWorkerThread<CProgressThread>(false);
  // Init comes before Start because Run reads the pointers and the count. The record and the block
  // must outlive the thread.
  holder->GetRunnable()->Init(this, block, operationCount);
  holder->SetResult(0);
  holder->Start(0);  // a thread that cannot start publishes nothing; the build goes on
  m_progress = holder;
  return true;
}

void CBuilderShare::StopProgress() {
  if (!m_progress) return;
  m_progress->Shutdown(1000, true);
  m_progress->Release();
  m_progress = nullptr;
}
