// The front end's own picture caches: one for the scene's paintings and
// effects, one for the small icons. Each path is read and decoded once; a
// file that is missing or does not decode stays absent for the process, so a
// broken picture costs one failed read, not one a frame. The caches hold only
// the paths the front end's code names, so they stay small.
#pragma once

namespace sf {
class Image;
class Texture;
}  // namespace sf

// The decoded picture, or null; needs no graphics context (layout code and
// headless tests ask this).
const sf::Image* login_scene_image(const char* path);
const sf::Image* login_icon_image(const char* path);
// The picture as a smoothed texture, made at the first call that has a
// graphics context; null when the picture is absent or the upload failed.
const sf::Texture* login_scene_texture(const char* path);
const sf::Texture* login_icon_texture(const char* path);

// Empties both caches so the next call reads again (tests only: a real run
// never retries an absent file).
void reset_login_textures();
