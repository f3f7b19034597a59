/*
 * Follows a level through its rooms: paint on a surface becomes a percentage of the object's
 * target, finished objects complete a room, the player walks to the next one, and the last room
 * wins the level. The first two tests check the static rules for coverage and camera limits on
 * plain numbers. The others run the scene frame by frame, either painting texels by hand to
 * exercise the counting or writing PaintedPercentage directly to reach a later stage at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/systems/s_paintable.h"
#include "game/systems/s_player_movement.h"
#include "gameplay_fixture.h"
#include "infosystems/infos.h"
#include "math/quaternion.h"
#include "paint/paint_replace.h"
#include "paint/paintable_texture.h"
#include "render/camera.h"

namespace game_test {
namespace {

using Tidewell::Playkit::Systems::SPaintable;
using Tidewell::Playkit::Systems::SPlayerMovement;

TEST(CoverageRules, APaintedShareCountsAgainstTheObjectsTarget) {
  struct Case {
    double share;
    float target;
    float percentage;
  };
  // The result is the share divided by the target, rounded down to a whole percent and capped at
  // 100: 29 of 30 is 96.67 and gives 96, 95 of 80 gives 100. The rows with a target of 100 guard
  // the rounding: 0.29 * 100 is slightly below 29 in floating point, and a plain floor would
  // return 28.
  const Case cases[] = {{60, 80, 75},  {80, 80, 100}, {95, 80, 100}, {99, 100, 99},
                        {29, 100, 29}, {1, 100, 1},   {15, 30, 50},  {29, 30, 96}};
  for (const auto& c : cases)
    EXPECT_EQ(SPaintable::PercentageOfTarget(c.share, c.target), c.percentage)
        << c.share << " of " << c.target;
}

TEST(CameraRules, ThePitchAndTheTurnAwayFromTheRoomAreClamped) {
  struct Case {
    float pitch, yaw;  // wanted, degrees
    float look_yaw;    // direction of the room's objects
    float want_pitch, want_yaw;
  };
  // Pitch is limited to 30 degrees either way, yaw to 60 degrees from the direction of the room's
  // objects and not from zero. With that direction at 90, a yaw of 120 is only 30 away and stays,
  // while 170 is 80 away and stops at 150.
  const Case cases[] = {{50, 0, 0, 30, 0},    {-50, 0, 0, -30, 0}, {20, 0, 0, 20, 0},
                        {0, 90, 0, 0, 60},    {0, -90, 0, 0, -60}, {0, 40, 0, 0, 40},
                        {0, 120, 90, 0, 120}, {0, 170, 90, 0, 150}};
  for (const auto& c : cases) {
    const math::Quaternion wanted = math::Quaternion::Euler(c.pitch, c.yaw, 0);
    const math::Vector3 look = math::Quaternion::Euler(0, c.look_yaw, 0) * math::Vector3::kForward;
    // The direction is passed with length 5 to show that only where it points matters, not how
    // long it is.
    math::Quaternion q = SPlayerMovement::ClampRotationYByLookDirection(wanted, look * 5.0f, 60);
    q = SPlayerMovement::ClampRotationX(q, 30).Normalized();
    const math::Vector3 e = q.EulerAngles();
    // Folds angles above 180 to negative ones, so 330 compares as -30 with the signed limits in
    // the table.
    const auto signed_angle = [](float a) { return a > 180 ? a - 360 : a; };
    EXPECT_NEAR(signed_angle(e.x), c.want_pitch, 0.5f) << c.pitch << " " << c.yaw;
    EXPECT_NEAR(signed_angle(e.y), c.want_yaw, 0.5f) << c.pitch << " " << c.yaw;
  }
}

class RoomsTest : public GameplayTest {
 protected:
  // Paints a share of a paintable's surface texels, by hand, as decals would.
  static void PaintShare(Infos::PaintableInfo& p, double share) {
    auto& texture = p.Paintable()->Texture()->Texture();
    const auto* map = p.Paintable()->Map();
    // Rounded up so that at least the wanted share is painted: 0.1 of 1005 surface texels asks for
    // 101. Texels off the object's surface are skipped and never count towards it.
    const std::size_t want = static_cast<std::size_t>(std::ceil(map->SurfaceTexelCount() * share));
    std::size_t done = 0;
    for (int y = 0; y < texture.Height() && done < want; ++y)
      for (int x = 0; x < texture.Width() && done < want; ++x)
        if (map->IsSurface(x, y) && texture.SetTexel(x, y, {255, 0, 0, 255})) ++done;
  }
  // Counts the texture directly, independent of the game's own counters, and returns a fraction
  // from 0 to 1. A surface texel is painted when its alpha is above 127.
  static double CountedShare(const Infos::PaintableInfo& p) {
    const auto& texture = p.Paintable()->Texture()->Texture();
    const auto* map = p.Paintable()->Map();
    std::size_t painted = 0;
    for (int y = 0; y < texture.Height(); ++y)
      for (int x = 0; x < texture.Width(); ++x)
        if (map->IsSurface(x, y) && texture.Texel(x, y).a > 127) ++painted;
    return static_cast<double>(painted) / map->SurfaceTexelCount();
  }
  bool Shown(const std::string& paintable) const {
    return Paintable(paintable)->Paintable()->Owner().ActiveInHierarchy();
  }
};

TEST_F(RoomsTest, RoomsRegisterOneFrameAfterTheyBecomeActiveInTheirTreeOrder) {
  Start();
  auto list = Quenby::Common::InfoSystems::SystemImplementation::Infos::Instance()
                  ->GetInfosOfType<Infos::RoomInfo>();
  ASSERT_EQ(list.Count(), 2u) << "registered a frame after the start-up load";
  EXPECT_EQ(list.First()->Owner().Name(), "Room0");
  EXPECT_EQ(list.Last()->Owner().Name(), "Room1");
  EXPECT_EQ(list.First()->Paintables().Count(), 2u) << "only the counted paintables";
}

TEST_F(RoomsTest, ThePlayerArrivesInTheStartingRoomAFrameAfterItsSpawnAndOnlyItsObjectsShow) {
  Start();
  // Executed directly instead of through Play, so that the state between the spawn and the next
  // frame can be checked: the active room is already set, but the arrival has not been announced.
  Game()->StartGameplay.Execute();
  ASSERT_NE(Player(), nullptr);
  auto* room0 = Rooms()[0];
  EXPECT_EQ(Player()->ActiveRoom.Value().Get(), room0);
  const math::Vector3 spawned = Player()->GetTransform().Position();
  EXPECT_NEAR((spawned - room0->PlayerPositions()[0]->Position()).Magnitude(), 0, 1e-4f);
  int arrivals = 0;
  auto sub = Player()->OnReachedActiveRoom.Subscribe([&](const auto&) { ++arrivals; });
  Step();
  EXPECT_EQ(arrivals, 1) << "the frame after the spawn";
  EXPECT_TRUE(Shown("Crate"));
  EXPECT_TRUE(Shown("Ball"));
  EXPECT_FALSE(Shown("Pillar")) << "rooms not yet reached stay hidden";
  EXPECT_TRUE(Paintable("Crate")->CanPaint.Value());
  EXPECT_FALSE(Paintable("Pillar")->CanPaint.Value());
  sub.Dispose();
}

TEST_F(RoomsTest, CountingTurnsTheCountersIntoWholePercentagesOfTheTargetEveryFrame) {
  Start();
  Play();
  auto* crate = Paintable("Crate");
  const float target = crate->TargetPercentage();
  Step(3);
  EXPECT_EQ(crate->PaintedPercentage.Value(), 0.0f) << "no paint: nothing written";
  PaintShare(*crate, 0.1);
  Step();
  // Repeats the rule with its two roundings: the share is floored to a whole percent first, then
  // its part of the target. With a target of 80, a share of 10 gives floor(12.5) = 12. The 1e-9
  // keeps a product just under a whole number from losing a full percent.
  const double share = std::floor(CountedShare(*crate) * 100 + 1e-9);
  EXPECT_EQ(crate->PaintedPercentage.Value(), std::floor(share / target * 100));
  EXPECT_FALSE(crate->Completed.Value());
  // One point more than the target, so that flooring the share cannot leave it just short.
  PaintShare(*crate, target / 100.0 + 0.01);
  Step();
  EXPECT_EQ(crate->PaintedPercentage.Value(), 100.0f);
  EXPECT_TRUE(crate->Completed.Value());
}

TEST_F(RoomsTest, TheLevelShowsTheProgressOfTheRoomBeingPlayed) {
  Start();
  Play();
  Paintable("Crate")->PaintedPercentage.SetValue(40);
  Paintable("Ball")->PaintedPercentage.SetValue(61);
  EXPECT_EQ(Level()->CompletedPercentage.Value(), 50.0f) << "floor(101 / 200 * 100)";
  // 40 + 58 is 98 of 200, so 49. No frame runs between the writes and the checks: the level's
  // value follows each change at once.
  Paintable("Ball")->PaintedPercentage.SetValue(58);
  EXPECT_EQ(Level()->CompletedPercentage.Value(), 49.0f);
}

TEST_F(RoomsTest, AFinishedRoomIsFilledAndThePlayerWalksOnAfterThePauseToArriveInTheNext) {
  // Edited before Start, which loads the configuration; the 0.5 s pause is what the two waits
  // further down are measured against.
  Core([](json& f) { f["pauseBetweenRooms"] = 0.5; });
  Start();
  Play();
  auto rooms = Rooms();
  int arrivals = 0;
  auto sub = Player()->OnReachedActiveRoom.Subscribe([&](const auto&) { ++arrivals; });
  // Only the number is written and no paint is applied, so the full coverage found below can come
  // only from the fill that a finished room triggers.
  Paintable("Crate")->PaintedPercentage.SetValue(100);
  EXPECT_FALSE(rooms[0]->FullPainted.Value()) << "one of two paintables";
  Paintable("Ball")->PaintedPercentage.SetValue(100);
  EXPECT_TRUE(rooms[0]->FullPainted.Value());
  EXPECT_EQ(CountedShare(*Paintable("Crate")), 1.0) << "filled with the scheme colour";
  EXPECT_EQ(Paintable("Ball")->Paintable()->Owner().GetComponents<paint::PaintReplace>().size(),
            1u);
  EXPECT_EQ(Player()->ActiveRoom.Value().Get(), rooms[1]) << "the next room at once";
  EXPECT_FALSE(Paintable("Crate")->CanPaint.Value());
  EXPECT_TRUE(Shown("Crate")) << "finished rooms stay shown";

  // 0.4 s lies inside the 0.5 s pause, and the further 0.3 s brings the total to 0.7 s, past it.
  StepSeconds(0.4);
  EXPECT_FALSE(Player()->IsWalking.Value()) << "the pause";
  StepSeconds(0.3);
  EXPECT_TRUE(Player()->IsWalking.Value());
  // Planted so that the 0 seen on arrival must have been written by the arrival and is not just
  // left over.
  Level()->CompletedPercentage.SetValue(30);
  ASSERT_TRUE(StepUntil([&] { return arrivals == 1; }, 15)) << "the walk arrives";
  EXPECT_EQ(Level()->CompletedPercentage.Value(), 0.0f) << "each room starts the bar at 0";
  const math::Vector3 at = Player()->GetTransform().Position();
  EXPECT_LT((at - rooms[1]->PlayerPositions()[0]->Position()).Magnitude(), 0.1f);
  EXPECT_TRUE(Shown("Pillar"));
  EXPECT_TRUE(Paintable("Pillar")->CanPaint.Value());
  sub.Dispose();
}

TEST_F(RoomsTest, TheLevelIsWonTheWinScreenDelayAfterTheLastTargetOnceAndAFillCanBeRepeated) {
  Core([](json& f) { f["winScreenDelay"] = 1.5; });
  Start();
  Play();
  std::vector<double> won;
  auto sub = Game()->OnLevelCompleted.Subscribe([&](bool result) {
    EXPECT_TRUE(result);
    won.push_back(Time());
  });
  // Finishes both rooms in their order without a frame in between, so no walk is needed; the delay
  // counts from the last of the four.
  for (const char* name : {"Crate", "Ball", "Pillar", "Block"})
    Paintable(name)->PaintedPercentage.SetValue(100);
  const double completed = Time();
  // Twice the delay, long enough for a second win signal to show up in the list. The time itself
  // may be off by one and a half frames.
  StepSeconds(3);
  ASSERT_EQ(won.size(), 1u);
  EXPECT_NEAR(won[0] - completed, 1.5, 1.5 / 60);

  auto* block = Paintable("Block");
  block->ReplaceColor.Execute();
  EXPECT_EQ(block->Paintable()->Owner().GetComponents<paint::PaintReplace>().size(), 2u)
      << "a second replace component, the surface filled again";
  sub.Dispose();
}

TEST_F(RoomsTest, WhileTheFingerIsUpTheCameraKeepsItsTurnWithinTheRoomsLimits) {
  Start();
  Play();
  auto* camera = render::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const math::Quaternion before = camera->GetTransform().Rotation();
  Step(30);
  EXPECT_LT(math::Quaternion::Angle(before, camera->GetTransform().Rotation()), 1.0f);
  // Far to the side: the turn stops at clampRotY from the direction of the room's objects.
  camera->GetTransform().SetRotation(math::Quaternion::Euler(0, 150, 0));
  // Gives the camera 240 frames to come back from 150 degrees to its limit.
  Step(240);
  const math::Vector3 forward = camera->GetTransform().Forward();
  const math::Vector3 toward =
      SPlayerMovement::LookTargetOf(*Rooms()[0]) - Player()->GetTransform().Position();
  // Both directions are flattened to the ground plane before they are compared, so only the turn
  // is measured and the camera's pitch does not enter the angle.
  const float angle =
      std::acos(math::Vector3::Dot(math::Vector3{forward.x, 0, forward.z}.Normalized(),
                                   math::Vector3{toward.x, 0, toward.z}.Normalized())) *
      180.0f / 3.14159265f;
  EXPECT_LE(angle, Config()->Core().clampRotY + 1.0f);
}

}  // namespace
}  // namespace game_test
