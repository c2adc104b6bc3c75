#pragma once
// Windows names files in UTF-16; the game's strings are UTF-8.

#include <string>

std::wstring WidePath(const std::string& utf8);
std::string Utf8Path(const std::wstring& wide);
