/*
 * Loads attachment assets along with the material each one names, and stores each attachment's
 * unlock flag. The attachment is read and checked first, and its material is fetched afterwards
 * through a cache that the caller owns and passes to every load that should share materials. A bad
 * attachment yields null, while a bad material merely leaves the material pointer null. The
 * unlocked field is a copy of the stored flag, refreshed by Unlocked and SetUnlocked.
 */
#include "foundation/CharacterAttachment.h"

#include "foundation/DataAsset.h"
#include "foundation/SaveData.h"
#include "platform/text/format.h"

namespace Vantrel::GameEngine {

namespace {

// Material assets: { "shader": "Standard", "color": [r, g, b, a] }.
std::shared_ptr<eng::Material> LoadMaterial(std::string_view path, CharacterAttachment::MaterialCache& cache) {
    // A hit may be a null pointer, meaning the material already failed during this load. Callers
    // get that null back without a second read.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<eng::Material> material;
    if (auto json = DataAssetReader::Load(path, "Material")) {
        DataAssetReader r(std::string(path), *json);
        // These values stand when the asset leaves a member out, giving a white Standard material.
        std::string shader = "Standard";
        eng::Color colour = eng::Color::White();
        r.Text("shader", shader);
        r.Colour("color", colour);
        if (r.Report("Material")) {
            // Created only after Report accepts the whole asset, so a half-read material never
            // reaches the cache.
            material = std::make_shared<eng::Material>(DataAssetReader::AssetName(path), shader);
            material->SetColor(colour);
        }
    }
    // a bad material is remembered too, so it is reported once per load
    cache.emplace(std::string(path), material);
    return material;
}

}  // namespace

// Attachments themselves are not cached here, so two calls with one path give two objects.
// Character's loader keeps its own map to avoid that.
std::shared_ptr<CharacterAttachment> CharacterAttachment::Load(std::string_view path, MaterialCache& materials) {
    static constexpr std::string_view kKind = "Attachment";
    auto json = DataAssetReader::Load(path, kKind);
    if (!json) return nullptr;
    DataAssetReader r(std::string(path), *json);
    auto a = std::make_shared<CharacterAttachment>(DataAssetReader::AssetName(path));
    r.Enum("attachmentType", a->attachmentType, AttachmentTypeFromName);
    r.Int("version", a->version);
    r.Bool("empty", a->empty);
    r.Text("ID", a->ID);
    r.Text("description", a->description);
    r.Enum("priceType", a->priceType, RewardTypeFromName);
    r.Int("price", a->price);
    r.Vector2("typeButtonSpriteScale", a->typeButtonSpriteScale);
    r.Float("spriteScale", a->spriteScale);
    r.Float("spriteWidth", a->spriteWidth);
    r.Vector3("checkMarkOffset", a->checkMarkOffset);
    r.Text("sprite", a->sprite);
    r.Colour("colorOverride", a->colorOverride);
    std::string materialPath;
    r.Text("material", materialPath);
    // Checked before the material is touched, so a malformed attachment adds nothing to the
    // material cache.
    if (!r.Report(kKind)) return nullptr;
    // a missing material is logged by its loader; the attachment still shows, undressed
    if (!materialPath.empty()) a->material = LoadMaterial(materialPath, materials);
    return a;
}

// The key combines the string form and the ID, so changing the ID in the asset leaves the earlier
// flag behind under the old key.
std::string CharacterAttachment::UnlockKey() const { return eng::Format("{0}: {1}", ToString(), ID); }

// Reads the store on each call and answers false when no flag was saved. The field alone can be
// out of date.
bool CharacterAttachment::Unlocked() {
    unlocked = SaveData::GetBoolSecure(UnlockKey(), false);
    return unlocked;
}

void CharacterAttachment::SetUnlocked(bool value) {
    unlocked = value;
    SaveData::SetBoolSecure(UnlockKey(), value);
}

}  // namespace Vantrel::GameEngine
