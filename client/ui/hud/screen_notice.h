// The big centre banner of the game screen: a picture that zooms in a touch
// and fades in and out over a fanfare, one at a time. Shown by the event
// notices, drawn once per frame above the windows and the HUD.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SFML/System/Vector2.hpp>

// Where the banner lies this frame, in the view of the target drawn into.
struct ScreenNoticeSprite {
  float x = 0.0f;
  float y = 0.0f;
  float scale = 1.0f;
  std::uint8_t alpha = 255;
};

// A picture ready to draw: a texture in the game, a stand-in in tests.
class ScreenNoticeImage {
 public:
  virtual ~ScreenNoticeImage() = default;
  virtual sf::Vector2u size() const = 0;
  virtual void draw(const ScreenNoticeSprite& sprite) = 0;
};

// The machine's side of the banner. The defaults play through the audio
// manager, read through the data files and draw into the renderer's target;
// tests stand in for them where those need a GL context or a sound card.
class ScreenNoticeServices {
 public:
  virtual ~ScreenNoticeServices() = default;
  // Seconds of the sound started, 0 when sound is off or it does not play.
  virtual float play_sound(const std::string& path);
  // The picture at a data-file path as a smoothed texture drawn into the
  // renderer's target; null when missing or undecodable.
  virtual std::unique_ptr<ScreenNoticeImage> load_texture(const std::string& path);
  // The view size (whole units) of the target being drawn into; 0 x 0 without one.
  virtual sf::Vector2u target_size();
};

struct ScreenNotice {
  static constexpr float kDefaultSeconds = 6.0f;

  std::uint8_t shown = 0;
  std::uint64_t shown_ms = 0;
  float display_seconds = kDefaultSeconds;
  bool sound_started = false;
  bool image_loaded = false;
  std::string image;
  std::string sound;
  std::unique_ptr<ScreenNoticeImage> texture;
  // Null: the real services.
  ScreenNoticeServices* services = nullptr;

  ScreenNotice();
  ~ScreenNotice();
  ScreenNotice(ScreenNotice&&) noexcept;
  ScreenNotice& operator=(ScreenNotice&&) noexcept;

  // Replaces any banner at once; the picture is read and the sound played at
  // the next draw. Null paths count as empty.
  void show(const char* image_path, const char* sound_path);
  void show(const std::string& image_path, const std::string& sound_path) {
    show(image_path.c_str(), sound_path.c_str());
  }
  // Once per banner; a banner without a picture is dropped at its draw.
  void load_image();
  void draw();

 private:
  ScreenNoticeServices& out();
};

// The time a banner stays for a sound of `sound_seconds`: short or missing
// sounds keep the default, others set it within 2 .. 15 s.
float screen_notice_seconds(float sound_seconds);

// Where a `texture` sized picture lies `elapsed` seconds into a banner of
// `display` seconds on a `target` sized view.
ScreenNoticeSprite screen_notice_sprite(float elapsed, float display, sf::Vector2u target,
                                        sf::Vector2u texture);
