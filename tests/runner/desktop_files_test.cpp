/*
 * Keeps the desktop files in step with the program. The metainfo's newest release is compared with
 * what --version prints and with the man page title, and each option in the usage text is looked
 * up in the man page.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "runner/command_line.h"
#include "support/run_tideline.h"

namespace tt {
namespace {

std::string readSource(const std::string& relative) {
    // A file that cannot be opened reads as empty text, so the searches on it fail.
    std::ifstream in(std::string(TT_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A packaged release that says one version in its metainfo and another on --version confuses
// every software centre; the newest release listed comes first.
TEST(DesktopFiles, MetainfoNewestReleaseIsTheGamesVersion) {
    const std::string metainfo = readSource("desktop/net.tidelinetrials.Tideline.metainfo.xml");
    std::smatch release;
    // The search stops at the first match, hence the newest release has to stand first.
    ASSERT_TRUE(std::regex_search(metainfo, release, std::regex("<release version=\"([^\"]+)\"")));
    auto [rc, out] = test::runTideline("--version");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out, "tideline " + release[1].str() + "\n");
    EXPECT_NE(readSource("desktop/tideline.6").find("\"Tideline Trials " + release[1].str() + "\""), std::string::npos)
        << "the man page's title line names another version";
}

TEST(DesktopFiles, ManPageDescribesEveryOption) {
    const std::string man = readSource("desktop/tideline.6");
    const std::string usage = usageText();
    const std::regex option("  (--[a-z-]+)");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it) {
        std::string roff;
        // The man page source writes a hyphen as \-, so --render-scale is looked up as
        // \-\-render\-scale.
        for (char c : (*it)[1].str()) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(man.find(roff), std::string::npos) << (*it)[1] << " is missing from desktop/tideline.6";
    }
}

} // namespace
} // namespace tt
