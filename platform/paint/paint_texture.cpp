/*
 * Keeps a grid of texels in memory and writes colour into it while keeping the dirty tiles and the
 * tallies in step. Single writes and fills pass through Store one texel at a time; BlendTexels
 * works in batches, sets tiles directly and hands the tallies lists of old and new values at the
 * end. Reset and SetSurfaceMask can alter what counts everywhere, so they recount each tally from
 * scratch. Pixels and mask share one index, y * width + x.
 */
#include "paint/paint_texture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "math/scalar.h"

namespace paint {

namespace {

void CheckSize(int width, int height) {
  if (width < 1 || height < 1 || width > PaintTexture::kMaxSize || height > PaintTexture::kMaxSize)
    throw std::invalid_argument("paint texture: size " + std::to_string(width) + "x" +
                                std::to_string(height) + " is outside 1.." +
                                std::to_string(PaintTexture::kMaxSize));
}

}  // namespace

PaintTexture::PaintTexture(int width, int height, math::Color32 initial) {
  Reset(width, height, initial);
}

math::Color32 PaintTexture::Texel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("paint texture: texel (" + std::to_string(x) + ", " +
                            std::to_string(y) + ") is outside the texture");
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void PaintTexture::Reset(int width, int height, math::Color32 initial) {
  // Checked before any member changes, so a refused size leaves the old texture as it was.
  CheckSize(width, height);
  // Must run while width_ and height_ still hold the old size. Both sides are compared rather than
  // the texel count: going from 4x8 to 8x4 keeps 32 texels but puts them in other rows, so the old
  // mask would no longer fit.
  if (width != width_ || height != height_) mask_.reset();
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * height, initial);
  dirty_.Resize(width, height);
  dirty_.MarkAll();
  for (auto& tally : tallies_) Recount(*tally);
}

bool PaintTexture::SetTexel(int x, int y, math::Color32 value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("paint texture: texel (" + std::to_string(x) + ", " +
                            std::to_string(y) + ") is outside the texture");
  const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
  return Store(i, x, y, pixels_[i], value);
}

std::int64_t PaintTexture::Fill(math::Color colour, float strength) {
  // NaN becomes 0 first, because rounding NaN to an integer has no defined result. The strength
  // then becomes a step of 0..255: 0.5 gives 127.5, which rounds to 128, while 0.001 gives 0.255,
  // which rounds to 0 and leaves the texture untouched.
  const float s = std::isnan(strength) ? 0.0f : math::Clamp01(strength);
  const auto coverage = static_cast<std::uint8_t>(std::lround(s * 255.0f));
  if (coverage == 0) return 0;
  const math::Color32 value = math::Color32::FromColor(colour);
  std::int64_t changed = 0;
  std::size_t i = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x, ++i) {
      const math::Color32 old = pixels_[i];
      changed += Store(i, x, y, old, coverage == 255 ? value : Lay(old, value, coverage));
    }
  }
  return changed;
}

namespace {

// Lays `bits` over texels [0, count), keeping each old value in `olds` (the colour itself for a
// texel the mask leaves out, so that it changes no tally). Returns how many differed. One pass,
// sixteen at a time through local arrays so that the loops become vector code.
template <bool kMasked>
std::size_t LayOverRun(math::Color32* texels, math::Color32* olds, const std::uint8_t* mask,
                       std::size_t count, std::uint32_t bits) {
  std::uint32_t fill[16];
  for (int j = 0; j < 16; ++j) fill[j] = bits;
  std::size_t differing = 0, k = 0;
  for (; k + 16 <= count; k += 16) {
    std::uint32_t v[16], kept[16];
    std::memcpy(v, texels + k, sizeof v);
    std::uint32_t block = 0;
    for (int j = 0; j < 16; ++j) {
      kept[j] = !kMasked || mask[k + j] ? v[j] : bits;
      // Counts changes whatever the mask says, because an uncounted texel that changes still has
      // to be uploaded.
      block += v[j] != bits;
    }
    std::memcpy(static_cast<void*>(olds + k), kept, sizeof kept);
    std::memcpy(static_cast<void*>(texels + k), fill, sizeof fill);
    differing += block;
  }
  // The texels left over after the blocks, by the same rules: a run of 37 takes two blocks and
  // then 5 single texels.
  for (; k < count; ++k) {
    const auto v = std::bit_cast<std::uint32_t>(texels[k]);
    olds[k] = !kMasked || mask[k] ? texels[k] : std::bit_cast<math::Color32>(bits);
    texels[k] = std::bit_cast<math::Color32>(bits);
    differing += v != bits;
  }
  return differing;
}

}  // namespace

// Leaves dirty_.any_ and the tallies alone; BlendTexels updates both once, after all runs are
// laid.
std::size_t PaintTexture::LayRun(const TexelRun& run, math::Color32 colour, math::Color32* olds) {
  const std::size_t first = static_cast<std::size_t>(run.y) * width_ + run.x;
  const auto bits = std::bit_cast<std::uint32_t>(colour);
  const std::size_t changed =
      mask_ ? LayOverRun<true>(pixels_.data() + first, olds, mask_->data() + first, run.count, bits)
            : LayOverRun<false>(pixels_.data() + first, olds, nullptr, run.count, bits);
  // The tiles of a run that changed anything are marked; a run's length is about a decal's
  // width, so this marks at most a tile more than the changed texels need, and only when the
  // decal lands partly on its own colour.
  if (changed > 0) {
    std::uint8_t* const row =
        dirty_.tiles_.data() + static_cast<std::size_t>(run.y >> DirtyRegions::kTileShift) *
                                   static_cast<std::size_t>(dirty_.tiles_x_);
    // The last column is inclusive: 5 texels from x = 10 end at column 14, so a run that stops at
    // a tile's edge does not mark the next tile. An empty run changes nothing and does not get
    // here, so the subtraction cannot wrap.
    const std::uint32_t last = (run.x + run.count - 1) >> DirtyRegions::kTileShift;
    for (std::uint32_t t = run.x >> DirtyRegions::kTileShift; t <= last; ++t) row[t] = 1;
  }
  return changed;
}

std::int64_t PaintTexture::BlendTexels(std::span<const TexelRun> full,
                                       std::span<const TexelCoverage> partial,
                                       math::Color32 colour) {
  std::size_t full_texels = 0;
  for (const TexelRun& run : full) full_texels += run.count;
  const std::size_t most = full_texels + partial.size();
  // The buffers only grow, so later calls of the same size or smaller reuse them. Slots for the
  // run texels come first, then one for each partial texel.
  if (changed_old_.size() < most) {
    changed_old_.resize(most);
    changed_new_.resize(most);
  }
  std::size_t changed = 0;
  math::Color32* olds = changed_old_.data();
  for (const TexelRun& run : full) {
    changed += LayRun(run, colour, olds);
    olds += run.count;
  }

  // Partly covered texels, sixteen at a time: gathered, laid in a loop that becomes vector
  // code, and the changed ones written back.
  math::Color32* const pixels = pixels_.data();
  const std::uint8_t* const mask = mask_ ? mask_->data() : nullptr;
  math::Color32* const partial_olds = changed_old_.data() + full_texels;
  math::Color32* const partial_news = changed_new_.data() + full_texels;
  std::size_t counted = 0;
  std::uint8_t* const tiles = dirty_.tiles_.data();
  const std::size_t tiles_x = static_cast<std::size_t>(dirty_.tiles_x_);
  const std::size_t width = static_cast<std::size_t>(width_);
  for (std::size_t base = 0; base < partial.size(); base += 16) {
    const std::size_t n = std::min<std::size_t>(16, partial.size() - base);
    // Unused lanes of a short last group stay zero, so the laying loop can run a fixed sixteen
    // times; their results are not written back.
    std::uint32_t under[16] = {}, now[16];
    float coverage[16] = {};
    std::size_t index[16], tile[16];
    bool counts[16];
    // The whole group is read before any of it is written. A texel listed twice in one group would
    // be blended from its old value both times, which is why the lists must not repeat one.
    for (std::size_t j = 0; j < n; ++j) {
      const TexelCoverage& t = partial[base + j];
      index[j] = t.y * width + t.x;
      tile[j] = (t.y >> DirtyRegions::kTileShift) * tiles_x + (t.x >> DirtyRegions::kTileShift);
      counts[j] = !mask || mask[index[j]];
      std::memcpy(&under[j], pixels + index[j], 4);
      coverage[j] = static_cast<float>(t.coverage);
    }
    for (int j = 0; j < 16; ++j) now[j] = LayBits(under[j], colour, coverage[j]);
    for (std::size_t j = 0; j < n; ++j) {
      if (under[j] == now[j]) continue;
      std::memcpy(static_cast<void*>(pixels + index[j]), &now[j], 4);
      tiles[tile[j]] = 1;
      ++changed;
      partial_olds[counted] = std::bit_cast<math::Color32>(under[j]);
      partial_news[counted] = std::bit_cast<math::Color32>(now[j]);
      // The pair is written either way, but its slot is kept only if the texel counts; otherwise
      // the next changed texel overwrites it.
      counted += counts[j];
    }
  }
  // The tiles were set directly instead of through Mark, so the overall flag is set here.
  if (changed > 0) dirty_.any_ = true;
  for (const auto& tally : tallies_) {
    // Run texels share one new value, so only their old values are passed. Uncounted ones already
    // hold the new colour there and cancel out.
    tally->ChangeManyTo(changed_old_.data(), full_texels, colour);
    tally->ChangeMany(partial_olds, partial_news, counted);
  }
  return static_cast<std::int64_t>(changed);
}

void PaintTexture::SetSurfaceMask(std::shared_ptr<const std::vector<std::uint8_t>> mask) {
  // Checked before the swap, so a refused mask leaves the old mask and the tallies in place.
  if (mask && mask->size() != pixels_.size())
    throw std::invalid_argument("paint texture: surface mask of " + std::to_string(mask->size()) +
                                " texels for " + std::to_string(pixels_.size()));
  mask_ = std::move(mask);
  for (auto& tally : tallies_) Recount(*tally);
}

std::shared_ptr<const ChannelTally> PaintTexture::Track(ChannelThresholds thresholds) {
  auto tally = std::make_shared<ChannelTally>(thresholds);
  // Counted before it joins the list, so it starts from the current texels and Store or
  // BlendTexels only has to add later changes.
  Recount(*tally);
  tallies_.push_back(tally);
  return tally;
}

// Matches by address and drops the texture's share only: a caller still holding the tally can read
// it, but its counts no longer follow the texels.
void PaintTexture::Untrack(const ChannelTally* tally) {
  tallies_.erase(std::remove_if(tallies_.begin(), tallies_.end(),
                                [tally](const auto& t) { return t.get() == tally; }),
                 tallies_.end());
}

void PaintTexture::Recount(ChannelTally& tally) const {
  tally.Reset();
  for (std::size_t i = 0; i < pixels_.size(); ++i)
    if (IsCounted(i)) tally.Add(pixels_[i]);
}

}  // namespace paint
