// The CC stream: the binary menu description that Builder writes into a pipe and Lorim
// reads, one stream per button group of a menu. All numbers are little-endian; a string
// is a signed 16-bit length that counts its NUL, then the text and the NUL.
//
//   marker u8 (kCcMarker), record count u32 (1)
//   per record: start u32, end u32 (kCcOpenEnd: to the menu's end), forced u8,
//     detect u8 (0: rectangles given), detection gap s16, order u8,
//     three images in kCcImageNames order, each: name string, palette count u8, then
//       per entry r, g, b, a u32 packed as 0xAARRGGBB, width s16, height s16, the
//       width x height palette indices,
//     button count u8, per button: name string, auto u8; a button that is not auto
//       goes on with its up, down, left and right neighbour names (strings) and its
//       rectangle x0, y0, x1, y1 (s16).
//
// The writer (builder/LorimArgCC.cpp), the reader (workers/lorim/CcStreamReader.cpp) and
// the tests' dumper share what is named here.
#pragma once

#include <stdint.h>

const uint8_t kCcMarker = 0x4E;  // "N"
const uint32_t kCcOpenEnd = 0xFFFFFFFFu;
// The three pictures of a menu, as the stream orders them: the plain picture, the
// activated and the selected highlight.
const char* const kCcImageNames[3] = {"img", "sel", "hlt"};
// The buttons a DVD menu can hold (Lorim refuses a stream with more).
const int kCcMaxButtons = 36;
