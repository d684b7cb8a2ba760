#pragma once
// How a surface looks: a data asset the client maps by name to its own shader and texture,
// with a colour and the main texture's offset and tiling. Renderers point at a material, so
// every renderer that shares one follows a change to it (a scrolled offset moves them all).
//
// Texture properties by name: "_MainTex" is the main texture; other names are kept too, so code
// written against a named property still reads back what it wrote.
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Vector2.h"
#include "engine/render/Color.h"

namespace engine {

class Material : public Asset {
public:
    static constexpr const char* kMainTexture = "_MainTex";

    Color color = Color::white();
    Vector2 mainTextureOffset{};
    Vector2 mainTextureScale{1.0f, 1.0f};

    Material() = default;
    explicit Material(std::string name) : Asset(std::move(name)) {}

    void SetTextureOffset(const std::string& property, const Vector2& offset);
    Vector2 GetTextureOffset(const std::string& property) const;  // zero for an unknown name
    void SetTextureScale(const std::string& property, const Vector2& scale);
    Vector2 GetTextureScale(const std::string& property) const;  // one for an unknown name

    // Copies the look (not the name) from another material.
    void CopyPropertiesFrom(const Material& other);

    struct TextureProperty {
        std::string name;
        Vector2 offset{};
        Vector2 scale{1.0f, 1.0f};
    };
    const std::vector<TextureProperty>& otherTextures() const { return others_; }

private:
    TextureProperty* Find(const std::string& property);
    const TextureProperty* Find(const std::string& property) const;

    std::vector<TextureProperty> others_;
};

}  // namespace engine
