/*
 * Renders UTF-8 labels through SDL_ttf into canvases, stacking shadow, outline and fill from
 * coverage masks. Fonts are opened on first use and kept in a cache shared by the whole file, so
 * OpenFonts must succeed before text is drawn and CloseFonts ends their use. Centring and fitting
 * both render the text and measure its visible pixels, not the font's metrics.
 */
#include "text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "platform/font_lookup.h"

namespace artgen {

static std::string fontPath;
// Keyed by size and boldness. A size that failed to open is kept as null, so it is not tried
// again.
static std::map<std::pair<int, bool>, TTF_Font*> fonts;

bool OpenFonts() {
    fontPath = FindJapaneseFont();
    return !fontPath.empty() && TTF_Init() == 0;
}

void CloseFonts() {
    // The fonts go before TTF_Quit, since they belong to the library it shuts down.
    for (auto& f : fonts) TTF_CloseFont(f.second);
    fonts.clear();
    TTF_Quit();
}

static TTF_Font* Font(int size, bool bold) {
    auto key = std::make_pair(size, bold);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath.c_str(), size);
    if (f) {
        TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
    }
    fonts[key] = f;
    return f;
}

// The glyphs' coverage as an 8-bit mask of the rendered size.
static std::vector<uint8_t> Mask(TTF_Font* f, const char* text, int outline, int* w, int* h) {
    // The font is shared through the cache, so the outline is set for this one render and put back
    // to 0 straight after.
    TTF_SetFontOutline(f, outline);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text, SDL_Color{255, 255, 255, 255});
    TTF_SetFontOutline(f, 0);
    std::vector<uint8_t> m;
    *w = *h = 0;
    if (!s) return m;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!conv) return m;
    *w = conv->w;
    *h = conv->h;
    m.resize(static_cast<size_t>(*w) * *h);
    for (int y = 0; y < *h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond four
        // bytes a pixel.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(conv->pixels) + y * conv->pitch);
        for (int x = 0; x < *w; ++x) m[y * *w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_FreeSurface(conv);
    return m;
}

Canvas RenderText(const char* utf8, const TextStyle& st) {
    TTF_Font* f = Font(st.size, st.bold);
    // With no font or no text the caller still gets a canvas, of one pixel, to measure and draw.
    if (!f || !utf8 || !*utf8) return Canvas(1, 1);
    int gw, gh;
    std::vector<uint8_t> glyph = Mask(f, utf8, 0, &gw, &gh);
    int o = st.outline;
    int ow = gw, oh = gh;
    std::vector<uint8_t> outer;
    if (o > 0) outer = Mask(f, utf8, o, &ow, &oh);
    int pad = o;
    // Room for the outermost shape plus the shadow's offset: a mask 44 wide with a shadow of 3
    // needs 47.
    Canvas c(ow + st.shadow, oh + st.shadow);
    // Shadow first, from the outermost shape.
    const std::vector<uint8_t>& shape = o > 0 ? outer : glyph;
    int sw = o > 0 ? ow : gw, sh = o > 0 ? oh : gh;
    if (st.shadow > 0)
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x)
                if (shape[y * sw + x]) c.Blend(x + st.shadow, y + st.shadow, st.shadowColour, shape[y * sw + x] / 255.0);
    if (o > 0)
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x)
                if (outer[y * ow + x]) c.Blend(x, y, st.outlineColour, outer[y * ow + x] / 255.0);
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x)
            if (glyph[y * gw + x]) {
                // The fill is sampled at the pixel's left and top edge, so u and v stay below 1:
                // in a box 50 wide the last column gets 0.98.
                Colour col = st.fill(static_cast<double>(x) / gw, static_cast<double>(y) / gh);
                c.Blend(x + pad, y + pad, col, glyph[y * gw + x] / 255.0);
            }
    return c;
}

// The rows and columns that hold ink, so the text is centred on its glyphs
// rather than on the font's line box.
static void InkBox(const Canvas& c, int* x0, int* y0, int* x1, int* y1) {
    *x0 = c.W(); *y0 = c.H(); *x1 = -1; *y1 = -1;
    for (int y = 0; y < c.H(); ++y)
        for (int x = 0; x < c.W(); ++x)
            if (c.Get(x, y).a > 40) {
                if (x < *x0) *x0 = x;
                if (x > *x1) *x1 = x;
                if (y < *y0) *y0 = y;
                if (y > *y1) *y1 = y;
            }
    // Nothing passed the alpha threshold, so the whole canvas counts as the box.
    if (*x1 < 0) { *x0 = *y0 = 0; *x1 = c.W() - 1; *y1 = c.H() - 1; }
}

int DrawTextCentred(Canvas& c, const char* utf8, double cx, double cy, const TextStyle& st) {
    Canvas t = RenderText(utf8, st);
    int x0, y0, x1, y1;
    InkBox(t, &x0, &y0, &x1, &y1);
    // The shadow widens the ink box to the right and below; taking it off centres the letters
    // themselves. Ink from 3 to 42 with a shadow of 4 gives (3 + 42 + 1 - 4) / 2 = 21, the middle
    // of columns 3 to 38.
    double mx = (x0 + x1 + 1 - st.shadow) / 2.0, my = (y0 + y1 + 1 - st.shadow) / 2.0;
    c.Draw(t, static_cast<int>(cx - mx + 0.5), static_cast<int>(cy - my + 0.5));
    return x1 - x0 + 1;
}

// Steps down a pixel at a time, measuring outline and shadow too. It stops at 8 even if the text
// is still too wide, and a size already at 8 or less comes back unchanged.
int FitTextSize(const char* utf8, TextStyle st, int maxWidth) {
    while (st.size > 8) {
        Canvas t = RenderText(utf8, st);
        int x0, y0, x1, y1;
        InkBox(t, &x0, &y0, &x1, &y1);
        if (x1 - x0 + 1 <= maxWidth) break;
        --st.size;
    }
    return st.size;
}

}  // namespace artgen
