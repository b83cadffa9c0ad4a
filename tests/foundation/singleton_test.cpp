#include <gtest/gtest.h>

#include "foundation/Singleton.h"
#include "foundation_fixture.h"

using namespace Vantrel::GameEngine;

namespace Vantrel::GameEngine::Tests {

class ProbeManager : public Singleton<ProbeManager> {
    ENG_CLASS("Vantrel.GameEngine.Tests.ProbeManager")
public:
    int constructed = 0;
    bool IsDuplicate() const { return created && destroyed; }

protected:
    void Constructor() override { ++constructed; }
};

// A manager with its own creation step.
class OwnStepManager : public Singleton<OwnStepManager> {
    ENG_CLASS("Vantrel.GameEngine.Tests.OwnStepManager")
public:
    int constructed = 0;

protected:
    void Awake() override {}
    void Constructor() override { ++constructed; }
};

class Other : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.Tests.Other")
};

bool g_asked = false;
ProbeManager* g_seen = nullptr;

class AsksOnDestroy : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.Tests.AsksOnDestroy")
protected:
    void OnDestroy() override {
        g_asked = true;
        g_seen = ProbeManager::Instance();
    }
};

}  // namespace Vantrel::GameEngine::Tests

namespace {

using Vantrel::GameEngine::Tests::OwnStepManager;
using Vantrel::GameEngine::Tests::ProbeManager;

// Every test ends with a shutdown that runs the managers' quit steps; each new engine must start
// with the flags clear without any help from here.
using SingletonTest = testsupport::FoundationTest;

TEST_F(SingletonTest, InstanceMakesOneNamedManagerAndConstructsItOnce) {
    ProbeManager* m = ProbeManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->Name(), "ProbeManager");
    EXPECT_EQ(m->constructed, 1);
    EXPECT_TRUE(LogContains("Created Singleton: ProbeManager"));
    EXPECT_EQ(ProbeManager::Instance(), m);
    Frames(2);
    EXPECT_EQ(ProbeManager::Instance(), m);
    EXPECT_EQ(m->constructed, 1);
    EXPECT_EQ(E().FindObjectsOfType<ProbeManager>(true).size(), 1u);
}

TEST_F(SingletonTest, ASecondManagerDestroysItsOwnObject) {
    auto* first = eng::CreateGameObject("Sounds")->AddComponent<ProbeManager>();
    auto* go2 = eng::CreateGameObject("MoreSounds");
    auto* other = go2->AddComponent<Vantrel::GameEngine::Tests::Other>();
    auto* second = go2->AddComponent<ProbeManager>();
    EXPECT_TRUE(second->IsDuplicate());
    EXPECT_EQ(second->constructed, 0);
    eng::Ref<Vantrel::GameEngine::Tests::Other> otherRef = other;
    Frames(1);
    EXPECT_FALSE(otherRef);  // the whole object goes, other components included
    EXPECT_EQ(ProbeManager::Instance(), first);
    EXPECT_EQ(first->gameObject()->Name(), "ProbeManager");
}

TEST_F(SingletonTest, SearchKeepsTheFirstOfSeveralInactiveManagers) {
    std::vector<eng::Ref<ProbeManager>> made;
    for (const char* n : {"A", "B", "C"}) {
        auto* go = eng::CreateGameObject(n);
        go->SetActive(false);
        made.emplace_back(go->AddComponent<ProbeManager>());
    }
    ProbeManager* m = ProbeManager::Instance();
    EXPECT_EQ(m, made[0].Get());
    EXPECT_EQ(m->constructed, 0);  // its creation step runs when it wakes
    Frames(1);
    EXPECT_TRUE(made[0]);
    EXPECT_FALSE(made[1]);
    EXPECT_FALSE(made[2]);
    m->gameObject()->SetActive(true);
    EXPECT_EQ(m->constructed, 1);
    EXPECT_EQ(m->gameObject()->Name(), "ProbeManager");
}

TEST_F(SingletonTest, NothingIsFoundOrMadeAfterTheQuitStep) {
    // A component torn down after the manager asks for it on the way out.
    Vantrel::GameEngine::Tests::g_asked = false;
    Vantrel::GameEngine::Tests::g_seen = reinterpret_cast<ProbeManager*>(1);
    ProbeManager::Instance();
    auto* stray = eng::CreateGameObject("Stray");  // would be found by a search
    stray->SetActive(false);
    stray->AddComponent<ProbeManager>();
    eng::CreateGameObject("Caller")->AddComponent<Vantrel::GameEngine::Tests::AsksOnDestroy>();
    E().QuitNow();
    EXPECT_TRUE(ProbeManager::Quitting);
    EXPECT_FALSE(OwnStepManager::Quitting);  // the flag is per class
    EXPECT_TRUE(ProbeManager::InstanceExists());  // still registered while its object lives
    eng::Engine::Shutdown();
    EXPECT_TRUE(Vantrel::GameEngine::Tests::g_asked);
    EXPECT_EQ(Vantrel::GameEngine::Tests::g_seen, nullptr);
    EXPECT_TRUE(ProbeManager::Quitting);  // the engine is gone, the flag still holds
    EXPECT_EQ(ProbeManager::Instance(), nullptr);

    // the next engine in the same process starts with the flag clear
    eng::Engine::Init();
    EXPECT_FALSE(ProbeManager::Quitting);
    ProbeManager* fresh = ProbeManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->constructed, 1);
}

TEST_F(SingletonTest, AnOwnCreationStepReplacesTheBaseOne) {
    auto* go = eng::CreateGameObject("Audio Root");
    auto* m = go->AddComponent<OwnStepManager>();
    EXPECT_FALSE(OwnStepManager::InstanceExists());
    EXPECT_EQ(OwnStepManager::Instance(), m);
    EXPECT_EQ(go->Name(), "Audio Root");
    EXPECT_EQ(m->constructed, 0);
    EXPECT_FALSE(LogContains("Created Singleton"));
}

}  // namespace
