#pragma once
// One attachment a character can wear: which version of which part of its model to show, with
// the material and colour to dress it in. Authored as a data asset; entry 0 of each of a
// character's groups is that group's default, which every player owns.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/AttachmentType.h"
#include "foundation/RewardType.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/material.h"

namespace Vantrel::GameEngine {

class CharacterAttachment final : public eng::Object {
    ENG_CLASS("Vantrel.GameEngine.CharacterAttachment")

    explicit CharacterAttachment(std::string assetName) : name_(std::move(assetName)) {}
    const std::string& Name() const override { return name_; }

    // Materials already read during one load, by path, so attachments that name the same
    // material share it as the authored assets do.
    using MaterialCache = std::map<std::string, std::shared_ptr<eng::Material>, std::less<>>;
    // The asset at path; none (logged with the path) when it is missing or malformed.
    static std::shared_ptr<CharacterAttachment> Load(std::string_view path, MaterialCache& materials);

    // The stored unlock flag "<string form>: <ID>"; the asset's own field is only the last
    // value read or written.
    bool Unlocked();
    void SetUnlocked(bool value);
    std::string UnlockKey() const;

    bool unlocked = false;
    AttachmentType attachmentType = AttachmentType::Tail;
    int version = 1;     // which of the model's parts of this type, counted from 1
    bool empty = false;  // wearing it shows no part of this type
    std::string ID;      // also the name shown on the customisation screen
    std::string description;
    RewardType priceType = RewardType::Coins;
    int price = 0;
    eng::Vector2 typeButtonSpriteScale{0.11f, 0.11f};
    float spriteScale = 0.35f;
    float spriteWidth = 500;
    eng::Vector3 checkMarkOffset{};
    std::string sprite;  // picture, by resource path
    std::shared_ptr<eng::Material> material;
    eng::Color colorOverride = eng::Color::White();

private:
    std::string name_;
};

}  // namespace Vantrel::GameEngine
