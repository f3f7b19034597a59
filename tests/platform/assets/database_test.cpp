/*
 * Loads asset files by id through the database and checks what comes back: typed records,
 * templates and scenes, and the same object for a repeated id. The second group covers the type
 * registry that loading relies on to turn type names into components and records. Both groups use
 * the same fixture, which supplies the database, the registry and the log of component callbacks.
 */
#include "assets/database.h"

#include <gtest/gtest.h>

#include "assets/instantiate.h"
#include "test_types.h"

namespace assets_test {
namespace {

using DatabaseTest = AssetsFixture;

TEST_F(DatabaseTest, LoadsAConfigurationAssetAsItsType) {
  auto core = database.Load<CoreConfig>("configs/core.json");
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->AssetId(), "configs/core.json");
  EXPECT_EQ(core->title, "Core");
  EXPECT_FLOAT_EQ(core->gravity, -9.5f);
  EXPECT_EQ(core->quality, Quality::Medium);
  EXPECT_FLOAT_EQ(core->curve.Evaluate(2), 3);
  ASSERT_EQ(core->palette.size(), 3u);
  EXPECT_EQ(core->palette[0], math::Color::kRed);
  EXPECT_EQ(core->palette[2], (math::Color{0, 0, 1, 0.5f}));
  EXPECT_EQ(core->bullet, database.LoadTemplate("templates/ball.json"));
}

// The cache is keyed by id, not by requested type, so asking for a base type or using the generic
// Load gives the object already loaded.
TEST_F(DatabaseTest, CachesEachIdOnce) {
  auto core = database.Load<CoreConfig>("configs/core.json");
  EXPECT_EQ(database.Load<CoreConfig>("configs/core.json"), core);
  // A base of the record type reaches the same object.
  auto as_base = database.Load<assets::ConfigAsset>("configs/core.json");
  EXPECT_EQ(as_base.get(), static_cast<const assets::ConfigAsset*>(core.get()));
  auto ball = database.LoadTemplate("templates/ball.json");
  EXPECT_EQ(database.Load<assets::Template>("templates/ball.json"), ball);
  EXPECT_EQ(database.LoadScene("scenes/loading.json"), database.LoadScene("scenes/loading.json"));

  // Clearing drops only the database's hold on its assets. The pointer kept here still owns the
  // old record, which is why the reload must be a different object.
  database.ClearCache();
  auto reloaded = database.Load<CoreConfig>("configs/core.json");
  EXPECT_NE(reloaded, core);
  EXPECT_EQ(core->title, "Core");  // what was loaded before stays valid
}

// A record type need not derive from ConfigAsset to be loaded as itself, but asking for it through
// that base is an error and not a null result.
TEST_F(DatabaseTest, ARecordThatIsNoConfigAssetLoadsToo) {
  auto other = database.Load<OtherConfig>("configs/other.json");
  EXPECT_EQ(other->value, 3);
  EXPECT_THROW(database.Load<assets::ConfigAsset>("configs/other.json"), assets::LoadError);
}

// Only a file counts, so the folder "templates" does not. Spellings with "." or a doubled slash
// are refused although a file system would resolve them, which leaves one id per file.
TEST_F(DatabaseTest, TellsWhichIdsExist) {
  struct Case {
    const char* id;
    bool exists;
  };
  for (const Case& c : {Case{"templates/ball.json", true}, Case{"configs/core.json", true},
                        Case{"templates/none.json", false}, Case{"templates", false},
                        Case{"templates/./ball.json", false}, Case{"templates//ball.json", false},
                        Case{"../assets/data/templates/ball.json", false}})
    EXPECT_EQ(database.Exists(c.id), c.exists) << c.id;
}

// Each scene root is a template in its own right, and its object count includes the root itself.
TEST_F(DatabaseTest, TemplatesKnowTheirIdAndRoot) {
  auto robot = database.LoadTemplate("templates/robot.json");
  EXPECT_EQ(robot->Id(), "templates/robot.json");
  EXPECT_EQ(robot->RootName(), "Robot");
  auto scene = database.LoadScene("scenes/production.json");
  EXPECT_EQ(scene->name, "Production");
  ASSERT_EQ(scene->roots.size(), 3u);
  EXPECT_EQ(scene->roots[1]->RootName(), "Moon");
  EXPECT_EQ(scene->roots[1]->ObjectCount(), 2u);
}

using RegistryTest = AssetsFixture;

// Components and records share one set of names, so a record cannot be called "Gun" either. A
// refused registration leaves the earlier entry in place, as the last check shows.
TEST_F(RegistryTest, ANameNamesOneType) {
  EXPECT_THROW(registry.RegisterComponent<Spinner>(
                   "Gun", [this] { return std::make_unique<Spinner>(&seen); }),
               std::logic_error);
  EXPECT_THROW(registry.RegisterRecord<OtherConfig>("CoreConfig"), std::logic_error);
  EXPECT_THROW(registry.RegisterRecord<OtherConfig>("Gun"), std::logic_error);
  EXPECT_EQ(registry.FindComponent("Gun")->type, std::type_index(typeid(Gun)));
}

// A loaded template keeps the component entry it was loaded with. The instance made from the old
// template reports to the fixture's log, the one made from the reloaded template to the new log,
// one sighting each.
TEST_F(RegistryTest, RegisteringAgainReplacesTheEntryForLaterLoads) {
  Sightings other;
  auto before = database.LoadTemplate("templates/ball.json");
  registry.RegisterComponent<Spinner>("Spinner",
                                      [&other] { return std::make_unique<Spinner>(&other); });
  // Without this the second LoadTemplate would return the cached template, still bound to the
  // earlier entry.
  database.ClearCache();
  assets::Instantiate(*before);
  assets::Instantiate(*database.LoadTemplate("templates/ball.json"));
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(other.size(), 1u);
}

// The field list is built during registration, so a repeated name fails there and not when a file
// is first loaded.
TEST_F(RegistryTest, FieldsAreBoundOnceByName) {
  struct Twice {
    int a = 0;
    static void Describe(assets::Fields<Twice>& f) { f.Add("a", &Twice::a).Add("a", &Twice::a); }
  };
  EXPECT_THROW(registry.RegisterRecord<Twice>("Twice"), std::logic_error);
}

TEST_F(RegistryTest, NamesTypesForMessages) {
  EXPECT_EQ(registry.NameOf(typeid(Gun)), "Gun");
  EXPECT_EQ(registry.NameOf(typeid(Quality)), "Quality");
  EXPECT_EQ(registry.NameOf(typeid(engine::Transform)), "engine::Transform");
}

}  // namespace
}  // namespace assets_test
