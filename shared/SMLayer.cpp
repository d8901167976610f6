#include "SMLayer.h"

#include <rpc.h>
#include <string.h>
#include <wchar.h>

#include <mutex>

#include "Nollex.h"
#include "SMCursor.h"
#include "SMObject.h"

namespace {

// Two threads of one process may add items at once (Builder's whole-progress thread
// and its main thread); one lock for every block the process holds keeps each walk
// and update of a directory whole.
std::mutex& DirectoryLock() {
  static std::mutex* lock = new std::mutex();  // lives until the process ends
  return *lock;
}

constexpr uint32_t kSizeField = CSMLayer::kNameBytes;
constexpr uint32_t kOffsetField = CSMLayer::kNameBytes + 4;

// One directory entry, reached through a cursor bounded to its 1032 bytes.
class DirEntry {
public:
  DirEntry(uint8_t* view, uint32_t index) : m_bytes(nullptr, 0) {
    CSMCursor dir(view, CSMLayer::kDirectorySize);
    dir.Skip(index * CSMLayer::kEntrySize);
    dir.Split(CSMLayer::kEntrySize, m_bytes);
  }

  bool IsUsed() const {
    uint16_t first = 0;
    CSMCursor c = m_bytes;
    c.GetBytes(&first, 2);
    return first != 0;
  }
  // The stored name and its length; false when it has no zero unit inside its field.
  bool GetName(const wchar_t*& name, uint32_t& units) const {
    if (!m_bytes.FindTerminator(CSMLayer::kMaxItemName + 1, units)) return false;
    name = reinterpret_cast<const wchar_t*>(m_bytes.Here());
    return true;
  }
  uint32_t Get(uint32_t field) const {
    uint32_t value = 0;
    CSMCursor c = m_bytes;
    c.Skip(field);
    c.GetU32(value);
    return value;
  }
  void Set(uint32_t field, uint32_t value) {
    CSMCursor c = m_bytes;
    c.Skip(field);
    c.PutU32(value);
  }
  void SetName(const wchar_t* name, uint32_t units) {
    CSMCursor c = m_bytes;
    c.PutBytes(name, units * 2);
    c.PutBytes(L"", 2);
  }

private:
  CSMCursor m_bytes;
};

bool SameName(const wchar_t* a, uint32_t aUnits, const wchar_t* b, uint32_t bUnits) {
  return CompareStringOrdinal(a, (int)aUnits, b, (int)bUnits, TRUE) == CSTR_EQUAL;
}

// Length of an item name, or -1 when it cannot be one (none, empty, too long).
int ItemNameUnits(const wchar_t* name) {
  if (!name || !name[0]) return -1;
  size_t n = wcsnlen(name, CSMLayer::kMaxItemName + 1);
  return n > CSMLayer::kMaxItemName ? -1 : (int)n;
}

}  // namespace

CSMLayer::CSMLayer()
    : m_blockSize(kBlockSize), m_free(kBlockSize - kDirectorySize), m_mapping(nullptr), m_view(nullptr) {
  m_name[0] = 0;
}

// Owners close the block themselves; closing here as well means a forgotten Close
// cannot keep the mapping alive.
CSMLayer::~CSMLayer() { Close(); }

SECURITY_ATTRIBUTES* CSMLayer::GetSecurityAttributes() {
  // No security descriptor: the object gets the default security of the caller's
  // token, which lets every process of the same user open it by name. The handle is
  // inheritable so that child processes may also receive it directly.
  static SECURITY_ATTRIBUTES attributes = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return &attributes;
}

void CSMLayer::GenerateMemID() {
  UUID id;
  RPC_STATUS status = UuidCreate(&id);
  if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY) {
    LogMsgW(L"CSMLayer::GenerateMemID - failed to generate id, hr: 0x%08X\n", (unsigned)status);
    id = UUID{0x07FBAD3D, 0xD920, 0x418E, {0x86, 0x86, 0xAA, 0x78, 0x64, 0xD3, 0xF1, 0x11}};
  }
  RPC_WSTR text = nullptr;
  if (UuidToStringW(&id, &text) == RPC_S_OK && text) {
    wcsncpy(m_name, reinterpret_cast<const wchar_t*>(text), kNameUnits - 1);
    m_name[kNameUnits - 1] = 0;
    RpcStringFreeW(&text);
  } else {
    wcscpy(m_name, L"07FBAD3D-D920-418e-8686-AA7864D3F111");
  }
}

uint32_t CSMLayer::Open(const wchar_t* name, OpenMode mode) {
  Close();
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, GetSecurityAttributes(), PAGE_READWRITE | SEC_COMMIT, 0,
                                      m_blockSize, name);
  DWORD err = GetLastError();
  if (!mapping) {
    LogMsgW(L"CSMLayer::OpenMemory - failed to create file mapping '%s', err: %d\n", name ? name : L"", (int)err);
    SetLastError(err);
    return err;
  }
  if (mode == OpenMode::MustExist && err != ERROR_ALREADY_EXISTS) {
    LogMsgW(L"CSMLayer::OpenMemory - failed to find file mapping, err: %d\n", (int)err);
    CloseHandle(mapping);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return ERROR_FILE_NOT_FOUND;
  }
  if (mode == OpenMode::MustBeNew && err == ERROR_ALREADY_EXISTS) {
    // Another build's block: clearing its directory would wreck that build.
    LogMsgW(L"CSMLayer::OpenMemory - file mapping '%s' already exists\n", name ? name : L"");
    CloseHandle(mapping);
    SetLastError(ERROR_ALREADY_EXISTS);
    return ERROR_ALREADY_EXISTS;
  }
  // The view is asked for at the full block size: a mapping of this name that is
  // smaller than a block cannot be mapped, so no item can reach past its end.
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, m_blockSize);
  if (!view) {
    err = GetLastError();
    LogMsgW(L"CSMLayer::OpenMemory - failed to map view of file, err: %d\n", (int)err);
    CloseHandle(mapping);
    SetLastError(err);
    return err;
  }
  m_mapping = mapping;
  m_view = static_cast<uint8_t*>(view);
  m_free = m_blockSize - kDirectorySize;
  return 0;
}

uint32_t CSMLayer::OpenMemory(const wchar_t* name, bool mustExist) {
  return Open(name, mustExist ? OpenMode::MustExist : OpenMode::CreateOrOpen);
}

bool CSMLayer::Attach(const wchar_t* name) {
  if (!name || wcsnlen(name, kNameUnits) >= kNameUnits) {
    LogMsgW(L"CSMLayer::Attach - block name is missing or too long\n");
    Close();
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  uint32_t code = OpenMemory(name, true);
  if (code != 0) {
    Close();
    SetLastError(code);
    return false;
  }
  wcscpy(m_name, name);
  return true;
}

uint32_t CSMLayer::Create() {
  GenerateMemID();
  wchar_t name[kNameUnits];
  return CreateNamed(GetName(name));
}

uint32_t CSMLayer::CreateNamed(const wchar_t* name) {
  if (!name || !name[0] || wcsnlen(name, kNameUnits) >= kNameUnits) {
    LogMsgW(L"CSMLayer::Create - block name is missing or too long\n");
    Close();
    SetLastError(ERROR_INVALID_NAME);
    return ERROR_INVALID_NAME;
  }
  uint32_t code = Open(name, OpenMode::MustBeNew);
  if (code != 0) {
    Close();
    SetLastError(code);
    return code;
  }
  if (m_name != name) wcscpy(m_name, name);
  memset(m_view, 0, kDirectorySize);
  DirEntry(m_view, 0).Set(kOffsetField, kDataStart);
  return 0;
}

void* CSMLayer::AllocChunk(const wchar_t* name, uint32_t size) {
  int units = ItemNameUnits(name);
  if (units < 0) {
    LogMsgW(L"CSMLayer::AllocChunk - error - invalid chunk name\n");
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  if (!m_view) {
    LogMsgW(L"CSMLayer::AllocChunk - error - cannot add chunk '%s' - block not open\n", name);
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // 64-bit so that a size near 4 GiB cannot wrap to a small rounded size.
  uint64_t rounded = (uint64_t)(size & ~0xFu) + 16;

  std::lock_guard<std::mutex> hold(DirectoryLock());
  if (rounded > m_free) {
    LogMsgW(L"CSMLayer::AllocChunk - error - cannot add chunk '%s' - no more memory", name);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  uint32_t index = kEntryCount;
  for (uint32_t i = 0; i < kEntryCount; ++i) {
    DirEntry entry(m_view, i);
    if (!entry.IsUsed()) {
      index = i;
      break;
    }
    const wchar_t* stored;
    uint32_t storedUnits;
    if (entry.GetName(stored, storedUnits) && SameName(stored, storedUnits, name, (uint32_t)units)) {
      LogMsgW(L"CSMLayer::AllocChunk - error - chunk '%s' already exists", name);
      SetLastError(ERROR_FILE_EXISTS);  // 80
      return nullptr;
    }
  }
  if (index == kEntryCount) {
    LogMsgW(L"CSMLayer::AllocChunk - error - cannot add chunk '%s' - no more space", name);
    SetLastError(ERROR_TOO_MANY_LINKS);  // 1142
    return nullptr;
  }
  DirEntry entry(m_view, index);
  // Other processes may have added items that this object's free count knows nothing
  // of, and the directory itself is outside data: the item must fit between the data
  // area's start and the end of the block as the directory says.
  uint64_t offset = entry.Get(kOffsetField);
  if (offset < kDataStart || offset + rounded > m_blockSize) {
    LogMsgW(L"CSMLayer::AllocChunk - error - cannot add chunk '%s' - no more memory", name);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  entry.SetName(name, (uint32_t)units);
  entry.Set(kSizeField, size);
  if (index + 1 < kEntryCount) DirEntry(m_view, index + 1).Set(kOffsetField, (uint32_t)(offset + rounded));
  m_free -= (uint32_t)rounded;

  CSMCursor block(m_view, m_blockSize);
  block.Skip((uint32_t)offset);
  return block.Here();
}

bool CSMLayer::FindChunk(const wchar_t* name, uint32_t& size, void*& address) {
  int units = ItemNameUnits(name);
  if (units < 0 || !m_view) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  std::lock_guard<std::mutex> hold(DirectoryLock());
  for (uint32_t i = 0; i < kEntryCount; ++i) {
    DirEntry entry(m_view, i);
    const wchar_t* stored;
    uint32_t storedUnits;
    if (!entry.IsUsed() || !entry.GetName(stored, storedUnits) ||
        !SameName(stored, storedUnits, name, (uint32_t)units))
      continue;
    uint64_t offset = entry.Get(kOffsetField);
    uint32_t stored_size = entry.Get(kSizeField);
    if (offset < kDataStart || offset + stored_size > m_blockSize) {
      LogMsgW(L"CSMLayer::FindChunk - error - chunk '%s' lies outside the block\n", name);
      SetLastError(ERROR_INVALID_DATA);
      return false;
    }
    CSMCursor block(m_view, m_blockSize);
    block.Skip((uint32_t)offset);
    address = block.Here();
    size = stored_size;
    return true;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return false;
}

bool CSMLayer::WriteObject(CSMObject& object) {
  uint32_t size = object.GetSize();
  void* address = AllocChunk(object.GetName(), size);
  if (!address) return false;
  CSMCursor cursor(static_cast<uint8_t*>(address), size);
  return object.Save(cursor);
}

bool CSMLayer::ReadObject(CSMObject& object) {
  uint32_t size = 0;
  void* address = nullptr;
  if (!FindChunk(object.GetName(), size, address)) return false;
  CSMCursor cursor(static_cast<uint8_t*>(address), size);
  return object.Load(cursor);
}

wchar_t* CSMLayer::GetName(wchar_t* buffer) const {
  if (buffer) wcscpy(buffer, m_name);
  return buffer;
}

void CSMLayer::Close() {
  if (!m_mapping) return;
  if (m_view) UnmapViewOfFile(m_view);
  CloseHandle(m_mapping);
  m_view = nullptr;
  m_mapping = nullptr;
}
