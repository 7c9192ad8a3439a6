// Decodes a read map's embedded images on the loading thread, largest
// first over a pool, so the main thread only uploads finished pictures.
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/build/worker_pools.h"
#include "client/map3d/file/image_bounds.h"
#include "client/map3d/file/read_cancel.h"
#include "client/map3d/map3d_log.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

// Both pointers reach into the scene and own nothing, so the scene's vectors must not be resized
// while a list of these is in use.
struct pending_image {
  std::vector<std::uint8_t>* bytes;
  image_slot* slot;
};

std::vector<pending_image> images_of(scene_t& scene) {
  std::vector<pending_image> all;
  for (texture_t& texture : scene.textures) all.push_back({&texture.data, &texture.image});
  all.push_back({&scene.water.mask, &scene.water_mask_image});
  all.push_back({&scene.lava.mask, &scene.lava.mask_image});
  all.push_back({&scene.ground.abyss_image, &scene.ground.abyss_decoded});
  for (int i = 0; i < kPisoImages; ++i) all.push_back({&scene.piso.images[i], &scene.piso.decoded[i]});
  for (int i = 0; i < kSplatImageSlots; ++i) all.push_back({&scene.splat.images[i], &scene.splat.decoded[i]});
  grass_t& grass = scene.grass;
  // Grown before the loop takes element addresses, since a later resize could move the slots and
  // leave earlier pointers dangling. It never shrinks.
  if (grass.texture_images.size() < grass.texture_files.size()) grass.texture_images.resize(grass.texture_files.size());
  for (std::size_t i = 0; i < grass.texture_files.size(); ++i) {
    all.push_back({&grass.texture_files[i], &grass.texture_images[i]});
  }
  return all;
}

}  // namespace

// Each index is claimed by one worker only, so an item's bytes and image are touched without a
// lock. On a stop, the item just claimed stays undecoded and keeps its bytes.
void decode_worker(decode_context& context, unsigned worker) {
  const pool_seam& seam = pool_seam_for_tests();
  std::size_t n = 0;
  while (claim_item(context.next, context.items.size(), n)) {
    if (read_stopped(context.cancel)) return;
    const decode_item& item = context.items[n];
    if (seam.on_item) seam.on_item(worker, n, item.bytes);
    bool decoded = false;
    try {
      decoded = decode_bounded_image(item.bytes->data(), item.bytes->size(), *item.image);
    } catch (const std::exception&) {
      // Out of memory mid-decode: the bytes stay for a later try.
      decoded = false;
    }
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    if (decoded) std::vector<std::uint8_t>().swap(*item.bytes);
  }
}

// Returns how many pictures were handed to the workers, including those that fail to decode or are
// left by a cancel.
int decode_images(scene_t& scene) {
  std::vector<pending_image> all = images_of(scene);
  std::vector<decode_item> items;
  items.reserve(all.size());
  for (const pending_image& image : all) {
    if (!image.bytes->empty()) items.push_back({image.bytes, &image.slot->get()});
  }
  // Sorted by encoded size, so that a long decode does not start last while the other workers sit
  // idle. Equal sizes keep the order of images_of.
  std::stable_sort(items.begin(), items.end(),
                   [](const decode_item& a, const decode_item& b) { return a.bytes->size() > b.bytes->size(); });
  // Within the file's budget, largest first; a picture past it is dropped
  // whole, so the upload does not decode it from its bytes either.
  std::uint64_t claimed = 0;
  std::size_t dropped = 0;
  std::vector<decode_item> kept;
  kept.reserve(items.size());
  for (const decode_item& item : items) {
    const std::uint64_t bytes = claimed_decoded_bytes(item.bytes->data(), item.bytes->size());
    // Claimed never passes the budget, so the subtraction cannot go below zero, while claimed +
    // bytes could wrap on a huge claim. With a budget of 100 and 70 claimed, a picture of 40 is
    // dropped, yet a later one of 20 still fits.
    if (bytes > kMapDecodeBudget - claimed) {
      std::vector<std::uint8_t>().swap(*item.bytes);
      ++dropped;
      continue;
    }
    claimed += bytes;
    kept.push_back(item);
  }
  if (dropped > 0) log_line("[map3d] pictures past the map's decode budget dropped: " + std::to_string(dropped));
  items.swap(kept);
  if (items.empty()) return 0;
  // The calling thread decodes too, hence one less than the items and the limit: 3 items under a
  // limit of 8 ask for 2 extra threads.
  const unsigned extra =
      items.size() < 2 ? 0u : static_cast<unsigned>(std::min<std::size_t>(items.size() - 1, pool_worker_limit() - 1));
  decode_context context{{}, items, thread_read_cancel()};
  run_on_workers(extra, [&context](unsigned worker) { decode_worker(context, worker); });
  return static_cast<int>(items.size());
}

}  // namespace map3d
