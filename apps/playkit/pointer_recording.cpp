/*
 * Turns a run's pointer samples and flow actions into text and back, and feeds them to the engine
 * again at the frames they came from. While recording, the input hook and RecordingLevelFlow
 * append to one event list, so its order is the order in which things were noted; Save writes that
 * list and Load checks it while rebuilding it. In a replay, BeforeStep takes the flow actions and
 * the input hook queues the pointer samples, each walking the same list with its own cursor. Both
 * sides read the frame number through a reference to the caller's counter, which must outlive
 * them, as must the recording being replayed.
 */
#include "pointer_recording.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace playkit {

namespace {

// Load compares the whole first line with this text, so changing it makes existing recordings
// unreadable.
constexpr const char* kHeader = "playkit-pointer-recording 1";

const char* ActionName(ui::PointerAction action) {
  switch (action) {
    case ui::PointerAction::Down:
      return "down";
    case ui::PointerAction::Move:
      return "move";
    case ui::PointerAction::Up:
      return "up";
    case ui::PointerAction::Scroll:
      return "scroll";
  }
  // Only a value not listed above gets here, and it would be saved as a move.
  return "move";
}

bool Finite(math::Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void InjectSample(const ui::PointerSample& sample) {
  switch (sample.action) {
    case ui::PointerAction::Down:
      ui::PointerInput::InjectDown(sample.position);
      break;
    case ui::PointerAction::Move:
      ui::PointerInput::InjectMove(sample.position);
      break;
    case ui::PointerAction::Up:
      ui::PointerInput::InjectUp(sample.position);
      break;
    case ui::PointerAction::Scroll:
      ui::PointerInput::InjectScroll(sample.position, sample.scroll);
      break;
  }
}

bool PointerRecording::Save(const std::filesystem::path& file, std::string* problem) const {
  std::ofstream out(file);
  if (!out) {
    if (problem) *problem = "cannot write " + file.string();
    return false;
  }
  out << kHeader << "\nseed " << seed << "\nsize " << width << "x" << height << "\n";
  // The longest line, a scroll with four numbers, stays under 100 characters, so snprintf never
  // cuts one short.
  char line[160];
  for (const RecordedEvent& e : events) {
    if (e.kind == RecordedEvent::Kind::FlowStart) {
      std::snprintf(line, sizeof line, "%d flow start\n", e.frame);
    } else if (e.kind == RecordedEvent::Kind::FlowContinue) {
      std::snprintf(line, sizeof line, "%d flow continue\n", e.frame);
    } else if (e.sample.action == ui::PointerAction::Scroll) {
      // Nine significant digits bring any float back exactly through stof: 0.1f is written as
      // 0.100000001. Fewer could shift a replayed position.
      std::snprintf(line, sizeof line, "%d scroll %.9g %.9g %.9g %.9g\n", e.frame,
                    e.sample.position.x, e.sample.position.y, e.sample.scroll.x, e.sample.scroll.y);
    } else {
      std::snprintf(line, sizeof line, "%d %s %.9g %.9g\n", e.frame, ActionName(e.sample.action),
                    e.sample.position.x, e.sample.position.y);
    }
    out << line;
  }
  out << "end " << frames << "\n";
  // Closing flushes the buffered text, so a write that fails late, as on a full disk, shows in the
  // stream only after this call.
  out.close();
  if (!out) {
    if (problem) *problem = "cannot write " + file.string();
    return false;
  }
  return true;
}

std::unique_ptr<PointerRecording> PointerRecording::Load(const std::filesystem::path& file,
                                                         std::string* problem) {
  std::ifstream in(file);
  if (!in) {
    if (problem) *problem = "cannot read " + file.string();
    return nullptr;
  }
  // Gives every parse error the form "file:line: reason" and a null result; the half-built
  // recording is freed with its unique_ptr.
  auto fail = [&](int number, const std::string& why) -> std::unique_ptr<PointerRecording> {
    if (problem) *problem = file.string() + ":" + std::to_string(number) + ": " + why;
    return nullptr;
  };
  auto out = std::make_unique<PointerRecording>();
  std::string line;
  int number = 0;
  if (!std::getline(in, line) || line != kHeader)
    return fail(1, std::string("not a pointer recording (expected \"") + kHeader + "\")");
  ++number;
  bool have_seed = false, have_size = false, ended = false;
  // Starting at 0 rejects negative frames. Equal frames pass, since one frame can hold several
  // events: after frame 5, another 5 is accepted and a 4 is not.
  int last_frame = 0;
  while (std::getline(in, line)) {
    ++number;
    // Blank lines are counted for error messages but otherwise ignored, even after the end line.
    if (line.empty()) continue;
    if (ended) return fail(number, "text after the end line");
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "seed") {
      if (!(words >> out->seed)) return fail(number, "expected \"seed <number>\"");
      have_seed = true;
    } else if (first == "size") {
      std::string size;
      char x = 0;
      words >> size;
      // The size must be a single word: "720x1280" gives 720, 'x' and 1280, while "720 x 1280"
      // leaves only "720" here and fails.
      std::istringstream dims(size);
      if (!(dims >> out->width >> x >> out->height) || x != 'x' || out->width < 1 ||
          out->height < 1)
        return fail(number, "expected \"size <width>x<height>\"");
      have_size = true;
    } else if (first == "end") {
      if (!(words >> out->frames) || out->frames < last_frame)
        return fail(number, "expected \"end <frames>\", at least the last event's frame");
      ended = true;
    } else {
      RecordedEvent e;
      std::istringstream frame_text(first);
      std::string action;
      // A misspelled keyword also ends up here: it does not parse as a frame number, so it is
      // reported as a bad event line.
      if (!(frame_text >> e.frame) || e.frame < last_frame || !(words >> action))
        return fail(number, "expected \"<frame> <action> ...\" with frames in order");
      // Updated before a sample can be dropped, so a dropped sample still counts in the order
      // check and in the check of the end line.
      last_frame = e.frame;
      if (action == "flow") {
        std::string what;
        words >> what;
        if (what == "start")
          e.kind = RecordedEvent::Kind::FlowStart;
        else if (what == "continue")
          e.kind = RecordedEvent::Kind::FlowContinue;
        else
          return fail(number, "expected \"flow start\" or \"flow continue\"");
      } else {
        if (action == "down")
          e.sample.action = ui::PointerAction::Down;
        else if (action == "move")
          e.sample.action = ui::PointerAction::Move;
        else if (action == "up")
          e.sample.action = ui::PointerAction::Up;
        else if (action == "scroll")
          e.sample.action = ui::PointerAction::Scroll;
        else
          return fail(number, "unknown action \"" + action + "\"");
        // Read as text first: "nan" and "inf" must parse, then be dropped.
        std::string xs, ys;
        if (!(words >> xs >> ys)) return fail(number, "expected a position \"<x> <y>\"");
        // stof throws both for text such as "abc" and for values too large for a float such as
        // "1e99"; either one rejects the whole file.
        try {
          e.sample.position = {std::stof(xs), std::stof(ys)};
          if (e.sample.action == ui::PointerAction::Scroll) {
            std::string dx, dy;
            if (!(words >> dx >> dy)) return fail(number, "expected a scroll \"<dx> <dy>\"");
            e.sample.scroll = {std::stof(dx), std::stof(dy)};
          }
        } catch (const std::exception&) {
          return fail(number, "a coordinate is not a number");
        }
        // One bad component is enough to drop the sample: "12 scroll 5 5 nan 0" is skipped though
        // its position is fine, and reading goes on with the next line.
        if (!Finite(e.sample.position) || !Finite(e.sample.scroll)) continue;
      }
      out->events.push_back(e);
    }
  }
  // The number is that of the last line read, so a file cut off early is reported at the point
  // where it stops.
  if (!have_seed || !have_size || !ended)
    return fail(number, "incomplete: the seed, size and end lines are required");
  return out;
}

PointerRecorder::PointerRecorder(engine::Engine& engine, std::uint64_t seed, int width, int height,
                                 const int& frame)
    : frame_(frame) {
  recording_.seed = seed;
  recording_.width = width;
  recording_.height = height;
  // The hook captures this, so the recorder must stay at its address while the hook is in place.
  // The frame number is read when the hook runs, not when it is added.
  hook_ = engine.AddPhaseHook(engine::Phase::Input, [this] {
    // Taken and queued again in order: the event system sees exactly what was recorded.
    for (const ui::PointerSample& sample : ui::PointerInput::TakeQueued()) {
      recording_.events.push_back({frame_, RecordedEvent::Kind::Pointer, sample});
      InjectSample(sample);
    }
  });
}

void PointerRecorder::Flow(RecordedEvent::Kind kind) {
  recording_.events.push_back({frame_, kind, {}});
}

// Noted before it is passed on, with the frame number as it stands before the inner flow acts. The
// CanStart and CanContinue queries leave no event, and the replay does not repeat them.
void RecordingLevelFlow::Start() {
  recorder_.Flow(RecordedEvent::Kind::FlowStart);
  inner_->Start();
}

void RecordingLevelFlow::Continue() {
  recorder_.Flow(RecordedEvent::Kind::FlowContinue);
  inner_->Continue();
}

PointerReplayer::PointerReplayer(engine::Engine& engine, const PointerRecording& recording,
                                 const int& frame)
    : recording_(recording), frame_(frame) {
  hook_ = engine.AddPhaseHook(engine::Phase::Input, [this] { InjectFrame(); });
}

void PointerReplayer::InjectFrame() {
  // Emptying the queue has to come first; done after the loop, it would throw away the replayed
  // samples too.
  ui::PointerInput::TakeQueued();  // the window's own input plays no part in a replay
  const auto& events = recording_.events;
  // The cursor only moves forward. With events at frames 3, 3 and 5, frame 3 takes two, frame 4
  // none and frame 5 the last; an event whose frame was passed over is still taken at the next
  // call. Flow events are stepped over here and left to next_flow_.
  for (; next_pointer_ < events.size() && events[next_pointer_].frame <= frame_; ++next_pointer_)
    if (events[next_pointer_].kind == RecordedEvent::Kind::Pointer)
      InjectSample(events[next_pointer_].sample);
}

// Must run before the engine's step of the same frame, so that a frame's flow actions come ahead
// of its pointer samples.
void PointerReplayer::BeforeStep() {
  const auto& events = recording_.events;
  for (; next_flow_ < events.size() && events[next_flow_].frame <= frame_; ++next_flow_) {
    if (events[next_flow_].kind == RecordedEvent::Kind::FlowStart) flow_.Start();
    if (events[next_flow_].kind == RecordedEvent::Kind::FlowContinue) flow_.Continue();
  }
}

}  // namespace playkit
