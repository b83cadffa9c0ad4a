/*
 * Checks how the age gate, the EEA lookup and the consent form together decide the stored consent
 * and what ad requests carry, whichever of them answers first. The fixture builds the whole
 * interface over a table of canned web replies. Some tests call the gate, the form and the
 * lookup's answer directly, without running frames; others run frames so that the lookup loop and
 * the display loop do the work. Consent is kept in static state, so each row of the order table
 * starts from a rebuilt fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/TempData.h"
#include "platform/core/engine.h"
#include "menus/MenuManager.h"
#include "scenes/main_interface.h"
#include "services/AgeVerificationMenu.h"
#include "services_fixture.h"

using namespace Vantrel::GameEngine;

namespace {

// This is the base address set in SetUp plus the path the lookup adds. The two must agree, or the
// canned replies are not found.
constexpr const char* kLookup = "http://127.0.0.1:8770/getconfig/pubvendors";

class ConsentTest : public testsupport::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Address and route table come before the interface is built, so its lookup loop finds
        // both when it starts on the first frame.
        setenv("ADS_CONSENT_URL", "http://127.0.0.1:8770", 1);
        routes = std::make_shared<eng::WebRouteTable>();
        eng::Web::SetRouteTable(routes);
        router = scenes::BuildInterface();
        gate = static_cast<AgeVerificationMenu*>(router->_ageVerificationMenu.Get());
    }
    void TearDown() override {
        // The environment belongs to the whole process; left set, the address would reach tests
        // that run later.
        unsetenv("ADS_CONSENT_URL");
        ServicesTest::TearDown();
    }
    // Calls the gate's handlers directly, slider first, because Continue uses the age the slider
    // stored. No frame passes, so the loops get no turn.
    void Gate(float sliderValue) {
        gate->SliderValueChanged(sliderValue);
        gate->Continue();
    }
    // The interface's form; its loops start with the next frame.
    ConsentForm* Form() { return static_cast<ConsentForm*>(router->_consentForm.Get()); }
    // Counts what was asked, including a request whose reply is still pending.
    int LookupRequests() const { return static_cast<int>(routes->Requests().size()); }

    std::shared_ptr<eng::WebRouteTable> routes;
    MenuManager* router = nullptr;
    AgeVerificationMenu* gate = nullptr;
};

// The number in a gate step is the slider value. Offline14 passes the gate at 14 with the network
// down for that step alone.
enum class Step { Gate14, Gate12, Gate10, Offline14, LookupIn, LookupOut, Accept, Decline };

struct Order {
    const char* name;
    std::vector<Step> steps;
    bool personalised;
    bool picked;
    bool formShowing;
};

TEST_F(ConsentTest, StoredConsentFollowsEveryOrderOfAnswers) {
    // Order matters for the form: with the EEA answer known first, the gate opens it at once,
    // while an answer after the gate leaves it closed because no frames run here. Ages 10 and 12
    // store a refusal that counts as a choice, so a later answer of outside cannot turn
    // personalised adverts on. An acceptance likewise survives a later answer of inside.
    const Order orders[] = {
        {"gate over 12, then the lookup says in the EEA", {Step::Gate14, Step::LookupIn}, false, false, false},
        {"gate over 12, then the lookup says outside", {Step::Gate14, Step::LookupOut}, true, false, false},
        {"lookup in the EEA, then the gate over 12", {Step::LookupIn, Step::Gate14}, false, false, true},
        {"lookup outside, then the gate over 12", {Step::LookupOut, Step::Gate14}, true, false, false},
        {"lookup in the EEA, gate, accept", {Step::LookupIn, Step::Gate14, Step::Accept}, true, true, false},
        {"lookup in the EEA, gate, decline", {Step::LookupIn, Step::Gate14, Step::Decline}, false, true, false},
        {"gate, lookup in the EEA, accept", {Step::Gate14, Step::LookupIn, Step::Accept}, true, true, false},
        {"accept, then the lookup says in the EEA", {Step::Gate14, Step::Accept, Step::LookupIn}, true, true, false},
        {"gate at 12, then the lookup says outside", {Step::Gate12, Step::LookupOut}, false, true, false},
        {"gate at 10, then the lookup says outside", {Step::Gate10, Step::LookupOut}, false, true, false},
        {"lookup outside, then the gate at 10", {Step::LookupOut, Step::Gate10}, false, true, false},
        {"gate offline, then the lookup says outside", {Step::Offline14, Step::LookupOut}, true, false, false},
        {"gate offline, then the lookup says in the EEA", {Step::Offline14, Step::LookupIn}, false, false, false},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(o.name);
        TearDown();
        SetUp();
        // Fetched after SetUp, since the rebuild replaces the interface and a form pointer from an
        // earlier row would be stale.
        ConsentForm* form = Form();
        for (Step s : o.steps) {
            // Puts the network back before each step, so an offline gate does not leak into the
            // lookup that follows it.
            eng::Reachability::Set(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
            switch (s) {
                case Step::Gate14: Gate(14); break;
                case Step::Gate12: Gate(12); break;
                case Step::Gate10: Gate(10); break;
                case Step::Offline14:
                    eng::Reachability::Set(eng::NetworkReachability::NotReachable);
                    Gate(14);
                    break;
                case Step::LookupIn: ConsentForm::ApplyLookupAnswer(true); break;
                case Step::LookupOut: ConsentForm::ApplyLookupAnswer(false); break;
                case Step::Accept: form->ConsentOnClick(); break;
                case Step::Decline: form->NoThanksOnClick(); break;
            }
        }
        EXPECT_EQ(ConsentForm::PersonalisedAdsAllowed(), o.personalised);
        EXPECT_EQ(ConsentForm::HasPickedConsent(), o.picked);
        EXPECT_EQ(ConsentForm::Showing, o.formShowing);
        EXPECT_TRUE(ConsentForm::HasPickedAge());
        // The stored answer must also reach the request: npa is 0 when personalised adverts are
        // allowed and 1 otherwise.
        EXPECT_EQ(Ads::MakeRequest().Extra("npa"), o.personalised ? "0" : "1");
    }
}

TEST_F(ConsentTest, GateOfflineLeavesTheAdvertsAndUnder13CreatesThem) {
    eng::Reachability::Set(eng::NetworkReachability::NotReachable);
    Gate(30);
    EXPECT_TRUE(LogContains("GDPR | NO CONNECTION | OVER 12"));
    EXPECT_EQ(eng::ads::AdService::Initializations(), 0);

    eng::Reachability::Set(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Rounding 12.5 up to 13 would take the over-12 branch, so this value tells the two roundings
    // apart. Further down 13.5 becomes 14, which rules out plain truncation.
    Gate(12.5f);  // a half goes to the even neighbour
    EXPECT_EQ(ConsentForm::PlayerAge(), 12);
    EXPECT_TRUE(LogContains("GDPR | UNDER 13"));
    EXPECT_TRUE(LogContains("VT_ADVERT | AGE = 12 | CONSENT = False | NPA = 1"));
    // The single initialization belongs to the second gate; the offline one left the count at 0.
    EXPECT_EQ(eng::ads::AdService::Initializations(), 1);
    gate->SliderValueChanged(13.5f);
    EXPECT_EQ(gate->Age(), 14);
    gate->SliderValueChanged(65);
    EXPECT_EQ(gate->AgeText(), "65+");
}

TEST_F(ConsentTest, TheLookupAsksOnceAtATimeAndTakesNoErrorForAnAnswer) {
    int calls = 0;
    routes->On(eng::HttpMethod::Get, kLookup, [&calls](const eng::HttpRequest&) {
        ++calls;
        // The body is a valid answer, but status 500 must disqualify it. The delay keeps the
        // request pending past the check at two seconds, where a second request would show.
        if (calls == 1) return eng::HttpReply::Json(R"({"is_request_in_eea_or_unknown": true})", 500).After(3);
        if (calls == 2) return eng::HttpReply::Json("<html>log in to the hotel wifi</html>");
        if (calls == 3) return eng::HttpReply::Json(R"({"other": 1})");
        return eng::HttpReply::Json(R"({"is_request_in_eea_or_unknown": true})");
    });
    Adult(20);
    Form();
    Frames(60 * 2);
    EXPECT_EQ(LookupRequests(), 1) << "a slow reply holds the next request back";
    EXPECT_FALSE(ConsentForm::downloadedEEALocation);
    // Leaves time for the slow error and the three further requests. The second reply is not JSON
    // and the third lacks the field, so the fourth is the first one to count.
    Frames(60 * 8);
    EXPECT_EQ(calls, 4) << "an error, an HTML page and a reply without the field are asked again";
    EXPECT_TRUE(ConsentForm::downloadedEEALocation);
    EXPECT_TRUE(ConsentForm::isInEEAOrUnknown);
    EXPECT_EQ(LogCount("GDPR | IS IN EEA OR UNKNOWN"), 1);
    EXPECT_TRUE(LogContains("GDPR | Country Code = XX"));
    Frames(60 * 3);
    EXPECT_EQ(calls, 4) << "no request once answered";
}

TEST_F(ConsentTest, WithoutAnAddressTheLookupIsTriedOnceAndThePlayerCountsAsOutside) {
    // SetUp has already built the interface, but the lookup reads its address once its loop runs,
    // so removing it before the first frame is early enough.
    unsetenv("ADS_CONSENT_URL");
    Frames(60 * 4);
    EXPECT_EQ(LogCount("GDPR | CONNECTION ESTABLISHED | INIT LOOP"), 1);
    // Four seconds with a single line show that a missing address ends the lookup, whereas a
    // failed request is repeated.
    EXPECT_EQ(LogCount("GDPR | NO LOOKUP ADDRESS"), 1);
    EXPECT_FALSE(ConsentForm::downloadedEEALocation);
    EXPECT_FALSE(ConsentForm::isInEEAOrUnknown);
}

TEST_F(ConsentTest, TheDisplayLoopOpensTheFormOnceForAReturningPlayerWithoutAChoice) {
    // The lookup is asked but never answers, so the form has to open without waiting for the
    // location.
    routes->On(eng::HttpMethod::Get, kLookup,
               [](const eng::HttpRequest&) { return eng::HttpReply::Hang(); });
    Adult(20);
    TempData::GameState = GameState::MainMenu;
    ConsentForm* form = Form();
    Frames(60);
    EXPECT_TRUE(ConsentForm::Showing);
    EXPECT_TRUE(form->ConsentOpen());
    // Hidden without a choice, the player would still qualify for the form; the next two seconds
    // show that the loop does not open it again.
    router->HideConsentForm();
    Frames(120);
    EXPECT_FALSE(ConsentForm::Showing) << "once per scene";
    EXPECT_EQ(LogCount("GDPR | CONSENT UPDATE CALLED"), 1);

    // The click handler works on a form that is already hidden, and its acceptance still reaches
    // the advert settings.
    form->ConsentOnClick();
    EXPECT_TRUE(LogContains("GDPR | ACCEPTED"));
    EXPECT_TRUE(LogContains("VT_ADVERT | CONSENT = True | NPA = 0"));
    auto events = eng::Analytics::Events();
    ASSERT_FALSE(events.empty());
}

}  // namespace
