// Test fixtures written as hexadecimal byte strings ("93fa967b").
#pragma once

#include <string>
#include <string_view>

inline std::string HexBytes(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return out;
}
