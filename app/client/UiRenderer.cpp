/*
 * Draws the interface each frame: canvas items, bars and numbers standing in the world, and arrows
 * towards things outside the view. Open must succeed before any text appears; until then images
 * are still drawn and texts are skipped. Canvas rectangles are turned into window pixels, then
 * each image goes to the first drawing path that accepts it, while letters come from textures
 * cached by text and pixel size. Draw advances the frame counter that stamps those cached texts,
 * and from time to time drops the ones that have gone unused.
 */
#include "app/client/UiRenderer.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/client/MinimapDraw.h"
#include "app/client/PreviewDraw.h"
#include "app/client/WorldRenderer.h"
#include "engine/core/ComponentIndex.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "game/enemies/OffScreenIndicator.h"
#include "game/services/PromotionCreatives.h"
#include "game/ui/MinimapIconManager.h"

namespace client {

namespace {

// Interface texts may carry rich-text colour tags ("<color=#FFD200>5%</color>"); the tags are
// markup, not letters, so they are left out of what is drawn.
std::string WithoutColourTags(const std::string& text) {
    // Most of the cost is avoided for texts without markup, which come back unchanged.
    if (text.find('<') == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // compare stops at the string's end, so a '<' among the last letters is no trouble. For
        // "<color=#FFD200>5%</color>" the first tag closes at index 14, copying resumes at 15 with
        // "5%", and the second tag ends the text. Any other '<' is copied as a letter.
        if (text.compare(i, 7, "<color=") == 0 || text.compare(i, 8, "</color>") == 0) {
            // Only an opening tag can lack its '>'; everything from such a tag onwards is then
            // dropped.
            const std::size_t close = text.find('>', i);
            if (close == std::string::npos)
                break;
            i = close + 1;
            continue;
        }
        out += text[i++];
    }
    return out;
}
// The colour's own alpha is ignored: callers pass the one to use, often already combined with a
// group's. Clamping comes before the cast because a float outside a Uint8's range has no defined
// conversion. Fractions are cut off, so 0.5 gives 127.
SDL_Color ToColor(const glm::vec4& c, float alpha) {
    auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return SDL_Color{ch(c.r), ch(c.g), ch(c.b), ch(alpha)};
}

// A radial fill, clockwise from the top.
void FillRadial(Painter& painter, const SDL_FRect& rect, float amount, SDL_Color c) {
    // A quarter turn back from the x axis is the top, as window y runs down. An amount of 0.25
    // therefore ends at angle 0, on the right.
    constexpr float kTop = -1.5707963f;
    painter.FillSector(rect, kTop, kTop + amount * 6.2831853f, c);
}
}  // namespace

namespace {
// Refuses anything but exactly four numbers, yet pulls numbers outside 0..1 into range: [2, 0, 0,
// 1] is read as plain red.
std::optional<glm::vec4> ReadColour(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 4)
        return std::nullopt;
    glm::vec4 c;
    for (int i = 0; i < 4; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number())
            return std::nullopt;
        c[i] = std::clamp(j[static_cast<std::size_t>(i)].get<float>(), 0.0f, 1.0f);
    }
    return c;
}
}  // namespace

// Returns how many looks were taken. A file that cannot be read or is not an object gives 0, while
// one bad entry costs only itself. Looks already held are kept unless the file names the same id
// again.
int UiRenderer::LoadSpriteLooks(const std::filesystem::path& file) {
    std::ifstream in(file);
    nlohmann::json table;
    // A file that does not open is thrown as an error here so that it ends in the same report as
    // malformed JSON.
    try {
        if (!in)
            throw std::runtime_error("cannot open it");
        in >> table;
    } catch (const std::exception& e) {
        engine::log::Error("{}: sprite looks not read ({}); sprites are drawn as boxes of their tint",
                           file.string(), e.what());
        return 0;
    }
    if (!table.is_object()) {
        engine::log::Error("{}: sprite looks must be an object of sprite id -> look", file.string());
        return 0;
    }
    int taken = 0;
    for (const auto& [id, entry] : table.items()) {
        SpriteLook look;
        // Once this turns false the later keys are not looked at, and the entry is reported whole.
        // Keys that are absent leave the look's defaults in place.
        bool ok = entry.is_object();
        if (ok && entry.contains("color")) {
            auto c = ReadColour(entry["color"]);
            ok = c.has_value();
            look.color = c.value_or(look.color);
        }
        if (ok && entry.contains("border")) {
            auto c = ReadColour(entry["border"]);
            ok = c.has_value();
            look.border = c.value_or(look.border);
        }
        if (ok && entry.contains("borderWidth")) {
            // The type must be tested before the value is fetched: get on a string would throw,
            // and there is no catch around this loop.
            ok = entry["borderWidth"].is_number() && entry["borderWidth"].get<float>() >= 0.0f;
            look.borderWidth = ok ? entry["borderWidth"].get<float>() : 0.0f;
        }
        if (!ok) {
            engine::log::Error(
                "{}: sprite look '{}' needs \"color\" and \"border\" as [r, g, b, a] and a "
                "non-negative \"borderWidth\", got {}; skipped",
                file.string(), id, entry.dump());
            continue;
        }
        m_looks[id] = look;
        ++taken;
    }
    return taken;
}

bool UiRenderer::Open(const std::string& fontPath, std::string& error) {
    // The off-screen markers and the minimap's icons are looked up every frame, like the engine's
    // graphics.
    engine::ComponentIndex::Add<game::OffScreenIndicator>();
    engine::ComponentIndex::Add<game::MinimapIconManager>();
    // Starts the font library only if nothing else in the program has done so.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error = TTF_GetError();
        return false;
    }
    m_fontPath = fontPath;
    // Opening one size now proves the path, so a bad font is reported at start-up and not at the
    // first text. The font stays in the cache for later use.
    if (FontOfSize(32) == nullptr) {
        error = "cannot open font " + fontPath + ": " + TTF_GetError();
        return false;
    }
    // Set last, as DrawText, MeasureText and Draw take it to mean that a font can be had.
    m_open = true;
    return true;
}

// The map owns its fonts and holds only ones that opened, so each can be closed without a test.
UiRenderer::~UiRenderer() {
    for (auto& [size, font] : m_fonts)
        TTF_CloseFont(font);
}

// The size is clamped before the lookup, so requests for 300 and 256 share one font. The map keeps
// ownership; callers must not close what they get.
TTF_Font* UiRenderer::FontOfSize(int pixels) {
    pixels = std::clamp(pixels, 6, 256);
    auto it = m_fonts.find(pixels);
    if (it != m_fonts.end())
        return it->second;
    TTF_Font* font = TTF_OpenFontIndex(m_fontPath.c_str(), pixels, 0);
    // A failure is not remembered, so the next call for this size tries the file again.
    if (font)
        m_fonts[pixels] = font;
    return font;
}

// Gives the cached picture of a text, rendering it on first use, or null when that fails. The
// cache owns the texture, and Evict may drop it, so the pointer should not be kept from one frame
// to the next.
const PaintTexture* UiRenderer::TextTexture(const std::string& text, int pixels) {
    auto key = std::make_pair(text, pixels);
    auto it = m_texts.find(key);
    if (it == m_texts.end()) {
        TTF_Font* font = FontOfSize(pixels);
        if (!font)
            return nullptr;
        // A text of several lines is drawn line under line, each centred, instead of showing its
        // line breaks as missing-glyph boxes.
        // White letters, tinted when drawn: a text's outline and its fill share one picture.
        const SDL_Color opaque{255, 255, 255, 255};
        SDL_Surface* surface = nullptr;
        if (text.find('\n') != std::string::npos) {
            // A wrap width of 0 breaks lines only at the text's own line breaks.
            TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
            surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), opaque, 0);
        } else {
            surface = TTF_RenderUTF8_Blended(font, text.c_str(), opaque);
        }
        if (!surface)
            return nullptr;
        std::unique_ptr<PaintTexture> texture = PaintTexture::FromSurface(surface);
        SDL_FreeSurface(surface);
        if (!texture)
            return nullptr;
        it = m_texts.emplace(key, Cached{std::move(texture), m_frame}).first;
    }
    // Stamped on every request, old or new, which is what keeps a text on screen from being
    // evicted.
    it->second.lastUse = m_frame;
    return it->second.texture.get();
}

// The text is neither clipped nor shrunk to the rectangle. It is centred vertically, and alignX
// shares out the spare width: 0 is left, 1 is right. With 0.5, a 260 pixel text in a 200 pixel
// rectangle starts 30 pixels to its left.
void UiRenderer::DrawText(Painter& painter, const std::string& rawText, int pixels, SDL_Color color,
                          const SDL_FRect& rect, float alignX) {
    const std::string text = WithoutColourTags(rawText);
    // Tested after the tags are gone, since a text of nothing but tags leaves no letters to
    // render.
    if (!m_open || text.empty())
        return;
    const PaintTexture* tex = TextTexture(text, pixels);
    if (!tex)
        return;
    const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    painter.Copy(*tex, nullptr, SDL_FRect{rect.x + (rect.w - w) * alignX, rect.y + (rect.h - h) * 0.5f, w, h},
                 color);
}

void UiRenderer::DrawWorldSpace(Painter& painter, const engine::SceneManager& scenes,
                                const ViewProjection& camera) {
    // Dividing this by a point's depth gives the pixels one metre covers there. With focal 2 and
    // height 1000 it is 1000, so a bar at depth 10 is 100 pixels wide and 14 high.
    const float pixelsPerMetreAtOne = camera.focal * camera.height * 0.5f;
    for (const engine::Image* image : scenes.FindObjectsOfType<engine::Image>()) {
        // Images under a root canvas belong to Draw; handling them here as well would paint them
        // twice.
        if (engine::Canvas::RootCanvasOf(image->gameObject()) != nullptr)
            continue;
        auto p = camera.Project(image->transform().position());
        if (!p)
            continue;
        const float w = pixelsPerMetreAtOne / p->z, h = std::max(3.0f, w * 0.14f);
        SDL_FRect back{p->x - w * 0.5f, p->y - h * 0.5f, w, h};
        painter.FillRect(back, SDL_Color{20, 20, 20, 180});
        SDL_FRect fill = back;
        // Only the width shrinks, so the bar empties towards its left end and the dark backing
        // shows through the rest.
        fill.w *= std::clamp(image->fillAmount, 0.0f, 1.0f);
        painter.FillRect(fill, ToColor(image->color, image->color.a));
    }
    for (const engine::Text* text : scenes.FindObjectsOfType<engine::Text>()) {
        if (text->text.empty() || engine::Canvas::RootCanvasOf(text->gameObject()) != nullptr)
            continue;
        auto p = camera.Project(text->transform().position());
        if (!p)
            continue;
        // Damage numbers read over any ground: light digits inside a dark outline. A dark colour
        // is lightened towards white only as far as it must be, so a red number stays red. They
        // grow and shrink as their object's scale does (the pop of a fresh hit).
        const glm::vec3 scale = text->transform().lossyScale();
        const float grow = std::clamp(std::max({scale.x, scale.y, scale.z}), 0.0f, 4.0f);
        // Without this a text scaled down to nothing would still show, as the size below is raised
        // to at least 10 pixels.
        if (grow <= 0.01f)
            continue;
        // At 100 pixels a metre and scale 1 this gives 55. Whole sizes within fixed bounds also
        // limit how many fonts and text textures a growing number creates.
        const int pixels = std::clamp(static_cast<int>(pixelsPerMetreAtOne / p->z * 0.55f * grow), 10, 120);
        glm::vec4 colour = text->color;
        const float light = 0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b;
        constexpr float kReadable = 0.5f;
        if (light < kReadable) {
            // Solves for the mix that lands exactly on kReadable. Pure red has lightness 0.3, so
            // the share is 0.2 / 0.7, about 0.29, and the result is (1, 0.29, 0.29). The divisor
            // stays above 0.5, because only darker colours get here.
            const float toWhite = (kReadable - light) / (1.0f - light);
            colour = glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(1.0f), toWhite), colour.a);
        }
        const SDL_FRect box{p->x - 100, p->y - pixels, 200, static_cast<float>(pixels) * 2};
        // The outline grows with the letters: 1 pixel up to size 14, 4 pixels at size 56.
        const float o = std::max(1.0f, static_cast<float>(pixels) / 14.0f);
        const SDL_Color outline{20, 16, 14, static_cast<Uint8>(std::clamp(colour.a, 0.0f, 1.0f) * 230.0f)};
        // Four shifted copies make the outline, and the fill must come after them to cover their
        // middle. All five draws use the same white texture, tinted differently.
        for (const auto& [dx, dy] : {std::pair{-o, 0.0f}, {o, 0.0f}, {0.0f, -o}, {0.0f, o}})
            DrawText(painter, text->text, pixels, outline, SDL_FRect{box.x + dx, box.y + dy, box.w, box.h},
                     0.5f);
        DrawText(painter, text->text, pixels, ToColor(colour, colour.a), box, 0.5f);
    }
}

void UiRenderer::DrawOffScreenMarkers(Painter& painter, const engine::SceneManager& scenes,
                                      const ViewProjection& camera) {
    const glm::vec2 size{camera.width, camera.height};
    const glm::vec2 centre = size * 0.5f;
    // Kept clear of the top bar, which covers about the top eighth of the portrait canvas.
    const float side = 18.0f, top = size.y * 0.13f, bottom = 18.0f;
    for (const game::OffScreenIndicator* marker : scenes.FindObjectsOfType<game::OffScreenIndicator>()) {
        if (!marker->IsShown())
            continue;
        const glm::vec3 world = marker->transform().position();
        glm::vec2 dir;
        if (auto p = camera.Project(world)) {
            // On screen, or so near its edge that the zombie's body shows: no arrow.
            constexpr float kSlack = 24.0f;
            if (p->x >= -kSlack && p->y >= -kSlack && p->x <= size.x + kSlack && p->y <= size.y + kSlack)
                continue;
            dir = glm::vec2(p->x, p->y) - centre;
        } else {
            // Behind the camera: its side still tells where to turn (screen y runs down).
            const glm::vec4 c = camera.worldToCamera * glm::vec4(world, 1.0f);
            dir = {c.x, -c.y};
        }
        // A target right at the centre has no direction, and normalising a zero vector would
        // divide by zero.
        if (glm::length(dir) < 1e-3f)
            continue;
        const glm::vec2 n = glm::normalize(dir);
        // Distances from the centre to the allowed border on the side the arrow points to. In a
        // 720 by 1280 window these are 342 sideways, 622 down and about 474 up, where the top bar
        // takes its share.
        const float reachX = n.x > 0 ? size.x - side - centre.x : centre.x - side;
        const float reachY = n.y > 0 ? size.y - bottom - centre.y : centre.y - top;
        // The border reached first decides. For direction (0.6, 0.8) in that window, the side
        // comes at 342 / 0.6 = 570 and the bottom at 622 / 0.8 = 777.5, so the arrow sits at the
        // right edge. A nearly zero component can't reach its border and gets a huge distance
        // instead.
        const float t = std::min(std::abs(n.x) > 1e-4f ? reachX / std::abs(n.x) : 1e9f,
                                 std::abs(n.y) > 1e-4f ? reachY / std::abs(n.y) : 1e9f);
        const glm::vec2 at = centre + n * t;
        const glm::vec2 across{-n.y, n.x};
        const SDL_Color c = ToColor(marker->color, marker->color.a);
        // The tip lies 12 pixels ahead of the point and the base 8 behind it, 10 to either side,
        // giving an arrow 20 long and 20 wide.
        const glm::vec2 tip = at + n * 12.0f, left = at - n * 8.0f + across * 10.0f,
                        right = at - n * 8.0f - across * 10.0f;
        const SDL_Vertex v[3] = {
            {{tip.x, tip.y}, c, {0, 0}}, {{left.x, left.y}, c, {0, 0}}, {{right.x, right.y}, c, {0, 0}}};
        painter.Geometry(nullptr, v, 3, nullptr, 0);
    }
}

// Null means that the sprite is no creative or has no usable picture, and Draw then goes on to its
// other ways of drawing an image.
const PaintTexture* UiRenderer::CreativeTexture(const std::string& sprite) {
    if (sprite.rfind(game::PromotionCreatives::kSpritePrefix, 0) != 0)
        return nullptr;
    // A stored null counts as an answer too, so a picture that failed to decode is not tried
    // again, or logged again, every frame.
    if (const auto it = m_creatives.find(sprite); it != m_creatives.end())
        return it->second.get();
    std::unique_ptr<PaintTexture> texture;
    if (const auto bytes = game::PromotionCreatives::Find(sprite); bytes && !bytes->empty()) {
        // Being static, this runs once, when the first creative is decoded.
        static const int formats = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        (void)formats;
        // Reads the bytes where they lie, so they must outlive the load. The 1 passed to
        // IMG_Load_RW makes it close the reader whether or not decoding works.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        SDL_Surface* picture = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
        texture = PaintTexture::FromSurface(picture);
        if (picture != nullptr)
            SDL_FreeSurface(picture);
        if (texture == nullptr)
            engine::log::Warning("more games: a creative does not decode: {}", IMG_GetError());
    }
    return (m_creatives[sprite] = std::move(texture)).get();
}

void UiRenderer::Evict() {
    // Creatives their slots have let go of.
    for (auto it = m_creatives.begin(); it != m_creatives.end();) {
        // This also clears nulls stored while a creative had no bytes to find, so it gets a fresh
        // try once they arrive.
        if (game::PromotionCreatives::Find(it->first) == nullptr) {
            it = m_creatives.erase(it);
        } else {
            ++it;
        }
    }
    // Texts not drawn for a few seconds (counters that changed) give their textures back.
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        // Counted in frames. As Draw calls this every 120 frames, a text goes between 301 and 420
        // frames after its last use.
        if (m_frame - it->second.lastUse > 300) {
            it = m_texts.erase(it);
        } else {
            ++it;
        }
    }
}

// Gives the size a text would take without rendering it. Tags count as letters here, so callers
// strip them first. When there is no font or no text, w and h are left untouched; false also comes
// back when no line has any width.
bool UiRenderer::MeasureText(const std::string& text, int pixels, int& w, int& h) {
    TTF_Font* font = m_open ? FontOfSize(pixels) : nullptr;
    if (font == nullptr || text.empty())
        return false;
    // Lines under one another, as the wrapped rendering draws them.
    w = 0;
    int lines = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int lw = 0, lh = 0;
        // An empty line adds no width but is still counted below, so "a\n\nb" is three lines high.
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &lw, &lh) == 0)
            w = std::max(w, lw);
        ++lines;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    h = lines == 1 ? TTF_FontHeight(font) : lines * TTF_FontLineSkip(font);
    return w > 0;
}

// Canvas y runs up and window y runs down, so the top edge comes from the rectangle's maximum. In
// a window 1280 high at scale 2, a rectangle from y 100 to 150 gets its top at 980 and a height of
// 100. The item must have a canvas; callers check that first.
SDL_FRect UiRenderer::WindowRect(const engine::UiDrawItem& item, int height) {
    const float scale = item.canvas->ScaleFactor();
    return SDL_FRect{item.rect.min.x * scale, static_cast<float>(height) - item.rect.max().y * scale,
                     item.rect.size.x * scale, item.rect.size.y * scale};
}

// Tells where Draw would place each visible text. Its skipping, size rounding and alignment have
// to follow Draw's text branch, or the boxes stop matching the letters. A box may be larger than
// the item's rectangle.
std::vector<UiRenderer::TextBox> UiRenderer::TextBoxes(const engine::SceneManager& scenes, int /*width*/,
                                                       int height) {
    std::vector<TextBox> boxes;
    for (const engine::UiDrawItem& item : engine::CollectDrawList(scenes)) {
        const auto* text = dynamic_cast<const engine::Text*>(item.graphic);
        if (text == nullptr || item.alpha <= 0.0f || item.canvas == nullptr || text->text.empty())
            continue;
        const float scale = item.canvas->ScaleFactor();
        const SDL_FRect rect = WindowRect(item, height);
        const int pixels = std::max(6, static_cast<int>(std::lround(text->fontSize * scale)));
        int w = 0, h = 0;
        if (!MeasureText(WithoutColourTags(text->text), pixels, w, h))
            continue;
        const glm::vec2 align = engine::AlignmentFactors(text->alignment);
        boxes.push_back({text, SDL_FRect{rect.x + (rect.w - w) * align.x, rect.y + (rect.h - h) * align.y,
                                         static_cast<float>(w), static_cast<float>(h)}});
    }
    return boxes;
}

void UiRenderer::Draw(Painter& painter, const engine::SceneManager& scenes, int width, int height) {
    // Advanced before anything is drawn, so that texts used in this pass carry the new number.
    ++m_frame;
    for (const engine::UiDrawItem& item : engine::CollectDrawList(scenes)) {
        if (item.alpha <= 0.0f || item.canvas == nullptr)
            continue;
        const float scale = item.canvas->ScaleFactor();
        SDL_FRect rect = WindowRect(item, height);
        // The order of these attempts matters: minimap, creative, soldier preview, then looks,
        // icons and panels. Whichever accepts the item ends its turn.
        if (DrawMinimapItem(painter, m_minimapFace, item, rect, scenes))
            continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(item.graphic)) {
            if (const PaintTexture* picture = CreativeTexture(image->sprite)) {
                // Fitted inside the rectangle, its proportions kept.
                const float w = static_cast<float>(picture->width()),
                            h = static_cast<float>(picture->height());
                // The tighter side sets the scale. A 200 by 100 picture in a 100 by 100 rectangle
                // is halved to 100 by 50 and moved down 25. The lower bound of 1 guards the
                // division.
                const float fit = std::min(rect.w / std::max(w, 1.0f), rect.h / std::max(h, 1.0f));
                const SDL_FRect dst{rect.x + (rect.w - w * fit) * 0.5f, rect.y + (rect.h - h * fit) * 0.5f,
                                    w * fit, h * fit};
                // Drawn with white so the picture keeps its own colours; of the item only the
                // alpha counts.
                painter.Copy(*picture, nullptr, dst,
                             SDL_Color{255, 255, 255,
                                       static_cast<Uint8>(std::clamp(item.alpha, 0.0f, 1.0f) * 255.0f)});
                continue;
            }
            if (DrawSoldierPreview(painter, m_art, *image, rect, ToColor(image->color, item.alpha)))
                continue;
            // An image without a sprite skips the table, so an entry with an empty id can't
            // restyle every plain box.
            const auto look = image->sprite.empty() ? m_looks.end() : m_looks.find(image->sprite);
            const glm::vec4 tint = look == m_looks.end() ? image->color : image->color * look->second.color;
            // The item's alpha already holds the tint's and the canvas groups'.
            const SDL_Color c =
                ToColor(tint, look == m_looks.end() ? item.alpha : item.alpha * look->second.color.a);
            const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
            // Rounded corners in proportion to the canvas; screen-wide dimmers and hairlines stay
            // plain rectangles.
            const float radius = 22.0f * scale;
            const bool wide = rect.w >= static_cast<float>(width) * 0.9f;
            // In a 720 by 1280 window this means at least 648 wide and either 768 high or touching
            // the top or bottom edge. Anything under 8 pixels on its shorter side is plain at any
            // width.
            const bool plain = (wide && (rect.h >= static_cast<float>(height) * 0.6f || rect.y <= 0.5f ||
                                         rect.y + rect.h >= static_cast<float>(height) - 0.5f)) ||
                               std::min(rect.w, rect.h) < 8.0f;
            const bool hasLook = look != m_looks.end();
            switch (image->fillMethod) {
                case engine::FillMethod::Horizontal:
                    // Half the height as radius gives the bar round ends, and it shrinks towards
                    // the left.
                    rect.w *= fill;
                    m_art.Panel(painter, rect, c, rect.h * 0.5f, false);
                    break;
                case engine::FillMethod::Vertical:
                    // Fills from the bottom: the top edge moves down by the empty part. At 100
                    // high and a quarter full it drops 75 and leaves 25.
                    rect.y += rect.h * (1.0f - fill);
                    rect.h *= fill;
                    m_art.Panel(painter, rect, c, rect.w * 0.5f, false);
                    break;
                case engine::FillMethod::Radial360:
                    FillRadial(painter, rect, fill, c);
                    break;
                default:
                    // A look from the table wins over a generated icon of the same name.
                    if (!hasLook && UiArt::HasIcon(image->sprite)) {
                        // A big icon is a button: a panel of its colour with the picture on it, light
                        // enough for the label over it to read.
                        if (std::min(rect.w, rect.h) >= 140.0f * scale && image->sprite != "tut_hand" &&
                            image->sprite != "circle" && !UiArt::IsPicture(image->sprite)) {
                            m_art.Panel(painter, rect, c, radius, true);
                            // On a 200 pixel square the inset is 36 and the icon 128. The smaller
                            // top offset, 21.6, lifts it and leaves about 50 pixels free below.
                            const float inset = std::min(rect.w, rect.h) * 0.18f;
                            m_art.Icon(painter, image->sprite,
                                       {rect.x + inset, rect.y + inset * 0.6f, rect.w - 2 * inset,
                                        rect.h - 2 * inset},
                                       SDL_Color{255, 255, 255, static_cast<Uint8>(c.a * 0.55f)});
                        } else {
                            m_art.Icon(painter, image->sprite, rect, c);
                        }
                        break;
                    }
                    if (plain) {
                        painter.FillRect(rect, c);
                    } else if (hasLook && look->second.borderWidth > 0.0f) {
                        // The border as an outer panel, the sprite's colour inset within it.
                        const float b =
                            std::min({look->second.borderWidth * scale, rect.w * 0.5f, rect.h * 0.5f});
                        const SDL_Color edge =
                            ToColor(look->second.border, item.alpha * look->second.border.a);
                        m_art.Panel(painter, rect, edge, radius, true);
                        // The inner radius is smaller by the border's width, so the band stays
                        // even around the corners. Only the outer panel casts a shadow; a second
                        // one would darken the border.
                        m_art.Panel(painter, {rect.x + b, rect.y + b, rect.w - 2 * b, rect.h - 2 * b}, c,
                                    std::max(2.0f, radius - b), false);
                    } else {
                        // Only nearly opaque panels cast a shadow, which would otherwise show
                        // through them.
                        m_art.Panel(painter, rect, c, radius, c.a > 200);
                    }
            }
        } else if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic)) {
            if (!m_open || text->text.empty())
                continue;
            const int pixels = std::max(6, static_cast<int>(std::lround(text->fontSize * scale)));
            const PaintTexture* tex = TextTexture(WithoutColourTags(text->text), pixels);
            if (!tex)
                continue;
            const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
            const glm::vec2 align = engine::AlignmentFactors(text->alignment);
            painter.Copy(*tex, nullptr,
                         SDL_FRect{rect.x + (rect.w - w) * align.x, rect.y + (rect.h - h) * align.y, w, h},
                         ToColor(text->color, item.alpha));
        }
    }
    // Comes after the loop because it frees textures the loop may still be drawing.
    if (m_frame % 120 == 0)
        Evict();
}

}  // namespace client
