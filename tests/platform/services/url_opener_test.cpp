/*
 * Follows an address from OpenUrl, which filters it, to whichever opener is installed. Recording
 * openers show what gets through and which of several installed ones is used. The last part starts
 * a real handler process to see that an address arrives there unchanged, as a single argument.
 */
#include "services/url_opener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "services/process_url_opener.h"
#include "services/recording_url_opener.h"

namespace {

TEST(OpenUrl, HandsOnlyWebAndStoreAddressesToTheOpener) {
  struct Case {
    std::string url;
    bool accepted;
  };
  // The refused entries cover other schemes, a missing host, a space or line break, a leading dash
  // in the host or the whole text, an empty string and excessive length.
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
  services::RecordingUrlOpener opener;
  services::ScopedUrlOpener scope(opener);
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(services::OpenUrl(c.url), c.accepted) << c.url.substr(0, 60);
    if (c.accepted) expected.push_back(c.url);
  }
  EXPECT_EQ(opener.Opened(), expected) << "refused addresses reach no opener";
  // Until now a true result could have come from the filter alone; with the opener answering
  // false, OpenUrl must pass that on.
  opener.SetResult(false);
  EXPECT_FALSE(services::OpenUrl("https://example.com")) << "the opener's answer is returned";
}

TEST(OpenUrl, TheOpenerInUseIsTheNewestLiveOneWhicheverEndsFirst) {
  auto a = std::make_unique<services::RecordingUrlOpener>();
  auto b = std::make_unique<services::RecordingUrlOpener>();
  services::InstallUrlOpener(*a);
  services::InstallUrlOpener(*b);
  // Removing the older opener must not disturb the newer one, which stays in use.
  services::UninstallUrlOpener(*a);
  EXPECT_EQ(&services::CurrentUrlOpener(), b.get());
  // Openers are installed by reference, so destruction has to take this one out of the list.
  b.reset();  // destroyed while installed
  services::OpenUrl("https://example.com");
  EXPECT_TRUE(a->Opened().empty());
  EXPECT_NE(&services::CurrentUrlOpener(), b.get());
  EXPECT_NE(&services::CurrentUrlOpener(), a.get());
}

// The desktop opener runs a handler that writes how many arguments it got and the first one.
TEST(ProcessUrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("playkit_open_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto handler = dir / "handler.sh";
  const auto out = dir / "args.txt";
  {
    // The inner scope closes the script before it is run; otherwise its text might still sit in
    // the stream's buffer.
    std::ofstream script(handler);
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
  }
  // The owner needs execute permission, which a newly written file does not have.
  std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
  // A shell would expand this text and run the commands in it, creating "pwned". It contains no
  // literal space, as OpenUrl would refuse that.
  const std::string url =
      "https://example.com/?q=$(touch${IFS}" + (dir / "pwned").string() + ");x=`id`|y&z";
  services::ProcessUrlOpener opener(handler.string());
  services::ScopedUrlOpener scope(opener);
  ASSERT_TRUE(services::OpenUrl(url));
  // The handler runs as a separate process, so args.txt is complete only after this wait.
  opener.WaitForHandlers();
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  // The first line is the argument count and the second the address, character for character.
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_EQ(opener.RunningHandlers(), 0u);

  services::ProcessUrlOpener missing((dir / "no-such-handler").string());
  EXPECT_FALSE(missing.Open("https://example.com")) << "a handler that cannot start says so";
  std::filesystem::remove_all(dir);
}

}  // namespace
