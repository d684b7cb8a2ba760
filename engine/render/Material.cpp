/*
 * Stores texture offset and scale by property name. The main texture goes to its own two fields,
 * while other names are searched for in a list that the setters extend on first use. Getters leave
 * the list alone and return the neutral value for a name not in it.
 */
#include "engine/render/Material.h"

namespace engine {

// A linear search. The pointer leads into others_, so it must not be kept across a push_back,
// which may move the entries.
Material::TextureProperty* Material::Find(const std::string& property)
{
    for (TextureProperty& p : others_)
        if (p.name == property) return &p;
    return nullptr;
}

const Material::TextureProperty* Material::Find(const std::string& property) const
{
    for (const TextureProperty& p : others_)
        if (p.name == property) return &p;
    return nullptr;
}

void Material::SetTextureOffset(const std::string& property, const Vector2& offset)
{
    if (property == kMainTexture) {
        mainTextureOffset = offset;
    } else if (TextureProperty* p = Find(property)) {
        p->offset = offset;
    } else {
        // Scale starts at one, so setting just the offset leaves GetTextureScale with the same
        // answer as before.
        others_.push_back({property, offset, Vector2::one()});
    }
}

Vector2 Material::GetTextureOffset(const std::string& property) const
{
    if (property == kMainTexture) return mainTextureOffset;
    const TextureProperty* p = Find(property);
    return p ? p->offset : Vector2::zero();
}

void Material::SetTextureScale(const std::string& property, const Vector2& scale)
{
    if (property == kMainTexture) {
        mainTextureScale = scale;
    } else if (TextureProperty* p = Find(property)) {
        p->scale = scale;
    } else {
        others_.push_back({property, Vector2::zero(), scale});
    }
}

Vector2 Material::GetTextureScale(const std::string& property) const
{
    if (property == kMainTexture) return mainTextureScale;
    const TextureProperty* p = Find(property);
    return p ? p->scale : Vector2::one();
}

void Material::CopyPropertiesFrom(const Material& other)
{
    color = other.color;
    mainTextureOffset = other.mainTextureOffset;
    mainTextureScale = other.mainTextureScale;
    // Replaces the whole list: a property that only this material had is gone afterwards.
    others_ = other.others_;
}

}  // namespace engine
