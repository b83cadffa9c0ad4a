/*
 * Checks the rendering side of the engine: materials, meshes, animation clips, the main camera,
 * trails and lines, then the catalogue that turns JSON documents into object templates. The tests
 * create objects through the engine fixture, step time with Frames where it matters, and compare
 * the result with values worked out by hand. Catalogue tests go through two stages: LoadDocument
 * returns the number of models it accepted, and Instantiate builds an object from a template found
 * by path.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/template.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/box_collider.h"
#include "platform/render/animation.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_catalogue.h"
#include "platform/render/trail_renderer.h"
#include "support/engine_fixture.h"

using namespace eng;
using testsupport::EngineTest;

namespace {

class Render : public EngineTest {};

bool Near(Vector3 a, Vector3 b, float eps = 1e-3f) { return (a - b).Magnitude() < eps; }

}  // namespace

// Both renderers hold the same shared pointer, so one SetFloat on it reaches a and b. Calling
// material() breaks that link for its own renderer, while sharedMaterial() leaves it in place.
TEST_F(Render, SharedMaterialsChangeForEveryoneAndInstancesAlone) {
    auto shield = std::make_shared<Material>("Shield");
    EXPECT_EQ(shield->GetFloat("_Alpha"), 0.0f) << "a property never set reads as zero";
    EXPECT_EQ(shield->color(), Color::White());
    auto* a = CreateGameObject("A")->AddComponent<MeshRenderer>(shield);
    auto* b = CreateGameObject("B")->AddComponent<MeshRenderer>(shield);
    shield->SetFloat("_Alpha", 0.9f);
    EXPECT_EQ(b->sharedMaterial()->GetFloat("_Alpha"), 0.9f);

    // Taken after _Alpha was set on the shared material, since the copy picks up its 0.9 at this
    // moment.
    auto own = a->material();
    EXPECT_NE(own, shield);
    EXPECT_EQ(a->material(), own) << "the private copy is made once";
    own->SetColor({1, 0, 0, 1});
    own->SetMainTextureOffset({0.25f, 0});
    EXPECT_EQ(shield->color(), Color::White());
    EXPECT_EQ(own->GetColor(Material::kColor), (Color{1, 0, 0, 1})) << "the shorthand is the named property";
    EXPECT_EQ(own->GetTextureOffset("_MainTex").x, 0.25f);
    EXPECT_EQ(own->GetFloat("_Alpha"), 0.9f) << "the copy starts with every property";
    EXPECT_EQ(b->sharedMaterial(), shield);
}

TEST_F(Render, MeshesAreBuiltFromCheckedGeometry) {
    Mesh m("Plane");
    m.SetVertices({{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}});
    EXPECT_TRUE(m.SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_TRUE(m.SetTriangles({0, 1, 2, 0, 2, 3}));
    // For triangle 0, 1, 2 the edges from corner 0 are (0,0,2) and (2,0,2); their cross product is
    // (0,4,0), which points straight up once normalised.
    m.RecalculateNormals();
    EXPECT_TRUE(Near(m.normals()[0], Vector3::Up())) << "clockwise seen from above faces up";
    EXPECT_TRUE(Near(m.bounds().center, {1, 0, 1}));
    EXPECT_TRUE(Near(m.bounds().Size(), {2, 0, 2}));

    // Four vertices allow indices 0 to 3. The next two calls fail on count instead: two indices
    // make no whole triangle, and one UV cannot serve four vertices.
    EXPECT_FALSE(m.SetTriangles({0, 1, 4}));
    EXPECT_TRUE(LogContains("triangle index 4 outside the 4 vertices"));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetUVs({{0, 0}}));
    EXPECT_EQ(m.triangles().size(), 6u) << "a refused change leaves the mesh as it was";
    EXPECT_EQ(m.uv().size(), 4u);

    auto* go = CreateGameObject("Box");
    go->transform().SetPosition({0, 0, 10});
    go->transform().SetLocalScale({2, 1, 1});
    go->AddComponent<MeshFilter>(Mesh::Cube());
    auto* r = go->AddComponent<MeshRenderer>();
    EXPECT_TRUE(Near(r->bounds().Size(), {2, 1, 1}));
    r->SetEnabled(false);
    EXPECT_TRUE(r->bounds().empty) << "a hidden renderer draws nothing";
}

// The clips differ in wrap mode, which decides what happens once time passes the length: Loop and
// ClampForever keep playing, Once stops and goes back to time 0.
TEST_F(Render, ClipsPlayCrossFadeAndEnd) {
    auto* anim = CreateGameObject("Runner")->AddComponent<Animation>();
    anim->AddClip(AnimationClip::Make("run", 0.8f, WrapMode::Loop));
    anim->AddClip(AnimationClip::Make("jump1", 0.5f, WrapMode::Once));
    anim->AddClip(AnimationClip::Make("crash1", 1.0f, WrapMode::ClampForever));
    EXPECT_FALSE(anim->Play("fly")) << "no such clip";
    EXPECT_FALSE(anim->isPlaying());

    ASSERT_TRUE(anim->Play("run"));
    Frames(60);  // a second: the looping clip carries on
    EXPECT_TRUE(anim->IsPlaying("run"));
    // Sixty frames of 1/60 s give 1.0; the time is not wrapped to 0.2 by the 0.8 s length.
    EXPECT_NEAR(anim->State("run")->time, 1.0f, 1e-3f);

    anim->Play("jump1");
    EXPECT_FALSE(anim->IsPlaying("run")) << "Play stops the others at once";
    Frames(15);
    anim->Play("jump1");
    EXPECT_NEAR(anim->State("jump1")->time, 0.25f, 1e-3f) << "playing a clip that plays does not restart it";
    anim->Rewind("jump1");
    EXPECT_EQ(anim->State("jump1")->time, 0.0f);
    // Thirty frames would be exactly the 0.5 s length; one more takes the clip past its end
    // whatever the rounding.
    Frames(31);
    EXPECT_FALSE(anim->IsPlaying("jump1")) << "a once clip ends after its length";
    EXPECT_EQ(anim->State("jump1")->time, 0.0f);

    anim->Play("run");
    // After 6 of the frames below, the weight is 0.1 / 0.2 = 0.5. After 13, about 0.217 s, the
    // fade is over and run has stopped.
    anim->CrossFade("jump1", 0.2f);
    Frames(6);  // 0.1 s
    EXPECT_TRUE(anim->IsPlaying("run")) << "a clip fading out still plays";
    EXPECT_NEAR(anim->State("jump1")->weight, 0.5f, 0.02f);
    Frames(7);
    EXPECT_FALSE(anim->IsPlaying("run"));
    EXPECT_TRUE(anim->IsPlaying("jump1"));

    // Speed multiplies time: 1 s of frames moves this 1.0 s clip on by 2 s, hence a normalised
    // time of 2.0. Holding the last frame does not cap that number.
    anim->State("crash1")->speed = 2;
    anim->Play("crash1");
    Frames(60);
    EXPECT_TRUE(anim->IsPlaying("crash1")) << "a clamped clip holds its last frame";
    EXPECT_NEAR(anim->State("crash1")->normalizedTime(), 2.0f, 1e-2f);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

// Camera::Main() goes by the tag and the enabled state at the time of the call. It can return null
// even while another camera is enabled, so callers have to check it.
TEST_F(Render, TheMainCameraMapsScreenPointsIntoTheWorld) {
    auto* other = CreateGameObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr) << "only a camera tagged MainCamera is the main one";
    GameObject* go = CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    cam->SetEnabled(true);
    (void)other;

    go->transform().SetPosition({0, 2, -5});
    go->transform().SetEulerAngles({0, 90, 0});  // looking along +x
    // Screen points are pixels with y growing upwards and z holding the depth in front of the
    // camera. The middle pixel lies on the view axis, so depth 2 adds (2, 0, 0) to the position.
    float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    EXPECT_TRUE(Near(cam->ScreenToWorldPoint({w / 2, h / 2, 2}), {2, 2, -5}));
    // Half of 90 degrees is 45 and tan 45 is 1, so at depth 1 the top edge lies 1 above the axis:
    // y goes from 2 to 3.
    cam->fieldOfView = 90;
    Vector3 top = cam->ScreenToWorldPoint({w / 2, h, 1});
    EXPECT_TRUE(Near(top, {1, 3, -5})) << "at 90 degrees the top edge is as far up as the depth";
    // This point lies off the axis, at depth 7, 0.5 up and 1 to the side, so the round trip
    // depends on all three parts of the screen point.
    Vector3 p{7, 2.5f, -4};
    Vector3 s = cam->WorldToScreenPoint(p);
    EXPECT_TRUE(Near(cam->ScreenToWorldPoint(s), p));
}

TEST_F(Render, TrailsAndLinesKeepTheirPoints) {
    GameObject* go = CreateGameObject("Runner");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.2f;
    for (int i = 0; i < 10; ++i) {
        go->transform().SetPosition({0, 0, static_cast<float>(i)});
        Frames(1);
    }
    // The oldest point is 9/60 = 0.15 s old, still inside the 0.2 s limit.
    EXPECT_EQ(trail->positionCount(), 10);
    // With emitting off no point is added. After 0.125 s the newest point has that age and the
    // others follow 1/60 s apart: 0.125 + 4/60 = 0.192 stays, 0.125 + 5/60 = 0.208 goes, which
    // leaves five.
    trail->emitting = false;
    Frames(1, 0.125);
    EXPECT_EQ(trail->positionCount(), 5) << "only the points of the trail's last 0.2 s stay";
    Frames(1, 0.125);
    EXPECT_EQ(trail->positionCount(), 0) << "points fall away after the trail's time";
    trail->emitting = true;
    Frames(1);
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);

    auto* line = CreateGameObject("Wire")->AddComponent<LineRenderer>();
    // Stored points are now local to the line's transform: (1, 0, 0) plus the position (0, 5, 0)
    // gives (1, 5, 0).
    line->useWorldSpace = false;
    line->transform().SetPosition({0, 5, 0});
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 0, 0});
    EXPECT_TRUE(Near(line->WorldPosition(1), {1, 5, 0}));
}

// ---------------------------------------------------------------- model catalogue

namespace {

class Catalogue : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ModelCatalogue::EnsureLoaded();
    }
    static nlohmann::ordered_json Doc(const char* text) { return nlohmann::ordered_json::parse(text); }
};

class Marker : public Component {
    ENG_CLASS("Tests.Marker")
    int value = 0;
};

}  // namespace

TEST_F(Catalogue, ModelsBuildWithTheirPartsChildrenCollidersAndComponents) {
    // The factory gets the object and the component's JSON entry. value() falls back to 0 when the
    // key is absent, so the 7 checked below must come from the document.
    ModelCatalogue::RegisterComponent("Marker", [](GameObject& go, const nlohmann::ordered_json& f) {
        go.AddComponent<Marker>()->value = f.value("value", 0);
    });
    // Slab is reached through a part reference, while Side is written in place. The type Nobody
    // has no factory; that costs the model this one component and a log line, not its place in the
    // count.
    int n = ModelCatalogue::LoadDocument(Doc(R"({
        "materials": {"Grey": {"color": "#808080"}},
        "parts": {"Slab": {"name": "Ground", "layer": "Walkable",
                           "box": {"center": [0, -0.5, 0], "size": [8, 1, 40], "material": "Grey"}, "collider": true}},
        "models": {
          "Test/Cell": {"children": [{"part": "Slab"}, {"name": "Side", "position": [6, 0, 0],
                                     "box": {"size": [2, 4, 38], "color": [1, 0, 0]}}]},
          "Test/Spring": {"tag": "Untagged", "components": [{"type": "Marker", "value": 7}, {"type": "Nobody"}],
                          "children": [{"name": "Spring", "tag": "Spring", "layer": 16,
                                        "collider": {"center": [0, 0.05, 0], "size": [1.2, 0.1, 1.2]}},
                                       {"name": "Hidden", "active": false}]}
        }})"),
                                         "test");
    EXPECT_EQ(n, 2);

    // World values below combine the part's own numbers with this position: the collider centre
    // (0, -0.5, 0) becomes (0, -0.5, 40).
    GameObject* cell = Instantiate(Templates::Find("Test/Cell"), Vector3{0, 0, 40}, Quaternion::Identity());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Name(), "Cell") << "the root is named after its path";
    EXPECT_EQ(cell->TemplateId(), "Test/Cell");
    ASSERT_EQ(cell->transform().ChildCount(), 2);
    GameObject* ground = cell->transform().Find("Ground")->gameObject();
    EXPECT_EQ(ground->Layer(), 14);
    auto* col = ground->GetComponent<BoxCollider>();
    ASSERT_NE(col, nullptr);
    EXPECT_TRUE(Near(col->bounds().center, {0, -0.5f, 40}));
    EXPECT_EQ(ground->GetComponent<MeshRenderer>()->sharedMaterial()->Name(), "Grey");
    EXPECT_EQ(cell->GetComponent<BoxCollider>(), nullptr) << "the root carries no collider";
    GameObject* side = cell->transform().Find("Side")->gameObject();
    EXPECT_EQ(side->GetComponent<BoxCollider>(), nullptr) << "a visible box is not a collider";
    EXPECT_EQ(side->GetComponent<MeshRenderer>()->sharedMaterial()->color(), (Color{1, 0, 0, 1}));

    GameObject* spring = Instantiate(ModelCatalogue::Find("Test/Spring"));
    EXPECT_EQ(spring->GetComponent<Marker>()->value, 7);
    EXPECT_TRUE(spring->transform().Find("Spring")->gameObject()->CompareTag("Spring"));
    EXPECT_FALSE(spring->transform().Find("Hidden")->gameObject()->ActiveSelf());
    EXPECT_TRUE(LogContains("no component type \"Nobody\" is registered"));

    GameObject* again = Instantiate(Templates::Find("Test/Cell"));
    EXPECT_NE(again, cell) << "each instantiation builds a fresh object";
    // Both filters hold the same mesh pointer, so editing the mesh through one instance would
    // change the other.
    EXPECT_EQ(again->transform().Find("Ground")->gameObject()->GetComponent<MeshFilter>()->sharedMesh,
              ground->GetComponent<MeshFilter>()->sharedMesh)
        << "instances share their geometry";
}

TEST_F(Catalogue, BadEntriesAreLeftOutWithTheirPathAndTheRestLoad) {
    // The bad entries fail for different reasons: unknown tag, unknown layer, missing part, two
    // numbers where three are needed. The good one comes last, so it is reached only if loading
    // goes on after the refusals.
    int n = ModelCatalogue::LoadDocument(Doc(R"({"models": {
        "Bad/Tag": {"tag": "Sprnig"},
        "Bad/Layer": {"layer": "Nowhere"},
        "Bad/Part": {"part": "Missing"},
        "Bad/Vector": {"position": [1, 2]},
        "Good/One": {"box": {"size": [1, 1, 1]}, "collider": true}
      }})"),
                                         "test");
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(LogContains("model \"Bad/Tag\" left out: tag \"Sprnig\" is not one of the project's tags"));
    EXPECT_TRUE(LogContains("model \"Bad/Layer\" left out"));
    EXPECT_TRUE(LogContains("model \"Bad/Part\" left out: no part is named \"Missing\""));
    EXPECT_TRUE(LogContains("model \"Bad/Vector\" left out"));
    EXPECT_EQ(ModelCatalogue::Find("Bad/Tag"), nullptr);
    EXPECT_NE(ModelCatalogue::Find("Good/One"), nullptr);
}

TEST_F(Catalogue, ThePackagedCatalogueLoadsCleanAndSurvivesAClearedTemplateTable) {
    for (auto& line : Log::Recent()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    EXPECT_GT(ModelCatalogue::Paths().size(), 80u);
    // Clear empties the template table but not the catalogue's own entries. ModelCatalogue::Find
    // has to come before Templates::Find here, since that call registers the template again.
    Templates::Clear();
    ASSERT_NE(ModelCatalogue::Find("Coins/Coin"), nullptr);
    EXPECT_NE(Templates::Find("Coins/Coin"), nullptr) << "Find puts the entry back";
    EXPECT_EQ(ModelCatalogue::Find("Environment/Normal/Nowhere"), nullptr);
}

TEST_F(Catalogue, ComponentFieldsAreCheckedAtLoadAndBuildingNeverThrows) {
    // at() throws when the key is absent, so this factory fails when an object is built. Loading
    // does not foresee that, which is why Good/Grumpy still counts as accepted.
    ModelCatalogue::RegisterComponent("Grumpy", [](GameObject&, const nlohmann::ordered_json& f) {
        (void)f.at("missing");  // a game factory meeting a field it cannot use
    });
    // Animation fields are checked at load: a number for clip, an unknown wrap mode, text in place
    // of the clips list and text for a length are refused. Two of six models remain.
    int n = ModelCatalogue::LoadDocument(Doc(R"({"models": {
        "Bad/Clip": {"components": [{"type": "Animation", "clip": 5}]},
        "Bad/Wrap": {"components": [{"type": "Animation", "clips": [{"name": "run", "wrap": "Sideways"}]}]},
        "Bad/Clips": {"components": [{"type": "Animation", "clips": "run"}]},
        "Bad/Length": {"components": [{"type": "Animation", "clips": [{"name": "run", "length": "long"}]}]},
        "Good/Anim": {"components": [{"type": "Animation", "clip": "run",
                                      "clips": [{"name": "run", "length": 2, "wrap": "Loop"}]}]},
        "Good/Grumpy": {"components": [{"type": "Grumpy"}], "children": [{"name": "Kid"}]}
      }})"),
                                         "test");
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(LogContains("model \"Bad/Clip\" left out: Animation \"clip\" is not text"));
    EXPECT_TRUE(LogContains("model \"Bad/Wrap\" left out: wrap mode \"Sideways\""));
    EXPECT_TRUE(LogContains("model \"Bad/Clips\" left out"));
    EXPECT_TRUE(LogContains("model \"Bad/Length\" left out"));
    for (const char* bad : {"Bad/Clip", "Bad/Wrap", "Bad/Clips", "Bad/Length"})
        EXPECT_EQ(ModelCatalogue::Find(bad), nullptr) << bad;
    GameObject* anim = nullptr;
    EXPECT_NO_THROW(anim = Instantiate(ModelCatalogue::Find("Good/Anim")));
    ASSERT_NE(anim, nullptr);
    EXPECT_NE(anim->GetComponent<Animation>(), nullptr);
    GameObject* grumpy = nullptr;
    // The factory's exception is caught during the build: the component is dropped with a log line
    // and the child Kid is still made.
    EXPECT_NO_THROW(grumpy = Instantiate(ModelCatalogue::Find("Good/Grumpy")));
    ASSERT_NE(grumpy, nullptr) << "the model is built without the component";
    EXPECT_NE(grumpy->transform().Find("Kid"), nullptr);
    EXPECT_TRUE(LogContains("component \"Grumpy\" left off Good/Grumpy"));
}

TEST_F(Catalogue, AParticleEffectIsBuiltWithItsSettingsAndBadOnesAreLeftOut) {
    // Refusing unknown keys matters for typing errors: lifetme, if ignored, would leave the
    // default lifetime in place unnoticed.
    int n = ModelCatalogue::LoadDocument(Doc(R"({"models": {
        "Test/Sparks": {"children": [{"name": "Burst", "position": [0, 2, 0],
            "particles": {"color": "#ff0000", "burst": 25, "rate": 5, "lifetime": 0.4, "duration": 0.5,
                          "looping": true, "speed": 3, "size": 0.2, "maxParticles": 50}}]},
        "Test/Plain": {"particles": {}},
        "Bad/Rate": {"particles": {"rate": "lots"}},
        "Bad/Burst": {"particles": {"burst": -1}},
        "Bad/Typo": {"particles": {"lifetme": 1}},
        "Bad/Colour": {"particles": {"color": "red"}}
      }})"),
                                         "test");
    EXPECT_EQ(n, 2);
    for (const char* bad : {"Bad/Rate", "Bad/Burst", "Bad/Typo", "Bad/Colour"}) EXPECT_EQ(ModelCatalogue::Find(bad), nullptr) << bad;
    EXPECT_TRUE(LogContains("model \"Bad/Typo\" left out: particles has no setting \"lifetme\""));

    GameObject* sparks = Instantiate(ModelCatalogue::Find("Test/Sparks"));
    auto* ps = sparks->transform().Find("Burst")->gameObject()->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(ps->burst, 25);
    EXPECT_EQ(ps->rate, 5.0f);
    EXPECT_EQ(ps->lifetime, 0.4f);
    EXPECT_EQ(ps->duration, 0.5f);
    EXPECT_TRUE(ps->looping);
    EXPECT_EQ(ps->speed, 3.0f);
    EXPECT_EQ(ps->size, 0.2f);
    EXPECT_EQ(ps->maxParticles, 50);
    EXPECT_FALSE(ps->IsPlaying()) << "an effect waits for Play";
    ps->Play();
    // One frame emits the whole burst of 25. At 5 a second the steady stream comes to 5/60 = 0.08
    // of a particle in that time, so it adds none yet.
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 25);

    auto* plain = Instantiate(ModelCatalogue::Find("Test/Plain"))->GetComponent<ParticleSystem>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->rate, 10.0f) << "what is not given keeps the effect's default";
    EXPECT_EQ(plain->maxParticles, 1000);
}
