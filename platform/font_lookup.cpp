#include "platform/font_lookup.h"

#include <fontconfig/fontconfig.h>

// Asks fontconfig for the best match of a pattern; keeps it only when the
// font really covers Japanese and is a file.
static std::string Match(const char* pattern) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return {};
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* font = FcFontMatch(nullptr, pat, &result);
    std::string path;
    if (font) {
        FcChar8* file = nullptr;
        FcLangSet* langs = nullptr;
        bool japanese = FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
                        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
        if (japanese && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pat);
    return path;
}

std::string FindJapaneseFont() {
    if (!FcInit()) return {};
    // The fixed-pitch Gothic first, then any Japanese sans or gothic face.
    static const char* const patterns[] = {
        "IPAGothic:lang=ja", "IPAexGothic:lang=ja", "Noto Sans CJK JP:lang=ja",
        "VL Gothic:lang=ja", "Takao Gothic:lang=ja", "gothic:lang=ja", "sans-serif:lang=ja",
    };
    std::string path;
    for (const char* p : patterns) {
        path = Match(p);
        if (!path.empty()) break;
    }
    // Only the path is kept: fontconfig and its caches are let go at once.
    FcFini();
    return path;
}
