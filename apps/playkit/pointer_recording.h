// apps/playkit/pointer_recording.h: recordings of a run's input, for replays. A recording
// holds the random seed, the screen size, every pointer sample the event system handled
// (from the mouse or a finger, or injected by the bot) with the number of the frame it was
// handled in, the level-flow actions the bot took instead of pressing screen buttons, and
// the number of frames the run lasted. Played back from a fresh data folder with the same
// seed, it gives the same game: the same stored progress and the same pictures.
//
// File format (text, one entry per line):
//   playkit-pointer-recording 1
//   seed <unsigned integer>
//   size <width>x<height>
//   <frame> down|move|up <x> <y>       screen pixels, origin bottom-left
//   <frame> scroll <x> <y> <dx> <dy>
//   <frame> flow start|continue
//   end <frames>
// Both the recorder and the player count frames as the steps run before the current one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "level_flow.h"
#include "math/vector2.h"
#include "rx/disposable.h"
#include "ui/pointer_input.h"

namespace playkit {

struct RecordedEvent {
  enum class Kind { Pointer, FlowStart, FlowContinue };
  int frame = 0;
  Kind kind = Kind::Pointer;
  ui::PointerSample sample;  // for Pointer
};

struct PointerRecording {
  std::uint64_t seed = 0;
  int width = 0;
  int height = 0;
  std::vector<RecordedEvent> events;  // in the order they happened
  int frames = 0;

  // Writes the file; false with `problem` set when it cannot be written.
  bool Save(const std::filesystem::path& file, std::string* problem) const;
  // Reads a file; null with `problem` naming the line when it is unreadable or malformed.
  // Samples whose position is not finite are dropped (they would reach nothing).
  static std::unique_ptr<PointerRecording> Load(const std::filesystem::path& file,
                                                std::string* problem);
};

// Queues a sample as if it had been injected.
void InjectSample(const ui::PointerSample& sample);

// Records every pointer sample the event system is about to handle. Its input-phase hook
// must be added before the event system's (so: before the game starts), and after the
// renderer's (which queues the window's events).
class PointerRecorder {
 public:
  PointerRecorder(engine::Engine& engine, std::uint64_t seed, int width, int height,
                  const int& frame);
  // Notes a flow action taken before the current frame.
  void Flow(RecordedEvent::Kind kind);
  PointerRecording& Recording() { return recording_; }

 private:
  PointerRecording recording_;
  const int& frame_;
  rx::Disposable hook_;
};

// A level flow that notes its actions in a recorder and passes them on.
class RecordingLevelFlow : public LevelFlow {
 public:
  RecordingLevelFlow(std::unique_ptr<LevelFlow> inner, PointerRecorder& recorder)
      : inner_(std::move(inner)), recorder_(recorder) {}
  void Update() override { inner_->Update(); }
  bool CanStart() override { return inner_->CanStart(); }
  void Start() override;
  bool CanContinue() override { return inner_->CanContinue(); }
  void Continue() override;

 private:
  std::unique_ptr<LevelFlow> inner_;
  PointerRecorder& recorder_;
};

// Plays a recording back instead of the mouse and the bot: in each frame's input phase it
// drops what the window queued and queues the recorded samples of that frame; before each
// frame the app calls BeforeStep, which takes the recorded flow actions.
class PointerReplayer {
 public:
  PointerReplayer(engine::Engine& engine, const PointerRecording& recording, const int& frame);
  void BeforeStep();
  bool Done() const { return frame_ >= recording_.frames; }

 private:
  void InjectFrame();

  const PointerRecording& recording_;
  const int& frame_;
  std::size_t next_pointer_ = 0;
  std::size_t next_flow_ = 0;
  ContractLevelFlow flow_;
  rx::Disposable hook_;
};

}  // namespace playkit
