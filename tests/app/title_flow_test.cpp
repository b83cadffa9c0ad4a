// The title as a returning player meets it: every Play brings the pre-run popup in, whatever
// came before (the back key on the popup, or a whole run and the way home), and the character
// button carries one caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"

namespace {

using Json = nlohmann::json;
using testsupport::ActiveAt;
using testsupport::Find;

constexpr const char* kPopup = "MenuManager/ShoppingListPopup";
constexpr const char* kPlay = "MenuManager/MenuMain/Panel/Play";

// The slide state the dump gives the popup's own slide.
std::string SlideOf(const Json& dump, const std::string& path) {
    const Json* o = Find(dump, path);
    if (!o) return "<missing>";
    for (auto& c : (*o)["components"])
        if (c["class"] == "UIPopup") return c.value("text", "");
    return "<no slide>";
}

TEST(TitleFlow, EveryPlayShowsThePreRunPopupAfterBackAndAfterARun) {
    testsupport::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(testsupport::MakeReturningPlayer(dir.Path()));
    // Play, back, Play, back, Play: each Play is looked at 60 frames on, once the title has slid
    // out and the popup in
    const std::string backs = std::string("@30 press ") + kPlay + "\n@100 back\n@150 press " + kPlay +
                              "\n@220 back\n@270 press " + kPlay + "\n";
    for (int at : {90, 210, 330}) {
        SCOPED_TRACE("frame " + std::to_string(at));
        std::string script;
        for (size_t pos = 0; pos < backs.size();) {  // the lines timed before the look
            size_t end = backs.find('\n', pos) + 1;
            if (std::stoi(backs.substr(pos + 1)) < at) script += backs.substr(pos, end - pos);
            pos = end;
        }
        auto r = testsupport::RunScript(dir.Path() / "s.txt", script, dir.Path() / "data", dir.Path() / "d.json", at);
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_TRUE(ActiveAt(r.dump, std::string(kPopup) + "/Panel"));
        EXPECT_EQ(SlideOf(r.dump, kPopup), "shown");
        EXPECT_FALSE(ActiveAt(r.dump, "MenuManager/MenuMain/Panel"));
    }
    // after the back key the title is back and the popup has slid away with it
    auto back = testsupport::RunScript(dir.Path() / "s.txt", std::string("@30 press ") + kPlay + "\n@100 back\n",
                                       dir.Path() / "data", dir.Path() / "d.json", 160);
    ASSERT_EQ(back.code, 0) << back.output;
    EXPECT_TRUE(ActiveAt(back.dump, "MenuManager/MenuMain/Panel"));
    EXPECT_EQ(SlideOf(back.dump, kPopup), "hidden");

    // a run from the popup and home from the pause screen: the next Play shows the popup too
    const std::string run = std::string("@30 press ") + kPlay + "\n@90 press " + kPopup +
                            "/Panel/Continue\n@200 press MenuManager/HUDMenu/Panel/Pause\n"
                            "@250 press MenuManager/MenuPause/Panel/Bottom/Home\n"
                            "@290 press MenuManager/MessageBox/Dialog/Yes\n@360 press " + kPlay + "\n";
    auto again = testsupport::RunScript(dir.Path() / "s.txt", run, dir.Path() / "data", dir.Path() / "d.json", 420);
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_TRUE(ActiveAt(again.dump, std::string(kPopup) + "/Panel"));
    EXPECT_EQ(SlideOf(again.dump, kPopup), "shown");
}

// Every label under the object with its text.
void TextsUnder(const Json& o, std::vector<std::string>& out) {
    for (auto& c : o["components"])
        if (c["class"] == "eng.Label") out.push_back(c.value("text", ""));
    for (auto& ch : o["children"]) TextsUnder(ch, out);
}

TEST(TitleFlow, TheCharacterButtonCarriesTheEditionsCaptionOnce) {
    struct Case {
        const char* edition;
        const char* caption;
    } cases[] = {{"Glimmerhoof", "CHARACTERS"}, {"Trotwhistle", "PONIES"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        testsupport::TempDir dir;
        auto r = testsupport::RunScript(dir.Path() / "s.txt", testsupport::kAgeGate, dir.Path() / "data",
                                        dir.Path() / "d.json", 60, std::string("--start-scene main --edition ") + c.edition);
        ASSERT_EQ(r.code, 0) << r.output;
        const Json* button = Find(r.dump, "MenuManager/MenuMain/Panel/Characters");
        ASSERT_NE(button, nullptr);
        std::vector<std::string> texts;
        TextsUnder(*button, texts);
        std::vector<std::string> written;
        for (auto& t : texts)
            if (!t.empty()) written.push_back(t);
        EXPECT_EQ(written, std::vector<std::string>{c.caption});
    }
}

}  // namespace
