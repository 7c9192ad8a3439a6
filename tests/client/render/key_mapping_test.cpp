/*
 * Checks to_virtual_key against a table of SFML keys and the numeric codes expected for them, with
 * 0 for keys that have no code.
 */
#include "client/render/key_mapping.h"

#include <gtest/gtest.h>

namespace {

using qm::shared::render::to_virtual_key;
using K = sf::Keyboard;

TEST(KeyMapping, OneTableForEveryKey) {
  // Runs of codes are checked at their ends, such as A at 65 and Z at 90. The zero rows matter as
  // much: F13 must not continue the run that ends with F12 at 123.
  const struct {
    sf::Keyboard::Key key;
    int code;
  } cases[] = {
      {K::A, 65},         {K::Z, 90},         {K::Num0, 48},      {K::Num9, 57},
      {K::Escape, 27},    {K::LControl, 162}, {K::RControl, 163}, {K::LShift, 160},
      {K::RShift, 161},   {K::LAlt, 164},     {K::RAlt, 165},     {K::Tilde, 192},
      {K::Equal, 187},    {K::Hyphen, 189},   {K::Space, 32},     {K::Enter, 13},
      {K::Backspace, 8},  {K::Tab, 9},        {K::PageUp, 33},    {K::PageDown, 34},
      {K::End, 35},       {K::Home, 36},      {K::Insert, 45},    {K::Delete, 46},
      {K::Add, 107},      {K::Subtract, 109}, {K::Multiply, 106}, {K::Divide, 111},
      {K::Left, 37},      {K::Right, 39},     {K::Up, 38},        {K::Down, 40},
      {K::Numpad0, 96},   {K::Numpad9, 105},  {K::F1, 112},       {K::F12, 123},
      {K::F13, 0},        {K::LSystem, 0},    {K::Menu, 0},       {K::LBracket, 0},
      {K::Semicolon, 0},  {K::Comma, 0},      {K::Slash, 0},      {K::Pause, 0},
      {K::Unknown, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(to_virtual_key(c.key), c.code) << c.key;
}

}  // namespace
