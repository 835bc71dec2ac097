#include "platform/text.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "platform/font_lookup.h"

namespace {
// A game shows far fewer distinct lines; past these the caches start over.
constexpr size_t kMaxLineBytes = size_t{64} << 20;
constexpr size_t kMaxWidths = 65536;

std::string CacheKey(int size, uint32_t colour, const char* text, size_t n) {
    std::string key(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(reinterpret_cast<const char*>(&colour), sizeof colour);
    key.append(text, n);
    return key;
}
}  // namespace

bool KitText::Open() {
    if (!ttfStarted) {
        if (TTF_Init() != 0) return false;
        ttfStarted = true;
    }
    if (!looked) {
        fontPath = FindJapaneseFont();
        looked = true;
    }
    return !fontPath.empty();
}

void KitText::Close() {
    ClearCache();
    for (auto& f : fonts) TTF_CloseFont(static_cast<TTF_Font*>(f.second));
    fonts.clear();
    if (ttfStarted) TTF_Quit();
    ttfStarted = false;
}

void KitText::ClearCache() {
    lines.clear();
    widths.clear();
    lineBytes = 0;
}

void* KitText::Font(int size) {
    if (fontPath.empty() || size <= 0 || size > 1000) return nullptr;
    for (auto& f : fonts)
        if (f.first == size) return f.second;
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), size);
    if (!font) return nullptr;
    // The glyphs are drawn without antialiasing: hinted for that, strokes
    // land on whole pixels, one pixel wide at the small sizes, where the
    // plain outlines double some stems (a "+" of 16 reads as a "t").
    // Widths come from the same font, so they match what is drawn.
    TTF_SetFontHinting(font, TTF_HINTING_MONO);
    fonts.emplace_back(size, font);
    return font;
}

// Bytes of a cut-off UTF-8 character at the end are left out.
static size_t WholeCharacters(const char* text, size_t n) {
    size_t end = n;
    size_t back = 0;
    while (end > 0 && back < 4 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) {
        --end;
        ++back;
    }
    if (end == 0) return n;
    const unsigned char lead = static_cast<unsigned char>(text[end - 1]);
    size_t need = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return back + 1 >= need ? n : end - 1;
}

int KitText::Width(const char* text, int byteLength, int size) {
    if (!text || byteLength <= 0) return 0;
    size_t n = 0;
    while (n < static_cast<size_t>(byteLength) && text[n]) ++n;
    n = WholeCharacters(text, n);
    if (n == 0) return 0;
    const std::string key = CacheKey(size, 0, text, n);
    if (auto it = widths.find(key); it != widths.end()) return it->second;
    TTF_Font* font = static_cast<TTF_Font*>(Font(size));
    if (!font) return 0;
    const std::string s(text, n);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) w = 0;
    if (widths.size() >= kMaxWidths) widths.clear();
    widths.emplace(key, w);
    return w;
}

const KitText::Line* KitText::Render(int size, uint32_t colour, const std::string& text) {
    const std::string key = CacheKey(size, colour, text.data(), text.size());
    if (auto it = lines.find(key); it != lines.end()) return &it->second;
    TTF_Font* font = static_cast<TTF_Font*>(Font(size));
    if (!font) return nullptr;
    Line line;
    // Sharp glyphs, like the bitmap Gothic the game was drawn with.
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface && surface->w > 0 && surface->h > 0 && surface->w <= 32767 && surface->h <= 32767) {
        line.width = surface->w;
        line.height = surface->h;
        line.pixels.assign(static_cast<size_t>(line.width) * line.height, 0);
        line.first.assign(static_cast<size_t>(line.height), 0);
        line.last.assign(static_cast<size_t>(line.height), -1);
        const uint32_t ink = colour | 0xFF000000u;
        SDL_LockSurface(surface);
        for (int y = 0; y < line.height; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
            uint32_t* out = line.pixels.data() + static_cast<size_t>(y) * line.width;
            int first = line.width, last = -1;
            for (int x = 0; x < line.width; ++x) {
                if (!row[x]) continue;
                out[x] = ink;
                first = std::min(first, x);
                last = x;
            }
            line.first[static_cast<size_t>(y)] = static_cast<int16_t>(first);
            line.last[static_cast<size_t>(y)] = static_cast<int16_t>(last);
        }
        SDL_UnlockSurface(surface);
    }
    if (surface) SDL_FreeSurface(surface);
    const size_t bytes = line.pixels.size() * 4 + key.size();
    if (lineBytes + bytes > kMaxLineBytes) {
        lines.clear();
        lineBytes = 0;
    }
    lineBytes += bytes;
    return &lines.emplace(key, std::move(line)).first->second;
}

void KitText::Draw(const RasterTarget& target, int x, int y, int size, const char* text, uint32_t colour,
                   RasterOp op, int alpha) {
    if (!text) return;
    const char* p = text;
    int lineY = y;
    for (;;) {
        const char* end = p;
        while (*end && *end != '\n') ++end;
        if (end > p) {
            const Line* line = Render(size, colour & 0xFFFFFFu, std::string(p, static_cast<size_t>(end - p)));
            if (line && !line->pixels.empty()) {
                RasterSource source{line->pixels.data(), line->width, line->width, line->height,
                                    line->first.data(), line->last.data()};
                RasterStretch(target, source, x, lineY, x + line->width, lineY + line->height, op, alpha);
            }
        }
        if (!*end) break;
        p = end + 1;
        lineY += size;
    }
}
