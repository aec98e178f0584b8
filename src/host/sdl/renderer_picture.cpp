#include "host/sdl/renderer_picture.h"

#include <vector>

#include "host/picture/picture_pixels.h"
#include "platform/screen.h"

namespace bke {

namespace {

class RendererPicture final : public WindowPicture {
 public:
  explicit RendererPicture(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~RendererPicture() override {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }
  RendererPicture(const RendererPicture&) = delete;
  RendererPicture& operator=(const RendererPicture&) = delete;

 private:
  Target Begin() override;
  bool Refit(const PictureRect& fit) override;
  uint32_t PixelOf(Rgb c) const override {
    return 0xff000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
  }
  // The bars are the renderer's clear colour and the caption is drawn over
  // them at every End, as the renderer keeps nothing from frame to frame.
  void FillBlack(const PictureRect&) override {}
  void Fill(const std::vector<PictureRect>&, uint32_t) override {}
  void Draw(const Machine& m, const ScreenRect& area, const PixelColours& colours) override;
  bool End(bool whole) override;

  SDL_Renderer* renderer_;
  // The picture at its scale, in the texture and in memory beside it: what
  // changed is drawn into memory and sent to the texture.
  SDL_Texture* texture_ = nullptr;
  std::vector<uint32_t> pixels_;
  PictureRect fit_;
  PictureScaler scaler_;
  bool missed_ = false;  // a rectangle not sent since Begin
};

WindowPicture::Target RendererPicture::Begin() {
  Target target;
  target.usable = SDL_GetRendererOutputSize(renderer_, &target.w, &target.h) == 0;
  missed_ = false;
  return target;
}

bool RendererPicture::Refit(const PictureRect& fit) {
  if (texture_) SDL_DestroyTexture(texture_);
  fit_ = fit;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               fit.w, fit.h);
  if (!texture_) return false;
  pixels_.assign(static_cast<size_t>(fit.w) * fit.h, 0);
  scaler_.Fit({0, 0, fit.w, fit.h});
  return true;
}

void RendererPicture::Draw(const Machine& m, const ScreenRect& area, const PixelColours& colours) {
  const int pitch = fit_.w * static_cast<int>(sizeof(uint32_t));
  const PictureRect r =
      scaler_.Draw(m, area, colours, {pixels_.data(), pitch, static_cast<int>(sizeof(uint32_t))});
  if (r.w <= 0 || r.h <= 0) return;
  const SDL_Rect changed{r.x, r.y, r.w, r.h};
  const uint32_t* first = pixels_.data() + static_cast<size_t>(r.y) * fit_.w + r.x;
  if (SDL_UpdateTexture(texture_, &changed, first, pitch) != 0) missed_ = true;
}

bool RendererPicture::End(bool) {
  if (missed_ || !texture_) return false;
  // The renderer's buffers are not kept from frame to frame: every present
  // draws the bars and the whole texture again, which costs the GPU little.
  const SDL_Rect at{fit_.x, fit_.y, fit_.w, fit_.h};
  if (SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) != 0 || SDL_RenderClear(renderer_) != 0 ||
      SDL_RenderCopy(renderer_, texture_, nullptr, &at) != 0) {
    return false;
  }
  if (!caption_.dots.empty()) {
    std::vector<SDL_Rect> dots;
    for (const PictureRect& d : caption_.dots) dots.push_back({d.x, d.y, d.w, d.h});
    const Rgb c = caption_.colour;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderFillRects(renderer_, dots.data(), static_cast<int>(dots.size()));
  }
  SDL_RenderPresent(renderer_);
  return true;
}

}  // namespace

std::unique_ptr<WindowPicture> OpenRendererPicture(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) return nullptr;
  int outputW = 0, outputH = 0, pixelW = 0, pixelH = 0;
  SDL_GetWindowSizeInPixels(window, &pixelW, &pixelH);
  if (SDL_GetRendererOutputSize(renderer, &outputW, &outputH) != 0 || outputW != pixelW ||
      outputH != pixelH) {
    SDL_DestroyRenderer(renderer);
    SDL_SetError("the renderer draws %dx%d into a window of %dx%d pixels", outputW, outputH, pixelW,
                 pixelH);
    return nullptr;
  }
  return std::make_unique<RendererPicture>(renderer);
}

}  // namespace bke
