// The text conversions of the workers: command-line words come in the thread's ANSI
// code page; paths and log text travel as UTF-8 inside a program and as UTF-16 to the
// system's wide functions.
#pragma once

#include <stddef.h>

#include <string>

std::wstring AnsiToWide(const std::string& text);
std::string WideToAnsi(const wchar_t* text);
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
std::string WideToUtf8(const wchar_t* text, size_t length);
