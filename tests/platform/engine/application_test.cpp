/*
 * Checks which addresses the application agrees to open and record, and how setting the screen
 * size affects the safe area. Both work on static state, so the URL test clears its record first.
 */
#include "engine/application.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/screen.h"

namespace {

TEST(Application, OpensOnlyWebAndStoreAddresses) {
  struct Case {
    std::string url;
    bool accepted;
  };
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"http://example.com", true},
      {"market://details?id=com.playkit.game", true},
      {"itms-apps://itunes.apple.com/app/id123", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"https://-oProxyCommand=x", false},
      {"--version", false},
      {"", false},
      {"https://example.com/" + std::string(3000, 'a'), false},
  };
  engine::Application::ClearOpenedUrls();
  // The message is cut to 60 characters so that the case with 3000 letters does not flood the
  // output.
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Application::OpenUrl(c.url), c.accepted) << c.url.substr(0, 60);
  }
  EXPECT_EQ(engine::Application::OpenedUrls().size(), 4u) << "only accepted addresses recorded";
}

// Setting the size comes first, because it would overwrite a narrower safe area set earlier.
TEST(Screen, SizeResetsTheSafeAreaWhichCanThenBeNarrowed) {
  engine::Screen::SetSize(720, 1280);
  EXPECT_EQ(engine::Screen::SafeArea().height, 1280);
  engine::Screen::SetSafeArea({0, 40, 720, 1200});
  EXPECT_EQ(engine::Screen::SafeArea().y, 40);
  EXPECT_EQ(engine::Screen::Width(), 720);
}

}  // namespace
