#include "platform/text.h"

#include <SDL2/SDL_ttf.h>

#include <functional>

#include "platform/font_lookup.h"

namespace {
constexpr size_t kBuckets = 1024;
constexpr size_t kMaxLines = 4096;  // a game never shows that many distinct lines; start over past it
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
    buckets.assign(kBuckets, {});
}

void* KitText::Font(int size) {
    if (fontPath.empty() || size <= 0 || size > 1000) return nullptr;
    for (auto& f : fonts)
        if (f.first == size) return f.second;
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), size);
    if (!font) return nullptr;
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
    TTF_Font* font = static_cast<TTF_Font*>(Font(size));
    if (!font) return 0;
    size_t n = 0;
    while (n < static_cast<size_t>(byteLength) && text[n]) ++n;
    std::string s(text, WholeCharacters(text, n));
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

const KitText::Line* KitText::Render(int size, const std::string& text) {
    if (buckets.size() != kBuckets) buckets.assign(kBuckets, {});
    const size_t b = (std::hash<std::string>{}(text) ^ static_cast<size_t>(size) * 0x9E3779B97F4A7C15ull) % kBuckets;
    for (int i : buckets[b])
        if (lines[static_cast<size_t>(i)].size == size && lines[static_cast<size_t>(i)].text == text)
            return &lines[static_cast<size_t>(i)];
    TTF_Font* font = static_cast<TTF_Font*>(Font(size));
    if (!font) return nullptr;
    if (lines.size() >= kMaxLines) ClearCache();
    Line line;
    line.size = size;
    line.text = text;
    // Sharp glyphs, like the bitmap Gothic the game was drawn with.
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface) {
        line.width = surface->w;
        line.height = surface->h;
        line.mask.assign(static_cast<size_t>(line.width) * line.height, 0);
        SDL_LockSurface(surface);
        for (int y = 0; y < line.height; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
            for (int x = 0; x < line.width; ++x)
                line.mask[static_cast<size_t>(y) * line.width + x] = row[x] ? 255 : 0;
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
    }
    lines.push_back(std::move(line));
    buckets[b].push_back(static_cast<int>(lines.size() - 1));
    return &lines.back();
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
            const Line* line = Render(size, std::string(p, static_cast<size_t>(end - p)));
            if (line && !line->mask.empty())
                RasterCoverage(target, line->mask.data(), line->width, line->height, x, lineY, colour, op, alpha);
        }
        if (!*end) break;
        p = end + 1;
        lineY += size;
    }
}
