// The asset helpers: shared, counted pictures of materials, templates found on demand, and the
// activators' pending open.
#include <gtest/gtest.h>

#include "foundation/studio/CurrentCompileTime.h"
#include "foundation/studio/GameObjectActivator.h"
#include "foundation/studio/MWSmartMaterial.h"
#include "foundation/studio/MWSmartPrefab.h"
#include "foundation/studio/SkelderResourceManager.h"
#include "studio_fixture.h"

using namespace testsupport;

namespace {

using AssetTest = StudioTest;

// A minimal activator that counts its opens. It calls the base Open first, so the normal opening
// work still happens, and then adds one, which lets the test tell a single open from a repeated
// one.
struct Opener : GameObjectActivator<Opener> {
    ENG_CLASS("Tests.Opener")
    void Open() override {
        GameObjectActivator<Opener>::Open();
        ++opened;
    }
    int opened = 0;
};

}  // namespace

TEST_F(AssetTest, MaterialsSharingAPictureLoadItOnceAndTheLastUnloadDropsIt) {
    // The cache is static and outlives a test, so entries left by earlier tests would spoil the
    // counts below.
    MWSmartMaterial::m_CachedTextures.clear();
    MWSmartMaterial a, b;
    a.Mat = std::make_shared<eng::Material>("a");
    b.Mat = std::make_shared<eng::Material>("b");
    a.TexturePath = b.TexturePath = "Textures/Missing";
    a.LightmapTexturePath = "Textures/MissingLight";

    // The null entry must be skipped. The shared picture and a's light map make two cache entries,
    // and the shared one is counted twice, once for each material.
    SkelderResourceManager::LoadTextureList({&a, &b, nullptr});
    ASSERT_EQ(MWSmartMaterial::m_CachedTextures.size(), 2u);
    EXPECT_EQ(MWSmartMaterial::m_CachedTextures["Textures/Missing"].RefCount, 2);
    // a picture that is not there is logged, and its entry is cached all the same
    EXPECT_TRUE(LogContains("MWSmartMaterial: Problem loading texture from path: Textures/Missing"));

    // Gives back both of a's pictures: the shared one goes from 2 to 1 and stays, while the light
    // map goes from 1 to 0 and leaves the cache.
    a.Unload();
    EXPECT_EQ(MWSmartMaterial::m_CachedTextures["Textures/Missing"].RefCount, 1);
    // Uses count because [] on a standard map would add the very entry whose absence is being
    // checked.
    EXPECT_EQ(MWSmartMaterial::m_CachedTextures.count("Textures/MissingLight"), 0u);
    SkelderResourceManager::UnloadTextureList({&b});
    EXPECT_TRUE(MWSmartMaterial::m_CachedTextures.empty());

    // This material has no Mat and was never loaded, so unloading it must log the problem and not
    // crash.
    MWSmartMaterial none;
    none.TexturePath = "X";
    none.Unload();
    EXPECT_TRUE(LogContains("Problem Unloading texture: X"));
}

// The component is added by hand, and Instance must return that one and not make a second.
TEST_F(AssetTest, TheResourceManagerIsFoundWhereTheSceneHasIt) {
    auto* made = E().CreateGameObject("Resources")->AddComponent<SkelderResourceManager>();
    EXPECT_EQ(SkelderResourceManager::Instance(), made);
    EXPECT_FALSE(SkelderResourceManager::IsInEditor());
}

TEST_F(AssetTest, APrefabIsLookedUpOnFirstUse) {
    eng::Templates::Register(eng::MakeTemplate("Prefabs/Thing", [] { return eng::CreateGameObject("Thing"); }));
    auto* p = E().CreateGameObject("holder")->AddComponent<MWSmartPrefab>();
    EXPECT_EQ(p->GetPrefab(), nullptr);  // no name set
    // The lookup above found nothing, and that result must not stick: once the name is set, the
    // next call finds the template.
    p->prefabName = "Prefabs/Thing";
    ASSERT_NE(p->GetPrefab(), nullptr);
    EXPECT_EQ(p->GetPrefab()->id, "Prefabs/Thing");
    p->Unload();
    EXPECT_EQ(p->prefabObject, nullptr);
    // The template registry is shared, so it is emptied here to keep this entry out of later
    // tests.
    eng::Templates::Clear();
}

TEST_F(AssetTest, AnActivationBeforeAnyActivatorOpensTheFirstOneOnce) {
    // The pending flag is static, so it is put into a known state before the test relies on it.
    Opener::activate = false;
    Opener::Activate();
    // With nothing to open, Activate left a request pending. The first component takes it as it is
    // added, with no frame run, and uses it up, so the second stays at 0.
    auto* first = E().CreateGameObject("first")->AddComponent<Opener>();
    auto* second = E().CreateGameObject("second")->AddComponent<Opener>();
    EXPECT_EQ(first->opened, 1);
    EXPECT_EQ(second->opened, 0);
    // Takes first from 1 to 2 and second from 0 to 1. As live activators were there to open, no
    // request is left pending for one made later.
    Opener::Activate(true);  // opens every live one now
    EXPECT_EQ(first->opened, 2);
    EXPECT_EQ(second->opened, 1);
    EXPECT_FALSE(Opener::activate);
    eng::Destroy(second->gameObject());
    // The frame lets the destruction finish. After it the next activation reaches only first, and
    // the open event has one listener left.
    Frames(1);
    Opener::Activate(true);
    EXPECT_EQ(first->opened, 3);
    EXPECT_EQ(Opener::OnOpenInvoke.Count(), 1u);
    eng::Destroy(first->gameObject());
    Frames(1);
}

TEST(StudioBuildStamp, MonthDayYearAndTime) {
    const std::string& t = CurrentCompileTime::Time;
    // The layout is two digits, slash, two digits, slash, four digits, space, and an
    // eight-character time: 10 + 1 + 8 = 19. The size check is fatal because the lines below index
    // into the text.
    ASSERT_EQ(t.size(), 19u) << t;
    EXPECT_EQ(t[2], '/');
    EXPECT_EQ(t[5], '/');
    EXPECT_EQ(t[10], ' ');
    EXPECT_EQ(t[13], ':');
}
