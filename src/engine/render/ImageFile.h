// Image files in and out: PNG written, PNG and the other formats of stb_image read (the
// system's libstb). Not the interface's picture widget, which is ui/Image.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sw {

// rgba: width * height * 4 bytes, rows from the top. False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// Decodes to RGBA8, rows from the top. False with error set when it fails.
bool ReadImage(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
               std::string* error);

}  // namespace sw
