/*
 * Keeps loaded pictures and the rectangles cut from them in one list, named by handles that are
 * the list index plus one. Load decodes a file unless an entry with the same path, key and file
 * state exists, and Cut makes a new view that shares its source's pixels. Both add through Add,
 * which measures the rows, and undo a half-finished addition with DropAfter when memory runs out.
 * Source turns a handle into the pointers and sizes a raster routine reads.
 */
#include "platform/images.h"

#include <sys/stat.h>

#include <new>

// The cache and the cuts store handles, so they must go together with the images; every handle
// given out earlier is void after this.
void ImageStore::Reset() {
    images.clear();
    cache.clear();
    cuts.clear();
    spanRows = 0;
}

int ImageStore::Add(KitImage image, const char*& why) {
    if (images.size() >= kMaxImages || spanRows + image.height > kMaxSpanRows) {
        why = "too many images";
        return -1;
    }
    // Per-row spans of the keyed pixels inside the image's rectangle.
    const ImagePixels& p = *image.pixels;
    // A row whose pixels are 0 0 A 0 B 0 gets first 2 and last 4; the gap inside stays in the
    // span. A fully blank row of width 6 gets first 6 and last 5, an empty span.
    image.first.assign(static_cast<size_t>(image.height), 0);
    image.last.assign(static_cast<size_t>(image.height), -1);
    for (int r = 0; r < image.height; ++r) {
        const uint32_t* row = p.keyed.data() + static_cast<size_t>(image.y + r) * p.width + image.x;
        int f = 0, l = image.width - 1;
        while (f < image.width && row[f] == 0) ++f;
        while (l >= f && row[l] == 0) --l;
        // A blank row stores the width itself, at most 32767 by the decoder's side limit, which
        // still fits int16_t.
        image.first[r] = static_cast<int16_t>(f);
        image.last[r] = static_cast<int16_t>(l);
    }
    // Must stay the sum of the heights in the list. Load and Cut reserve a slot beforehand, so the
    // push cannot fail after the sum has grown.
    spanRows += image.height;
    images.push_back(std::move(image));
    return static_cast<int>(images.size());
}

namespace {

// Room for one more, so the push after it cannot throw; growing by half keeps
// a long run of cuts from copying the list at every one.
template <typename T>
void RoomForOne(std::vector<T>& v) {
    // A full list of 100 grows to 166; the 16 gets an empty list started.
    if (v.size() == v.capacity()) v.reserve(v.size() + v.size() / 2 + 16);
}

long long Nanoseconds(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

}  // namespace

int ImageStore::Load(const std::string& path, uint32_t key, std::string& why) {
    struct stat st;
    // A failed stat only skips the cache; the decoder then supplies the reason. A file changed on
    // disk matches no entry and gets a new handle, while the old handle keeps its old pixels.
    if (stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        for (const CacheEntry& e : cache) {
            if (e.key == key && e.path == path && e.size == st.st_size && e.mtime == Nanoseconds(st.st_mtim) &&
                e.inode == st.st_ino)
                return e.handle;
        }
    }
    if (images.size() >= kMaxImages) {
        why = "too many images";
        return -1;
    }
    // Nothing is kept unless all of it could be allocated: an image added
    // before its cache entry failed is dropped again.
    const int before = Count();
    try {
        auto pixels = std::make_shared<ImagePixels>();
        if (!DecodeImageFile(path, pixels->width, pixels->height, pixels->plain, why)) return -1;
        pixels->key = key & 0xFFFFFFu;
        pixels->keyed = pixels->plain;
        // The decoders give alpha 0xFF throughout, so 0 can only mean keyed out: black that is not
        // the key stays 0xFF000000.
        for (uint32_t& px : pixels->keyed)
            if ((px & 0xFFFFFFu) == pixels->key) px = 0;
        KitImage image;
        image.width = pixels->width;
        image.height = pixels->height;
        image.pixels = std::move(pixels);
        // Both reservations come before Add, so neither list has to grow once the image is in.
        RoomForOne(cache);
        RoomForOne(images);
        const char* full = nullptr;
        const int handle = Add(std::move(image), full);
        if (handle < 0) why = full;
        if (handle > 0 && stat(path.c_str(), &st) == 0)
            cache.push_back({path, key, static_cast<long long>(st.st_size), Nanoseconds(st.st_mtim),
                             static_cast<unsigned long long>(st.st_ino), handle});
        return handle;
    } catch (const std::bad_alloc&) {
        DropAfter(before);
        why = "out of memory";
        return -1;
    }
}

int ImageStore::Cut(int x, int y, int width, int height, int source, const char*& why) {
    const KitImage* src = Get(source);
    if (!src) {
        why = "no such image";
        return -1;
    }
    // Subtracting from the source's size avoids the overflow x + width could have. In a source 100
    // wide, a cut of 30 may start at 70 but not at 71.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > src->width - width || y > src->height - height) {
        why = "outside the image";
        return -1;
    }
    // Repeating a cut returns the first handle and uses up no further slot or span rows.
    const CutKey cutKey{source, x, y, width, height};
    const auto known = cuts.find(cutKey);
    if (known != cuts.end()) return known->second;
    const int before = Count();
    try {
        KitImage image;
        image.pixels = src->pixels;
        // Offsets are relative to the whole picture, so cutting at 10 from a cut that starts at 40
        // gives 50.
        image.x = src->x + x;
        image.y = src->y + y;
        image.width = width;
        image.height = height;
        // This may move the list and leave src dangling, so everything needed from src is read
        // above.
        RoomForOne(images);
        const int handle = Add(std::move(image), why);
        if (handle > 0) cuts.emplace(cutKey, handle);
        return handle;
    } catch (const std::bad_alloc&) {
        DropAfter(before);  // the cut added before its entry in the map failed
        why = "out of memory";
        return -1;
    }
}

void ImageStore::DropAfter(int count) {
    if (count < 0 || count >= Count()) return;
    // The heights have to be subtracted while the images still exist.
    for (size_t i = static_cast<size_t>(count); i < images.size(); ++i) spanRows -= images[i].height;
    images.resize(static_cast<size_t>(count));
    // Handles 1 to count survive; a larger one left here would later be returned for an image that
    // is gone.
    std::erase_if(cuts, [count](const auto& cut) { return cut.second > count; });
    std::erase_if(cache, [count](const CacheEntry& e) { return e.handle > count; });
}

// The pointer lasts only until the list grows or shrinks.
const KitImage* ImageStore::Get(int handle) const {
    if (handle <= 0 || handle > static_cast<int>(images.size())) return nullptr;
    return &images[static_cast<size_t>(handle) - 1];
}

bool ImageStore::Source(int handle, bool keyed, RasterSource& out) const {
    const KitImage* image = Get(handle);
    if (!image) return false;
    const ImagePixels& p = *image->pixels;
    const std::vector<uint32_t>& px = keyed ? p.keyed : p.plain;
    // Points at the rectangle's top left pixel; the stride is the whole picture's width, so
    // stepping one row down stays in the same column of a cut.
    out.pixels = px.data() + static_cast<size_t>(image->y) * p.width + image->x;
    out.stride = p.width;
    out.width = image->width;
    out.height = image->height;
    out.first = keyed ? image->first.data() : nullptr;
    out.last = keyed ? image->last.data() : nullptr;
    return true;
}
