// Debian's libstb carries the stb_image and stb_image_write implementations already, so no
// translation unit here defines STB_*_IMPLEMENTATION: that would duplicate its symbols.
#include "engine/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace sw {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) return false;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool ReadImage(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
               std::string* error) {
  int channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!data) {
    if (error) *error = "cannot read image " + path + ": " + stbi_failure_reason();
    return false;
  }
  rgba.assign(data, data + size_t(width) * height * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace sw
