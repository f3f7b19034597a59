/*
 * Reads its counts from a tally that the monitored texture hands out; a change of texture or
 * thresholds drops the old tally and requests a new one.
 */
#include "paint/channel_counter.h"

namespace paint {

ChannelCounter::~ChannelCounter() {
  Untrack();
}

void ChannelCounter::SetMonitoredTexture(PaintableTexture* texture) {
  Untrack();
  texture_ = texture;
  if (texture) tally_ = texture->Texture().Track(thresholds_);
}

void ChannelCounter::SetThresholds(ChannelThresholds thresholds) {
  thresholds_ = thresholds;
  // The argument is evaluated before the call, so the pointer is still there after Untrack clears
  // texture_.
  SetMonitoredTexture(texture_.Get());
}

std::int64_t ChannelCounter::Total() const {
  return texture_ && tally_ ? tally_->Total() : 0;
}

std::int64_t ChannelCounter::Count(Channel channel) const {
  return texture_ && tally_ ? tally_->Count(channel) : 0;
}

void ChannelCounter::Untrack() {
  if (PaintableTexture* texture = texture_.Get(); texture && tally_)
    texture->Texture().Untrack(tally_.get());
  tally_.reset();
  texture_ = nullptr;
}

}  // namespace paint
