// The named shared block of one build: a 10 MiB page-file mapping with a directory of
// 1000 named entries and a data area behind it. Items are added in 16-byte steps and
// never freed. Orvelantrix creates the block; Builder and the workers attach by name.
//
// Block layout (little-endian):
//   0          1000 directory entries of 1032 bytes: name (1024 bytes, UTF-16 with its
//              zero unit; first unit 0 = unused), size (u32, as asked), data offset (u32)
//   1,032,000  16 unused bytes
//   1,032,016  the data area, up to 0xA00000
#pragma once

#include <windows.h>

#include <stdint.h>

class CSMObject;

class CSMLayer {
public:
  static constexpr uint32_t kBlockSize = 0xA00000;     // 10,485,760
  static constexpr uint32_t kEntryCount = 1000;
  static constexpr uint32_t kEntrySize = 1032;
  static constexpr uint32_t kNameBytes = 1024;
  static constexpr uint32_t kMaxItemName = 511;        // units before the zero unit
  static constexpr uint32_t kDirectorySize = kEntryCount * kEntrySize;  // 1,032,000
  static constexpr uint32_t kDataStart = kDirectorySize + 16;           // 1,032,016
  static constexpr uint32_t kNameUnits = 100;          // block name buffer, zero included

  CSMLayer();
  ~CSMLayer();
  CSMLayer(const CSMLayer&) = delete;
  CSMLayer& operator=(const CSMLayer&) = delete;

  // Makes a fresh block under a new GUID name. 0 on success, else a Win32 error code;
  // a mapping of that name that exists already is refused (ERROR_ALREADY_EXISTS).
  uint32_t Create();
  // Create under a given name (the name must not exceed 99 units).
  uint32_t CreateNamed(const wchar_t* name);
  // Writes a new block name into the object (a GUID string without braces).
  void GenerateMemID();
  // Creates or opens the mapping and maps it whole. 0, or the Win32 error of the step
  // that failed (2 when mustExist is set and there was no such mapping).
  uint32_t OpenMemory(const wchar_t* name, bool mustExist);
  // Opens an existing block by name; false with OpenMemory's code as the last error.
  bool Attach(const wchar_t* name);

  // Takes the next entry for an item; its address in this process, or null with the
  // last error 8 (no room), 80 (name taken), 1142 (directory full) or 123 (bad name).
  void* AllocChunk(const wchar_t* name, uint32_t size);
  // Finds an item by name (case-insensitive); false with last error 2 when absent,
  // 13 when its entry points outside the block.
  bool FindChunk(const wchar_t* name, uint32_t& size, void*& address);

  bool WriteObject(CSMObject& object);
  bool ReadObject(CSMObject& object);

  // Copies the block's name into a buffer of at least kNameUnits units.
  wchar_t* GetName(wchar_t* buffer) const;
  const wchar_t* Name() const { return m_name; }
  bool IsOpen() const { return m_view != nullptr; }
  uint32_t GetFreeCount() const { return m_free; }
  // The block's first byte in this process (null while closed).
  uint8_t* GetView() const { return m_view; }
  HANDLE GetMappingHandle() const { return m_mapping; }

  void Close();

  // Inheritable handle, the calling user's default security; one record per process.
  static SECURITY_ATTRIBUTES* GetSecurityAttributes();

private:
  enum class OpenMode { CreateOrOpen, MustExist, MustBeNew };
  uint32_t Open(const wchar_t* name, OpenMode mode);

  wchar_t m_name[kNameUnits];
  uint32_t m_blockSize;
  uint32_t m_free;
  HANDLE m_mapping;
  uint8_t* m_view;
};
