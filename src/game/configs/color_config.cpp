/*
 * Binds the colour configuration and its schemes to their field names and checks the loaded
 * values. The checks keep scheme ids and list indexes interchangeable, so code that holds an id
 * can index colorSchemes with it directly.
 */
#include "game/configs/color_config.h"

#include <string>

namespace Tidewell::Playkit::Configs {

void ColorConfig::Scheme::Describe(assets::Fields<Scheme>& f) {
  f.Add("id", &Scheme::id)
      .Add("color", &Scheme::color)
      .Add("progressColor", &Scheme::progressColor);
}

void ColorConfig::Describe(assets::Fields<ColorConfig>& f) {
  f.Add("paintTexture", &ColorConfig::paintTexture)
      .Add("colorSchemes", &ColorConfig::colorSchemes)
      .Add("testScheme", &ColorConfig::testScheme)
      .Add("testSchemedId", &ColorConfig::testSchemedId);
}

void ColorConfig::Check(const ColorConfig& config, const assets::RecordCheck& check) {
  if (!config.paintTexture.IsSet()) check.Fail("/paintTexture", "the paint texture is required");
  const int count = static_cast<int>(config.colorSchemes.size());
  if (count == 0) check.Fail("/colorSchemes", "needs at least one colour scheme");
  // Requiring ids 0, 1, 2 and so on in list order also rules out duplicates and gaps: ids {0, 2}
  // fail at index 1.
  for (int i = 0; i < count; ++i) {
    // Level objects look their colours up by id as an index.
    if (config.colorSchemes[static_cast<std::size_t>(i)].id != i)
      check.Fail("/colorSchemes/" + std::to_string(i) + "/id",
                 "a scheme's id must equal its index " + std::to_string(i) + ", got " +
                     std::to_string(config.colorSchemes[static_cast<std::size_t>(i)].id));
  }
  // The test index matters only while testScheme is on, so it is left unchecked otherwise. With 3
  // schemes it may be 0 to 2.
  if (config.testScheme && (config.testSchemedId < 0 || config.testSchemedId >= count))
    check.Fail("/testSchemedId",
               "the test scheme must be a scheme index, 0 to " + std::to_string(count - 1));
}

}  // namespace Tidewell::Playkit::Configs
