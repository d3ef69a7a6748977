#pragma once
// Image: a sprite (or plain colour) painted into the node's rectangle, tinted by its colour.
// Sliced images keep the sprite's 9-slice borders at their pixel size while the middle
// stretches. A fill amount below 1 shows only the left part of the image (horizontal fill).
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced };

class Image : public Graphic {
public:
    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite sprite) { sprite_ = std::move(sprite); }
    // Loads the whole image at an asset path; the sprite's sub-rect and borders are kept.
    void setSpritePath(const std::string& path);
    void setSpriteRect(Vec4 rect) { sprite_.rect = rect; }
    void setBorder(Vec4 border) { sprite_.border = border; }

    ImageType type() const { return type_; }
    void setType(ImageType type) { type_ = type; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    // Sizes the node's rectangle to the sprite's pixel size.
    void setNativeSize();

    void emit(QuadSink& sink) override;

private:
    Sprite sprite_;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1;
};

// RawImage: a texture shown whole (or the part given by its uv rectangle).
class RawImage : public Graphic {
public:
    const std::shared_ptr<const Bitmap>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<const Bitmap> texture) { texture_ = std::move(texture); }
    void setTexturePath(const std::string& path);
    // x, y, width, height in 0..1 of the texture, from its bottom left.
    Vec4 uvRect() const { return uvRect_; }
    void setUvRect(Vec4 uvRect) { uvRect_ = uvRect; }
    void setNativeSize();

    void emit(QuadSink& sink) override;

private:
    std::shared_ptr<const Bitmap> texture_;
    Vec4 uvRect_{0, 0, 1, 1};
};

}  // namespace engine::ui
