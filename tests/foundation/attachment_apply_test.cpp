// Choosing attachments per type and dressing character models in them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/MenuCharacterSelect.h"
#include "economy/MenuCustomise.h"
#include "foundation/AttachmentManager.h"
#include "foundation/CharacterManager.h"
#include "foundation/SaveData.h"
#include "foundation_fixture.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

using namespace Vantrel::GameEngine;

namespace {

// A small model: three tails, two saddles, and a mane that comes in two items (neck and
// forelock) of two versions each. The tails and manes are skinned; the saddles plain.
struct Model {
    // Raw pointers throughout: the engine owns the objects, and the struct has no destructor to
    // remove them when it goes out of scope.
    eng::GameObject* root = nullptr;
    AttachmentManager* parts = nullptr;
    std::vector<eng::GameObject*> tails, saddles, manes, forelocks;
    // One material object is handed to all the renderers, so comparing pointers with it later
    // tells whether a renderer has been dressed.
    std::shared_ptr<eng::Material> authored = std::make_shared<eng::Material>("Authored");

    // Manes and forelocks go in as two separate items of the same type. A single Mane choice
    // therefore has to reach both, which the tests check by comparing the two lists.
    Model() {
        root = eng::CreateGameObject("Pony");
        parts = root->AddComponent<AttachmentManager>();
        tails = Item(AttachmentType::Tail, "Tail", 3, true);
        saddles = Item(AttachmentType::Saddle, "Saddle", 2, false);
        manes = Item(AttachmentType::Mane, "Mane", 2, true);
        forelocks = Item(AttachmentType::Mane, "Forelock", 2, true);
    }
    // Builds one item whose versions are numbered by position: the first part pushed is version 1.
    // Returns the same parts in the same order, so a test can read their state without going
    // through the manager.
    std::vector<eng::GameObject*> Item(AttachmentType type, const std::string& name, int versions, bool skinned) {
        AttachmentManager::AttachmentItem item;
        item.attachmentType = type;
        std::vector<eng::GameObject*> out;
        for (int v = 1; v <= versions; ++v) {
            auto* go = eng::CreateGameObject(name + std::to_string(v), &root->transform());
            go->AddComponent<eng::MeshRenderer>(authored);
            // A skinned part carries both kinds of renderer, which lets a test see which of the
            // two gets dressed.
            if (skinned) go->AddComponent<eng::SkinnedMeshRenderer>(authored);
            auto* a = go->AddComponent<Attachment>();
            a->attachmentType = type;
            item.attachmentVersions.emplace_back(a);
            out.push_back(go);
        }
        parts->attachments.push_back(std::move(item));
        return out;
    }
    // Gives one digit per part in version order, so "010" means that just the second version is
    // switched on. It reads each part's own flag and ignores whether a parent is active.
    static std::string Shown(const std::vector<eng::GameObject*>& list) {
        std::string s;
        for (auto* go : list) s += go->ActiveSelf() ? '1' : '0';
        return s;
    }
};

class AttachmentTest : public testsupport::FoundationDataTest {
protected:
    // The order the characters are added in fixes their indices: pony 0, foal 1, bare 2.
    // SetCurrentCharacter and the ApplyAttachments call that takes a number rely on it. The
    // manager comes last because it is handed the finished profile.
    void SetUp() override {
        testsupport::FoundationDataTest::SetUp();
        profile = std::make_shared<GameProfile>("Test");
        pony = AddCharacter("Pony", {{AttachmentType::Tail, {"Plain", "Long", "Curly"}},
                                     {AttachmentType::Saddle, {"-None", "Leather"}},
                                     {AttachmentType::Mane, {"Natural", "Braided", "-Bare"}}});
        foal = AddCharacter("Foal", {{AttachmentType::Tail, {"Short"}}});
        bare = AddCharacter("Bare", {});
        manager = MakeManager();
    }
    // Gives the manager the fixture's profile, so a second manager made in the same test sees the
    // same characters. The profile is assigned after the component is added, so it is not there
    // yet while the component is being created.
    CharacterManager* MakeManager() {
        auto* m = eng::CreateGameObject("CharacterManager")->AddComponent<CharacterManager>();
        m->gameProfile = profile;
        return m;
    }
    // Attachments by ID; an ID starting with '-' is an empty one. Version = position + 1.
    Character* AddCharacter(const std::string& name,
                            std::vector<std::pair<AttachmentType, std::vector<std::string>>> groups) {
        auto c = std::make_shared<Character>(name);
        c->ID = name;
        for (auto& [type, ids] : groups) {
            Character::Attachment g;
            g.attachmentType = type;
            for (size_t i = 0; i < ids.size(); ++i) {
                // The object name joins character and ID, as in "PonyLong", while the ID stays
                // "Long". The log messages checked below use the ID.
                auto a = std::make_shared<CharacterAttachment>(name + ids[i]);
                a->ID = ids[i];
                a->attachmentType = type;
                a->empty = ids[i][0] == '-';
                a->version = static_cast<int>(i) + 1;
                a->material = std::make_shared<eng::Material>(ids[i]);
                // Red grows by 0.1 per position, so "Long" at index 1 gets 0.2. Versions within a
                // group differ in colour, and none of them is the white that an untouched material
                // has.
                a->colorOverride = {0.1f * static_cast<float>(i + 1), 0.5f, 0.5f, 1};
                g.attachments.push_back(a);
            }
            c->attachments.push_back(std::move(g));
        }
        // The profile now shares ownership, which keeps the returned raw pointer valid for as long
        // as the profile holds the character.
        profile->characterProfiles.push_back(c);
        return c.get();
    }
    // The group is its position in the list given to AddCharacter, not the value of the type:
    // Entry(pony, 1, 1) is Leather. There is no range check, so both numbers must exist.
    static CharacterAttachment& Entry(Character* c, int group, int i) { return *c->attachments[group].attachments[i]; }

    std::shared_ptr<GameProfile> profile;
    Character *pony = nullptr, *foal = nullptr, *bare = nullptr;
    CharacterManager* manager = nullptr;
};

TEST_F(AttachmentTest, AFreshInstallWearsEachGroupsDefault) {
    for (AttachmentType t : kAttachmentTypes) EXPECT_EQ(manager->GetCurrentAttachmentIndex(t), 0);
    EXPECT_EQ(manager->GetCurrentAttachment(pony, AttachmentType::Tail)->ID, "Plain");
    EXPECT_EQ(manager->GetCurrentAttachment(foal, AttachmentType::Tail)->ID, "Short");
    // The foal has no saddle group, so there is no default to fall back on and the result is null.
    EXPECT_FALSE(manager->GetCurrentAttachment(foal, AttachmentType::Saddle));

    Model m;
    manager->ApplyAttachments(pony, m.parts, false);
    EXPECT_EQ(Model::Shown(m.tails), "100");
    EXPECT_EQ(Model::Shown(m.saddles), "00");  // the default saddle is none
    EXPECT_EQ(Model::Shown(m.manes), "10");
    EXPECT_EQ(Model::Shown(m.forelocks), "10");
}

TEST_F(AttachmentTest, TheChoiceIsStoredPerTypeUnderTheManagersStringForm) {
    // Makes the pony current, because setting a choice by attachment searches the current
    // character's groups.
    SaveData::SetCurrentCharacter(0);
    manager->SetCurrentAttachment(AttachmentType::Tail, 2);
    manager->SetCurrentAttachment(&Entry(pony, 1, 1));  // found in the saddle group
    // The fallback of -1 tells a key that was not written apart from a stored index.
    EXPECT_EQ(eng::Prefs::GetInt("CharacterManager (Vantrel.GameEngine.CharacterManager): Current Tail", -1), 2);
    EXPECT_EQ(eng::Prefs::GetInt("CharacterManager (Vantrel.GameEngine.CharacterManager): Current Saddle", -1), 1);
    EXPECT_TRUE(LogContains("CharacterManager (Vantrel.GameEngine.CharacterManager): Current Tail"));

    // another character's attachment is not the current character's to wear
    eng::Log::ClearRecent();
    // Short sits at tail index 0, so if it were accepted the tail choice would drop from 2 to 0.
    // The check below that it is still 2 proves the refusal changed nothing.
    manager->SetCurrentAttachment(&Entry(foal, 0, 0));
    EXPECT_TRUE(
        LogContains("CharacterManager (Vantrel.GameEngine.CharacterManager): Unable to set attachment - Short."));
    EXPECT_EQ(manager->GetCurrentAttachmentIndex(AttachmentType::Tail), 2);

    // the preview is separate and never stored; a reset copies the stored choice
    manager->SetMenuAttachmentIndex(AttachmentType::Saddle, 0);
    EXPECT_EQ(manager->GetMenuAttachment(pony, AttachmentType::Saddle)->ID, "-None");
    EXPECT_EQ(manager->GetCurrentAttachment(pony, AttachmentType::Saddle)->ID, "Leather");
    manager->ResetMenuAttachments();
    EXPECT_EQ(manager->GetMenuAttachmentIndex(AttachmentType::Saddle), 1);

    // a new manager reads the stored choice into both
    eng::Destroy(manager->gameObject());
    // Lets the destroyed manager go before its successor is made, so that what the new one knows
    // comes from the stored values.
    Frames(1);
    CharacterManager* next = MakeManager();
    EXPECT_EQ(next->GetCurrentAttachmentIndex(AttachmentType::Tail), 2);
    EXPECT_EQ(next->GetMenuAttachmentIndex(AttachmentType::Saddle), 1);
    EXPECT_EQ(next->GetAttachment(AttachmentType::Mane, 1)->ID, "Braided");
    // The pony's mane indices run from 0 to 2, so 3 is one past the end: the lookup returns null
    // and logs it.
    EXPECT_FALSE(next->GetAttachment(AttachmentType::Mane, 3));
    EXPECT_TRUE(LogContains("CharacterManager (Vantrel.GameEngine.CharacterManager): Attachment not found."));
}

TEST_F(AttachmentTest, TheChosenVersionIsShownAndDressedPerType) {
    manager->SetCurrentAttachment(AttachmentType::Tail, 1);
    manager->SetCurrentAttachment(AttachmentType::Saddle, 1);
    manager->SetCurrentAttachment(AttachmentType::Mane, 2);  // an empty mane
    Model m;
    // Switches the manes on first, so the "00" below can come from nothing but the apply hiding
    // them.
    for (auto* go : m.manes) go->SetActive(true);
    // This overload takes the character's index in the profile; 0 is the pony.
    manager->ApplyAttachments(0, m.parts, false);

    // Index 1 is Long, which is version 2, so the second digit is set.
    EXPECT_EQ(Model::Shown(m.tails), "010");
    EXPECT_EQ(Model::Shown(m.saddles), "01");  // Leather is the saddle's second version
    EXPECT_EQ(Model::Shown(m.manes), "00");
    EXPECT_EQ(Model::Shown(m.forelocks), "00");

    // the skinned renderer is dressed: the attachment's material, with the colour on its own copy
    CharacterAttachment& longTail = Entry(pony, 0, 1);
    auto* skinned = m.tails[1]->GetComponent<eng::SkinnedMeshRenderer>();
    auto* plain = m.tails[1]->GetComponent<eng::MeshRenderer>();
    EXPECT_EQ(skinned->sharedMaterial()->Name(), "Long (Instance)");
    EXPECT_EQ(skinned->sharedMaterial()->color(), longTail.colorOverride);
    EXPECT_EQ(longTail.material->color(), eng::Color::White()) << "the shared material is left alone";
    // When a part has both renderers the skinned one takes the new material and the plain one
    // keeps the shared authored material, compared here by pointer.
    EXPECT_EQ(plain->sharedMaterial(), m.authored);
    // without a skinned renderer the plain one is dressed
    EXPECT_EQ(m.saddles[1]->GetComponent<eng::MeshRenderer>()->sharedMaterial()->color(),
              Entry(pony, 1, 1).colorOverride);

    // the preview choice dresses menu models
    manager->SetMenuAttachmentIndex(AttachmentType::Tail, 2);
    manager->SetMenuAttachmentIndex(AttachmentType::Mane, 1);
    // The last argument picks the preview indices over the stored ones. The stored tail is still
    // 1, yet the third tail shows because its preview index is 2.
    manager->ApplyAttachments(pony, m.parts, true);
    EXPECT_EQ(Model::Shown(m.tails), "001");
    EXPECT_EQ(Model::Shown(m.manes), "01");
    EXPECT_EQ(Model::Shown(m.forelocks), "01");
    EXPECT_EQ(Model::Shown(m.saddles), "00") << "the preview saddle is still the stored default";
}

// Having no groups at all differs from lacking one type: here nothing is touched, while the foal,
// which has a tail group, gets its manes hidden in the next test.
TEST_F(AttachmentTest, ACharacterWithoutGroupsLeavesTheModelAsItIs) {
    Model m;
    // Starts from a mixed pattern, so that showing all tails, hiding them all or picking the
    // default would each change "110".
    m.tails[2]->SetActive(false);
    manager->ApplyAttachments(bare, m.parts, false);
    EXPECT_EQ(Model::Shown(m.tails), "110");
    EXPECT_EQ(Model::Shown(m.saddles), "11");
    EXPECT_EQ(m.tails[0]->GetComponent<eng::SkinnedMeshRenderer>()->sharedMaterial(), m.authored);
}

TEST_F(AttachmentTest, AChoiceOutsideTheCharacterOrTheModelFallsBackToTheDefault) {
    // the tail choice is shared: the pony's third tail is past the foal's only one
    manager->SetCurrentAttachment(AttachmentType::Tail, 2);
    // Changes the character but not the tail choice, which stays at 2 and is now out of range for
    // the foal.
    SaveData::SetCurrentCharacter(1);
    eng::Log::ClearRecent();
    EXPECT_EQ(manager->GetCurrentAttachment(foal, AttachmentType::Tail)->ID, "Short");
    EXPECT_TRUE(LogContains("Foal (Vantrel.GameEngine.Character) has no Tail attachment 2; showing its default."));
    Model m;
    manager->ApplyAttachments(foal, m.parts, false);
    EXPECT_EQ(Model::Shown(m.tails), "100");
    EXPECT_EQ(Model::Shown(m.manes), "00") << "the foal has no mane group";

    // an attachment naming a version the model does not carry shows the default instead...
    Entry(pony, 0, 2).version = 7;
    // The tail index is still 2, so this picks Curly, whose version 7 is beyond the model's three.
    // Plain, version 1, is shown in its place.
    manager->ApplyAttachments(pony, m.parts, false);
    EXPECT_EQ(Model::Shown(m.tails), "100");
    EXPECT_TRUE(LogContains("Pony has no Tail version 7 for Curly; showing the default."));
    // ...and nothing when the default does not fit the model either
    Entry(pony, 0, 0).version = 9;
    // Curly asks for version 7 and the default for version 9. With neither on the model, the tails
    // are all hidden rather than left showing the last one.
    manager->ApplyAttachments(pony, m.parts, false);
    EXPECT_EQ(Model::Shown(m.tails), "000");

    // asked directly, the model shows no part of an item that lacks the version
    eng::Log::ClearRecent();
    // The model's own call takes a version counted from 1, not a list index, so 2 lights the
    // second mane.
    m.parts->SetAttachment(AttachmentType::Mane, 2);
    EXPECT_EQ(Model::Shown(m.manes), "01");
    m.parts->SetAttachment(AttachmentType::Mane, 3);
    EXPECT_EQ(Model::Shown(m.manes), "00");
    // With no mane showing, there is no current part to return.
    EXPECT_FALSE(m.parts->GetAttachment(AttachmentType::Mane));
    EXPECT_TRUE(LogContains("Pony (Vantrel.GameEngine.AttachmentManager): the Mane has no version 3 (it has 2)"));
}

TEST_F(AttachmentTest, AModelPartThatIsMissingKeepsTheNumbersOfTheVersionsAfterIt) {
    // a model file naming three tails whose second is not on the model
    auto* root = eng::CreateGameObject("Pony");
    auto* parts = root->AddComponent<AttachmentManager>();
    std::vector<eng::GameObject*> tails;
    // Creates just the first and third tails, so in the list read by Shown the second digit stands
    // for Tail3.
    for (const char* name : {"Tail1", "Tail3"}) {
        tails.push_back(eng::CreateGameObject(name, &root->transform()));
        tails.back()->AddComponent<Attachment>()->attachmentType = AttachmentType::Tail;
    }
    // The names fix the numbering: Tail1 is version 1, the absent Tail2 still takes 2, and Tail3
    // is 3. If the gap were closed up, Curly's version 3 would find no part.
    parts->AddPendingItem(AttachmentType::Tail, {"Tail1", "Tail2", "Tail3"});

    manager->SetCurrentAttachment(AttachmentType::Tail, 2);  // Curly, version 3
    manager->ApplyAttachments(pony, parts, false);
    EXPECT_EQ(Model::Shown(tails), "01");
    EXPECT_TRUE(LogContains("Pony (Vantrel.GameEngine.AttachmentManager): no attachment part at 'Tail2'."));

    manager->SetCurrentAttachment(AttachmentType::Tail, 1);  // Long, version 2: not on the model
    manager->ApplyAttachments(pony, parts, false);
    // Version 2 falls on the gap and counts as not carried, so the default, Plain with version 1,
    // lights Tail1.
    EXPECT_EQ(Model::Shown(tails), "10");
    EXPECT_TRUE(LogContains("Pony has no Tail version 2 for Long; showing the default."));
}

TEST_F(AttachmentTest, PackagedModelsAreDressedFromTheirFiles) {
    auto glimmerhoof = GameProfile::Load("Profiles/Glimmerhoof");
    ASSERT_TRUE(glimmerhoof);
    // Has to come before GetCharacter and the apply below, which both work on the packaged
    // characters instead of the fixture's.
    manager->gameProfile = glimmerhoof;
    manager->SetCurrentAttachment(AttachmentType::Tail, 1);
    // Index 2 is expected to show Saddle2, while tail index 1 shows Tail2. Index plus one does not
    // hold for this saddle list, so the attachment's own version has to decide.
    manager->SetCurrentAttachment(AttachmentType::Saddle, 2);
    Character* bramble = CharacterManager::GetCharacter(0);
    eng::GameObject* model = eng::Instantiate(bramble->characterMainMenu);
    ASSERT_TRUE(model);
    manager->ApplyAttachments(0, model->GetComponent<AttachmentManager>(), false);

    // The result of Find is used without a null check, so each path has to exist in the packaged
    // model.
    auto shown = [&](const char* path) { return model->transform().Find(path)->gameObject()->ActiveSelf(); };
    EXPECT_FALSE(shown("Tails/Tail1"));
    EXPECT_TRUE(shown("Tails/Tail2"));
    EXPECT_FALSE(shown("Saddles/Saddle1"));
    EXPECT_TRUE(shown("Saddles/Saddle2"));
    EXPECT_TRUE(shown("Manes/Mane1"));
    auto* tail = model->transform().Find("Tails/Tail2")->gameObject()->GetComponent<eng::MeshRenderer>();
    // Group 0 is the tails and entry 1 is the index chosen above, so this is the colour the
    // visible tail must have taken on.
    EXPECT_EQ(tail->sharedMaterial()->color(), bramble->attachments[0].attachments[1]->colorOverride);
}

TEST_F(AttachmentTest, TheCharacterScreensRegisterTheFirstTimeTheyShow) {
    auto* select = eng::CreateGameObject("CharacterSelect")->AddComponent<MenuCharacterSelect>();
    auto* customise = eng::CreateGameObject("Customise")->AddComponent<MenuCustomise>();
    // Adding the components is not enough to register them; the manager's link is empty until Show
    // runs.
    EXPECT_FALSE(manager->characterSelectionMenu);
    select->Show();
    customise->Show();
    EXPECT_EQ(manager->characterSelectionMenu.Get(), select);
    EXPECT_EQ(manager->characterCustomisationMenu.Get(), customise);
}

}  // namespace
