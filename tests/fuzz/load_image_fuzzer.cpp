// libFuzzer target: any bytes, loaded as a picture file the way the game
// loads one, then drawn and cut into tiles if the kit took them.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless.h"
#include "platform/kit.h"

namespace {

std::string dir, path;

void RemoveTemporary() {
    std::remove(path.c_str());
    rmdir(dir.c_str());
}

void Start() {
    headless::Install();  // a fresh kit: no cached handle from the last input
    headless::SetQuiet(true);
    headless::SetRecording(false);
    KitInit();
    SetDrawTarget(-2);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/porteca-fuzz-XXXXXX";
    if (!mkdtemp(dir.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    path = dir + "/picture.bmp";
    std::atexit(RemoveTemporary);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    Start();
    const int image = LoadImage(path.c_str(), 0);
    if (image > 0) {
        int w = 0, h = 0;
        GetImageSize(image, &w, &h);
        DrawImageStretched(0, 0, 32, 32, image, 1);  // small: the raster is not what is fuzzed
        int tiles[4];
        if (LoadImageTiles(path.c_str(), 4, 2, 2, w / 2, h / 2, tiles, 0) == 0)
            DrawImageRotated(16, 16, 0.5, 0.5, tiles[3], 1, 1);
    }
    KitEnd();
    return 0;
}
