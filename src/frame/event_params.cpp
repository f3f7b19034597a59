/*
 * Holds the non-template half of the event argument list: construction, checked indexing,
 * iteration and error logging.
 */
#include "frame/event_params.h"

#include <stdexcept>

#include "frame/tidewell_log.h"

namespace Tidewell::Utils {

namespace {
const std::vector<std::any>& NoArguments() {
  // A value without a list takes both begin() and end() from this one vector, since iterators of
  // different vectors cannot be compared.
  static const std::vector<std::any> none;
  return none;
}
}  // namespace

const EventParams EventParams::Empty{std::vector<std::any>()};

EventParams::EventParams(std::vector<std::any> args)
    : m_Args(std::make_shared<const std::vector<std::any>>(std::move(args))) {}

const std::any& EventParams::operator[](int index) const {
  // Count() is 0 without a list, so every index throws here before m_Args is dereferenced.
  if (index < 0 || static_cast<std::size_t>(index) >= Count()) {
    throw std::out_of_range("event argument index " + std::to_string(index) + " is outside the " +
                            std::to_string(Count()) + " arguments");
  }
  return (*m_Args)[static_cast<std::size_t>(index)];
}

EventParams::const_iterator EventParams::begin() const {
  return m_Args ? m_Args->begin() : NoArguments().begin();
}

EventParams::const_iterator EventParams::end() const {
  return m_Args ? m_Args->end() : NoArguments().end();
}

void EventParams::LogIndexError(std::uint32_t index) const {
  TidewellLog::LogErrorFormat("Index is {0} but args count is {1}", index, Count());
}

}  // namespace Tidewell::Utils
