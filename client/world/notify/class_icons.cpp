// Decodes the built-in class emblems through the graphics library's image
// decoder; a picture that fails stays empty and the window falls back.
#include "client/assets/bounded_image.h"
#include "client/world/notify/class_icons.h"

#include <SFML/Graphics/Image.hpp>

#include <string>

#include "client/base/logger.h"

namespace {

bool decode(const ClassIconPicture& picture, ClassIconPixels& out) {
  sf::Image image;
  if (picture.bytes == nullptr || !qm::shared::image::decode_image(picture.bytes, picture.length, image)) return false;
  const sf::Vector2u size = image.getSize();
  if (size.x == 0 || size.y == 0) return false;
  const std::uint8_t* pixels = image.getPixelsPtr();
  out.rgba.assign(pixels, pixels + std::size_t(size.x) * size.y * 4);
  out.width = static_cast<std::int32_t>(size.x);
  out.height = static_cast<std::int32_t>(size.y);
  return true;
}

}  // namespace

ClassIcons& ClassIcons::instance() {
  static ClassIcons icons(class_icon_pictures());
  return icons;
}

const ClassIconPixels* ClassIcons::get(int class_number) {
  if (!decoded_) decode_all();
  if (class_number < 1 || class_number > static_cast<int>(kClassIconCount)) return nullptr;
  const ClassIconPixels& icon = icons_[std::size_t(class_number - 1)];
  return icon.rgba.empty() ? nullptr : &icon;
}

void ClassIcons::decode_all() {
  // Once, whatever the outcome: a picture that fails will fail again.
  decoded_ = true;
  for (std::size_t i = 0; i < kClassIconCount; ++i) {
    if (!decode(pictures_[i], icons_[i])) {
      qm::logger::write(0, qm::logger::warn,
                        "class icon " + std::to_string(i + 1) + " could not be decoded");
    }
  }
}
