#include "platform/text.h"

#include <SDL2/SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/font_lookup.h"
#include "platform/paths.h"

namespace {
// A game shows far fewer distinct lines; past these the caches start over.
constexpr size_t kMaxLineBytes = size_t{64} << 20;
constexpr size_t kMaxWidths = 65536;
// The widest line drawn as one picture: its rows' spans are 16-bit.
constexpr int kMaxLineWidth = 32767;
// Wider lines are drawn in pieces of about this many pixels.
constexpr int kPieceWidth = 4096;
// The size the font is tried at when it is found.
constexpr int kDefaultSize = 16;

// Why a font file did not open, in the words the kit uses for every file.
std::string WhyNoFont(const std::string& path, const char* libraryError) {
    std::string why;
    if (!IsReadableFile(path, why)) return why;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && st.st_size == 0) return "empty file";
    return std::string("damaged, or no font (") + libraryError + ")";
}

std::string CacheKey(int size, uint32_t colour, const char* text, size_t n) {
    std::string key(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(reinterpret_cast<const char*>(&colour), sizeof colour);
    key.append(text, n);
    return key;
}
}  // namespace

bool KitText::Open() {
    if (!ttfStarted) {
        if (TTF_Init() != 0) {
            problem = std::string("the font library does not start (") + TTF_GetError() + ")";
            return false;
        }
        ttfStarted = true;
    }
    if (!looked) {
        looked = true;
        fontPath = FindJapaneseFont();
        problem = fontPath.empty() ? "no Japanese font found" : "";
        // Fontconfig may list a file that has since been damaged or removed
        // (its cache is renewed only when the folder changes): opened once
        // here, so that it is said at once instead of every text going missing.
        if (!fontPath.empty() && !Font(kDefaultSize)) {
            problem = "cannot open the font \"" + fontPath + "\": " + WhyNoFont(fontPath, TTF_GetError());
            fontPath.clear();
        }
    }
    return !fontPath.empty();
}

// The font is looked up again at the next start: a kit started anew sees
// the fonts as they are then.
void KitText::Close() {
    ClearCache();
    for (auto& f : fonts) TTF_CloseFont(static_cast<TTF_Font*>(f.second));
    fonts.clear();
    if (ttfStarted) TTF_Quit();
    ttfStarted = false;
    looked = false;
    fontPath.clear();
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

namespace {

// The length of the UTF-8 character that starts at p, of the n bytes left:
// 0 when the bytes there start none, -1 when the end cuts it off.
int CharacterLength(const unsigned char* p, size_t n) {
    const unsigned lead = p[0];
    if (lead < 0x80) return 1;
    int length = 0;
    unsigned low = 0x80, high = 0xBF;  // the second byte's range; overlong forms and surrogates fall outside
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<size_t>(i) >= n) return -1;
        const unsigned b = p[i];
        if (b < (i == 1 ? low : 0x80u) || b > (i == 1 ? high : 0xBFu)) return 0;
    }
    return length;
}

// The text as the font is given it, for measuring and drawing alike: a byte
// that starts no character becomes U+FFFD, a character cut off by the end is
// left out, valid text stays as it is.
std::string Sanitized(const char* text, size_t n) {
    std::string out;
    out.reserve(n);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < n;) {
        const int length = CharacterLength(p + i, n - i);
        if (length < 0) break;
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text + i, static_cast<size_t>(length));
            i += static_cast<size_t>(length);
        }
    }
    return out;
}

}  // namespace

int KitText::Width(const char* text, int byteLength, int size) {
    if (!text || byteLength <= 0) return 0;
    size_t n = 0;
    while (n < static_cast<size_t>(byteLength) && text[n]) ++n;
    return std::max(MeasureValid(Sanitized(text, n), size), 0);
}

// -1 when the font cannot measure it.
int KitText::MeasureValid(const std::string& text, int size) {
    if (text.empty()) return 0;
    const std::string key = CacheKey(size, 0, text.data(), text.size());
    if (auto it = widths.find(key); it != widths.end()) return it->second;
    TTF_Font* font = static_cast<TTF_Font*>(Font(size));
    if (!font) return -1;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) w = -1;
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

void KitText::Blit(const RasterTarget& target, const Line* line, int x, int y, RasterOp op, int alpha) {
    if (!line || line->pixels.empty()) return;
    RasterSource source{line->pixels.data(), line->width, line->width, line->height, line->first.data(),
                        line->last.data()};
    RasterStretch(target, source, x, y, x + line->width, y + line->height, op, alpha);
}

// Called with x left of the frame's right edge and y within a few sizes of
// the frame, so the corners below stay far inside an int.
void KitText::DrawLine(const RasterTarget& target, int x, int y, int size, const std::string& text, uint32_t colour,
                       RasterOp op, int alpha) {
    const int width = MeasureValid(text, size);
    if (width >= 0 && width <= kMaxLineWidth) {
        Blit(target, Render(size, colour, text), x, y, op, alpha);
        return;
    }
    // Wider than one picture: pieces of whole characters side by side, from
    // the start of the line to the frame's right edge.
    size_t perPiece = static_cast<size_t>(std::max(kPieceWidth / size, 1));
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    int64_t pieceX = x;
    for (size_t at = 0; at < text.size() && pieceX < target.width;) {
        size_t end = at;
        for (size_t k = 0; k < perPiece && end < text.size(); ++k)
            end += static_cast<size_t>(CharacterLength(p + end, text.size() - end));
        const std::string piece = text.substr(at, end - at);
        const int w = MeasureValid(piece, size);
        if ((w < 0 || w > kMaxLineWidth) && perPiece > 1) {
            perPiece /= 2;
            continue;
        }
        if (w > 0 && w <= kMaxLineWidth && pieceX + w > 0)
            Blit(target, Render(size, colour, piece), static_cast<int>(pieceX), y, op, alpha);
        pieceX += std::max(w, 0);
        at = end;
    }
}

void KitText::Draw(const RasterTarget& target, int x, int y, int size, const char* text, uint32_t colour,
                   RasterOp op, int alpha) {
    if (!text || !Font(size) || x >= target.width) return;
    const char* p = text;
    int64_t lineY = y;
    for (;;) {
        const char* end = p;
        while (*end && *end != '\n') ++end;
        if (lineY >= target.height) break;
        // A line's picture is never taller than a few times its size.
        if (end > p && lineY + 4 * int64_t{size} > 0)
            DrawLine(target, x, static_cast<int>(lineY), size, Sanitized(p, static_cast<size_t>(end - p)),
                     colour & 0xFFFFFFu, op, alpha);
        if (!*end) break;
        p = end + 1;
        lineY += size;
    }
}
