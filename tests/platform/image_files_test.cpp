// Damaged and oversized picture files, each loaded in a child process under a
// memory limit so that a load that would take gigabytes fails the test rather
// than the machine; extreme tile arguments; valid files of every kind decoding
// to the pixels SDL_image gives, and the odd ones (stray JPEG bytes, CMYK)
// to the pixels other viewers show.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/kit_fixture.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/png_writer.h"


using kit_test::Format;
using kit_test::KitTest;


namespace {

// Stores the low 16 bits of v low byte first, the order BMP fields use; higher bits are dropped by
// the casts. The string must already reach past at + 1, since nothing is appended.
void Put16(std::string& s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v);
    s[at + 1] = static_cast<char>(v >> 8);
}
// Low half first, so 0x01020304 is stored as 04 03 02 01.
void Put32(std::string& s, size_t at, uint32_t v) {
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}

// An uncompressed BMP header (file header and BITMAPINFOHEADER) followed by
// `pixelBytes` bytes of pixels, whatever the header says.
std::string Bmp(int width, int height, int bpp, size_t pixelBytes) {
    // The fill byte 0x40 is left in the pixels only: the writes below cover all 54 header bytes,
    // so a helper that patches the header afterwards starts from known values.
    std::string s(54 + pixelBytes, '\x40');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, static_cast<uint32_t>(s.size()));
    Put32(s, 6, 0);
    Put32(s, 10, 54);
    Put32(s, 14, 40);
    // The cast keeps the two's complement bits, so a negative height such as INT_MIN reaches the
    // file unchanged; BMP reads a negative height as rows stored from the top down.
    Put32(s, 18, static_cast<uint32_t>(width));
    Put32(s, 22, static_cast<uint32_t>(height));
    Put16(s, 26, 1);
    Put16(s, 28, static_cast<uint32_t>(bpp));
    // Zero in the compression field (30) means uncompressed, and zero in the colour count (46)
    // means the full palette of the depth. BlankRleBmp patches the first and PaletteBmp the
    // second.
    for (size_t i = 30; i < 54; ++i) s[i] = 0;
    return s;
}

// A run-length BMP (8 bits, grey palette) whose data is only "end of bitmap":
// the whole picture is palette entry 0.
std::string BlankRleBmp(int width, int height) {
    // The 1024 bytes are 256 palette entries of 4 bytes, and the last 2 hold the end code. The
    // file stays at 1080 bytes whatever size it claims, which lets a 4096 x 4096 picture be tested
    // without writing its pixels.
    std::string s = Bmp(width, height, 8, 1024 + 2);
    // Bmp set the pixel offset to 54, where the palette now lies, so it has to move past it.
    Put32(s, 10, 54 + 1024);
    Put32(s, 30, 1);  // RLE8
    // The multiplication copies i into blue, green and red and leaves the fourth byte zero, so
    // entry 0 is black.
    for (uint32_t i = 0; i < 256; ++i) Put32(s, 54 + 4 * i, i * 0x010101u);
    // In RLE8 a zero count is an escape, and the 1 after it ends the bitmap.
    s[s.size() - 2] = 0;
    s[s.size() - 1] = 1;
    return s;
}

// The smallest grey baseline JPEG: one table of each kind, each with one code
// of one bit, so every zero bit pair of the scan is a flat block; 148 bytes.
std::string TinyJpeg(int width, int height) {
    std::string s = "\xFF\xD8";
    // The length is passed along with each literal that holds zero bytes, as the string would
    // otherwise stop at the first one. The segment length 0x43 is 67: 2 for itself, 1 for the
    // table number and 64 divisors of 1.
    s += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');  // DQT
    s += std::string("\xFF\xC0\x00\x0B\x08", 5);                            // SOF0
    // A JPEG frame header puts the height before the width, both high byte first, so each side has
    // 16 bits here.
    s += static_cast<char>(height >> 8);
    s += static_cast<char>(height);
    s += static_cast<char>(width >> 8);
    s += static_cast<char>(width);
    s += std::string("\x01\x01\x11\x00", 4);
    // Symbol 0 means "no change" in the DC table and "end of block" in the AC table. A block is
    // therefore two zero bits, one from each table. The segment length 0x14 is 20: 2 for itself, 1
    // for the table number, 16 code counts and 1 symbol.
    for (int table : {0x00, 0x10}) {  // DHT: DC, AC
        s += std::string("\xFF\xC4\x00\x14", 4);
        s += static_cast<char>(table);
        s += std::string("\x01", 1) + std::string(15, '\0');  // one code of one bit
        s += std::string(1, '\0');                           // for symbol 0
    }
    s += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);  // SOS
    // 64 zero bits make 32 blocks of 8 x 8, while a 4096 x 4096 picture needs 512 x 512 = 262,144
    // of them.
    s += std::string(8, '\0');
    s += "\xFF\xD9";
    return s;
}

// Noise, so that any cut falls inside compressed pixels.
std::vector<uint32_t> Noise(int w, int h) {
    // Widened before the multiplication, so the product is computed in size_t rather than int.
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    uint32_t seed = 99;
    // A linear congruential generator from a fixed seed: the same size gives the same picture in
    // every run, and the unsigned arithmetic wraps by definition. The shift leaves 24 bits, a
    // 0xRRGGBB colour with a zero top byte.
    for (uint32_t& p : px) p = (seed = seed * 1103515245u + 12345u) >> 8;
    return px;
}

// A PNG of noise rows; a palette picture has every colour its depth can
// index, and a tRNS of mixed alpha.
test_pictures::PngLayout NoisePng(int w, int h, int type, int depth, bool interlaced) {
    test_pictures::PngLayout layout;
    layout.width = w;
    layout.height = h;
    layout.colourType = type;
    layout.depth = depth;
    layout.interlaced = interlaced;
    uint32_t seed = 7;
    // Has to follow the width, type and depth above, because the bytes in a row are worked out
    // from the layout.
    layout.rows.resize(test_pictures::PngRowBytes(layout) * h);
    // Takes bits 16 to 23 of the seed, since the lowest bits of such a generator repeat after
    // short periods.
    for (uint8_t& b : layout.rows) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        // With 1 << depth entries, any bit pattern in the noise rows is a valid index: 2 colours
        // at depth 1, 256 at depth 8.
        layout.palette = Noise(1 << depth, 1);
        layout.paletteAlpha = {0, 128, 255};
        // PNG allows no more tRNS entries than palette colours, so at depth 1 only 0 and 128
        // remain. Where the palette is longer than the list, the remaining colours are opaque.
        layout.paletteAlpha.resize(std::min(layout.paletteAlpha.size(), layout.palette.size()));
    }
    return layout;
}

// PNG's checksum of a chunk's type and data.
uint32_t Crc32(const std::string& bytes) {
    // The bitwise form of CRC-32, low bit first: it starts from all ones, folds in one byte at a
    // time and inverts the result. The chunk's length field is not part of the sum, so callers
    // pass the type and data alone.
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// The first IDAT's data overwritten with `with` from its middle on, its
// checksum made right again, so that only the compressed stream is damaged.
std::string DamageIdat(std::string png, const std::string& with) {
    // The png must contain an IDAT chunk. The four bytes before its type are the data length, high
    // byte first, and the data starts four bytes after the type's first letter.
    const size_t type = png.find("IDAT");
    const size_t len = (static_cast<uint8_t>(png[type - 4]) << 24 | static_cast<uint8_t>(png[type - 3]) << 16 |
                        static_cast<uint8_t>(png[type - 2]) << 8 | static_cast<uint8_t>(png[type - 1]));
    // Replaces as many bytes as it inserts, so the length field and the chunks after it stay
    // valid. That requires `with` to fit in the second half of the data; otherwise it would run
    // over the checksum.
    png.replace(type + 4 + len / 2, with.size(), with);
    // Without a matching checksum a reader would stop at the CRC error and the damaged stream
    // would not be what is tested.
    const uint32_t crc = Crc32(png.substr(type, 4 + len));
    for (int i = 0; i < 4; ++i) png[type + 4 + len + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

// Where a JPEG's entropy-coded data starts: past the first SOS segment.
size_t ScanStart(const std::string& jpg) {
    const size_t sos = jpg.find("\xFF\xDA");
    // The segment's length counts its own two bytes but not the marker's, hence the 2: a length of
    // 12 puts the scan 14 bytes after the marker. The jpg must contain an SOS marker.
    return sos + 2 + (static_cast<uint8_t>(jpg[sos + 2]) << 8 | static_cast<uint8_t>(jpg[sos + 3]));
}

// An 8-bit palette picture of `colours` entries whose pixels count up from 0 to `top`.
test_pictures::PngLayout CountingPalettePng(int colours, int top) {
    test_pictures::PngLayout layout;
    layout.width = 8;
    layout.height = 4;
    layout.colourType = PNG_COLOR_TYPE_PALETTE;
    layout.palette = Noise(colours, 1);
    // There are 32 pixels, so the division by 31 makes the last one exactly `top`. With 4 colours
    // and a top of 7, the first index outside the palette is 4, at pixel 18 (18 * 7 / 31).
    for (int i = 0; i < layout.width * layout.height; ++i) layout.rows.push_back(static_cast<uint8_t>(i * top / 31));
    return layout;
}

// The same over 2-bit indices, interlaced.
test_pictures::PngLayout TwoBitPalettePng(int colours) {
    test_pictures::PngLayout layout;
    layout.width = 8;
    layout.height = 4;
    layout.colourType = PNG_COLOR_TYPE_PALETTE;
    layout.depth = 2;
    layout.interlaced = true;
    layout.palette = Noise(colours, 1);
    // 0x1B is 00 01 10 11 in binary. Eight 2-bit pixels take 2 bytes a row, so 8 bytes fill the 4
    // rows. With 4 colours the highest index, 3, is the last entry; with 3 colours it is one past
    // it.
    layout.rows.assign(8, 0x1B);  // indices 0, 1, 2, 3
    return layout;
}

// An 8-bit BMP of `colours` palette entries whose pixels count up from 0 to `top`.
std::string PaletteBmp(int colours, int top) {
    // The palette counts as part of the bytes after the header. Rows of 8 one-byte pixels are
    // already a multiple of 4, so they need no padding.
    std::string s = Bmp(8, 4, 8, 4u * colours + 32);
    Put32(s, 10, 54 + 4u * colours);
    // States the palette's real length; the zero Bmp leaves here would mean 256 entries, and no
    // index could be past the end.
    Put32(s, 46, static_cast<uint32_t>(colours));
    // For the 4 colours used here the largest entry is 0x4080C0, so no channel carries into the
    // next.
    for (int i = 0; i < colours; ++i) Put32(s, 54 + 4u * i, 0x102030u * (i + 1));
    for (int i = 0; i < 32; ++i) s[54 + 4u * colours + i] = static_cast<char>(i * top / 31);
    return s;
}

bool WriteJpeg(const std::string& path, int w, int h, bool grey, bool progressive) {
    return test_pictures::WriteJpeg(path, w, h, Noise(w, h), grey, progressive);
}

// What became of a load made in a child process.
struct ChildLoad {
    bool finished = false;  // exited normally rather than by a signal
    // Stays 0 when the child did not exit normally, and is 2 when the picture loaded afterwards
    // failed, whatever the first load returned.
    int result = 0;         // what LoadImage returned, clipped to -1, 0 or 1
    long growthKb = 0;      // how far its peak memory rose during the load
    std::string log;        // what it wrote on standard error
};

// In kilobytes on Linux. A peak does not fall again, so the difference of two readings shows how
// far a load raised it, and is 0 for a load that stays under an earlier peak.
long PeakKb() {
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The first field of statm is the size of the whole address space in pages, the same quantity
// RLIMIT_AS bounds.
long AddressSpaceBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

class ImageFilesTest : public KitTest {
protected:
    // Loads `name` in a child whose address space may grow by `limitMb` at most
    // (the limit does not hold under AddressSanitizer, which maps terabytes).
    // `thenLoad`, if given, is loaded after it and must succeed.
    ChildLoad LoadInChild(const std::string& name, long limitMb, const std::string& thenLoad = "") {
        // Returned as it stands when the fork or the wait fails; `finished` is then false, which
        // the callers assert on.
        ChildLoad out;
        const std::string logPath = Path("child.log");
        // Empties the stdio buffers before the fork, so the child does not start with a copy of
        // output still pending in the parent.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Redirects the descriptor itself, so lines a library writes to standard error land in
            // the log along with the kit's own.
            dup2(fd, 2);
            // A load that hangs is ended by SIGALRM after 120 seconds, and the parent then sees a
            // death by signal rather than waiting for ever.
            alarm(120);
            if (!PORTECA_ASAN) {
                // The limit is set on top of what the child inherited from the test program: 256
                // allows 268,435,456 more bytes. A fixed total would depend on how much was
                // already mapped at the fork.
                const rlim_t limit = static_cast<rlim_t>(AddressSpaceBytes() + (limitMb << 20));
                struct rlimit r = {limit, limit};
                setrlimit(RLIMIT_AS, &r);
            }
            // The tests read the log, so messages must be on. This changes the child's copy of the
            // setting; the parent's stays as it was.
            headless::SetQuiet(false);
            const long before = PeakKb();
            const int h = LoadImage(Path(name).c_str(), 0);
            // Read before the second load, so that picture's memory does not count towards the
            // growth.
            const long growth = PeakKb() - before;
            // The exit status carries the outcome: 0 for a negative handle, 1 for any other, and
            // 2, which replaces either, when the second picture did not load.
            int status = h < 0 ? 0 : 1;
            if (!thenLoad.empty() && LoadImage(Path(thenLoad).c_str(), 0) <= 0) status = 2;
            // The growth goes through a file because an exit status has room for only 8 bits.
            FILE* g = std::fopen(Path("child.kb").c_str(), "w");
            if (g) {
                std::fprintf(g, "%ld\n", growth);
                std::fclose(g);
            }
            // Leaves without running exit handlers or static destructors, which belong to the
            // parent's test run, and keeps the child from returning into the test body.
            _exit(status);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid) return out;
        out.finished = WIFEXITED(status);
        // Translates the exit status back: 0 becomes -1, 1 stays 1, anything else becomes 2.
        out.result = out.finished ? (WEXITSTATUS(status) == 0 ? -1 : WEXITSTATUS(status) == 1 ? 1 : 2) : 0;
        std::ifstream kb(Path("child.kb"));
        kb >> out.growthKb;
        out.log = kit_test::ReadBytes(logPath);
        // Otherwise a later child that died before writing its own figure would be credited with
        // this one's.
        std::filesystem::remove(Path("child.kb"));
        return out;
    }

    // Counts newlines, so text after the last newline is not counted as a line.
    size_t Lines(const std::string& s) const {
        size_t n = 0;
        for (char c : s) n += c == '\n';
        return n;
    }
    bool MentionsMemory(std::string s) const {
        // Works on its own copy of the log. The cast to unsigned char is needed because tolower is
        // undefined for negative values other than EOF.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s.find("memory") != std::string::npos;
    }
};

TEST_F(ImageFilesTest, DamagedAndOversizedFilesGiveMinusOneCheaply) {
    ASSERT_TRUE(kit_test::WritePicture(Path("noise.png"), 64, 64, Noise(64, 64), Format::Png));
    ASSERT_TRUE(kit_test::WritePicture(Path("noise.jpg"), 64, 64, Noise(64, 64), Format::Jpeg));
    const std::string png = kit_test::ReadBytes(Path("noise.png"));
    const std::string jpg = kit_test::ReadBytes(Path("noise.jpg"));

    // A quarter of the way into the scan, then the end marker.
    const size_t sos = jpg.find("\xFF\xDA");
    ASSERT_NE(sos, std::string::npos);
    const size_t scan =
        sos + 2 + ((static_cast<unsigned char>(jpg[sos + 2]) << 8) | static_cast<unsigned char>(jpg[sos + 3]));
    // Both lengths leave out the final two bytes, the original end marker, and a new one is
    // appended after the cut.
    const std::string quarterScan = jpg.substr(0, scan + (jpg.size() - 2 - scan) / 4) + "\xFF\xD9";

    // Past the size bound, with a valid header: only the size refuses it, and
    // it is never read (a sparse file, so it costs no disk).
    const std::string valid = Bmp(4, 4, 24, 48);
    ASSERT_TRUE(kit_test::WriteBytes(Path("huge.bmp"), valid));
    // One byte over 64 MB: 67,108,865.
    ASSERT_EQ(truncate(Path("huge.bmp").c_str(), (64LL << 20) + 1), 0);
    std::filesystem::create_directory(Path("folder.bmp"));

    struct Case {
        std::string name, what, bytes;
        bool write;
    };
    // The first two sizes are just past what 32-bit signed arithmetic holds: 16400 x 32767 x 4 is
    // 2,149,515,200 bytes, and 60000 x 40000 is 2,400,000,000 pixels, against a maximum of
    // 2,147,483,647. Entries with `write` false were already created above.
    std::vector<Case> cases = {
        {"tall.bmp", "BMP 16400 x 32767 x 32 bits in 70 bytes", Bmp(16400, 32767, 32, 16), true},
        {"wide.bmp", "BMP 60000 x 40000 in 70 bytes", Bmp(60000, 40000, 24, 16), true},
        {"short.bmp", "BMP 4000 x 4000 holding one row", Bmp(4000, 4000, 24, 12000), true},
        {"upside.bmp", "top-down BMP of INT_MIN rows", Bmp(16, INT_MIN, 24, 64), true},
        {"claim.jpg", "JPEG header claiming 40000 x 8000 in 148 bytes", TinyJpeg(40000, 8000), true},
        {"flat.jpg", "JPEG of 4096 x 4096 with 32 blocks of data", TinyJpeg(4096, 4096), true},
        {"quarter.jpg", "JPEG cut a quarter into its scan, end marker appended", quarterScan, true},
        {"cut.jpg", "JPEG cut in its scan", jpg.substr(0, jpg.size() * 3 / 4), true},
        {"huge.bmp", "a file over 64 MB", "", false},
        {"folder.bmp", "a folder", "", false},
        {"empty.png", "an empty file", "", true},
    };
    // The cuts fall at different places in the format: 8 leaves the signature alone, 30 ends
    // inside the IHDR checksum (bytes 29 to 32), 40 inside the next chunk's type. The closing IEND
    // chunk takes 12 bytes, so size - 13 removes it with one byte more, and size - 1 removes only
    // its last byte.
    for (size_t cut : {size_t{8}, size_t{30}, size_t{40}, png.size() / 3, png.size() / 2, png.size() - 13,
                       png.size() - 1})
        cases.push_back({"cut" + std::to_string(cut) + ".png", "PNG cut at " + std::to_string(cut) + " of " +
                         std::to_string(png.size()), png.substr(0, cut), true});
    std::string bigPng = png;  // IHDR claims 4096 x 4096 over 64 x 64 of data
    bigPng[18] = 0x10;
    bigPng[22] = 0x10;
    cases.push_back({"big.png", "PNG header claiming 4096 x 4096 over 12 KB", bigPng, true});

    for (const Case& c : cases) {
        if (c.write) {
            ASSERT_TRUE(kit_test::WriteBytes(Path(c.name), c.bytes)) << c.what;
        }
        // The intact picture loaded afterwards in the same process shows that the refusal left the
        // loader usable.
        const ChildLoad r = LoadInChild(c.name, 256, "noise.png");
        ASSERT_TRUE(r.finished) << c.what << ": the load crashed or hung\n" << r.log;
        EXPECT_EQ(r.result, -1) << c.what << "\n" << r.log;
        // 16 MB is far below the decoded size of the large claims, so they have to be refused
        // before their pixels are allocated.
        EXPECT_LT(r.growthKb, 16 * 1024) << c.what;
        EXPECT_EQ(Lines(r.log), 1u) << c.what << ": one line for the maintainer\n" << r.log;
        // Under the 256 MB limit a huge allocation would fail and give -1 as well; the wording of
        // the log tells the two apart.
        EXPECT_FALSE(MentionsMemory(r.log)) << c.what << ": refused for its size, not by running out\n" << r.log;
        EXPECT_NE(r.log.find(c.name), std::string::npos) << c.what << "\n" << r.log;
    }
}

TEST_F(ImageFilesTest, SizesUpToTheLimitsLoadAndOnePastThemIsRefused) {
    // A side may be 32767 and an area 4096 x 4096 = 16,777,216 pixels; each "past" case goes one
    // further on one side. BMP rows are padded to 4 bytes: 32767 pixels take 98,301 bytes and are
    // stored in 98,304, and a single pixel takes 4.
    struct Case {
        const char* name;
        std::string bytes;
        int w, h;  // 0 when it is refused
    } const cases[] = {
        {"side.bmp", Bmp(32767, 1, 24, 98304), 32767, 1},
        {"side-past.bmp", Bmp(32768, 1, 24, 98304), 0, 0},
        {"tall.bmp", Bmp(1, 32767, 24, 4 * 32767), 1, 32767},
        {"tall-past.bmp", Bmp(1, 32768, 24, 4 * 32768), 0, 0},
        {"area.bmp", BlankRleBmp(4096, 4096), 4096, 4096},
        {"area-past.bmp", BlankRleBmp(4097, 4096), 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(kit_test::WriteBytes(Path(c.name), c.bytes));
        const int image = LoadImage(Path(c.name).c_str(), 0);
        int w = 0, h = 0;
        // Asked for refused files too: the size of the handle they gave back is expected to leave
        // 0 x 0.
        GetImageSize(image, &w, &h);
        EXPECT_EQ(image > 0, c.w > 0) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
    }
}

TEST_F(ImageFilesTest, RunningOutOfMemoryFailsTheLoadAndNotTheGame) {
    // LoadInChild sets no limit in that build, so the large picture would not run out of memory.
    if (PORTECA_ASAN) GTEST_SKIP() << "the address space limit does not hold under AddressSanitizer";
    // 3000 x 3000 needs about 72 MB at its peak: with 40 SDL's conversion
    // fails, with 64 the kit's own copy of the pixels does.
    ASSERT_TRUE(kit_test::WritePicture(Path("large.png"), 3000, 3000,
                                       std::vector<uint32_t>(3000u * 3000u, 0x336699), Format::Png));
    ASSERT_TRUE(kit_test::WritePicture(Path("small.png"), 8, 8, Noise(8, 8), Format::Png));
    // One 32-bit copy of the pixels is 36,000,000 bytes, so the two limits stop the load at
    // different allocations, and each has to be survived.
    for (long limitMb : {40L, 64L}) {
        const ChildLoad r = LoadInChild("large.png", limitMb, "small.png");
        ASSERT_TRUE(r.finished) << limitMb << " MB: the load ended the program\n" << r.log;
        EXPECT_EQ(r.result, -1) << limitMb << " MB: " << r.log;
        EXPECT_EQ(Lines(r.log), 1u) << limitMb << " MB: " << r.log;
        // The opposite of the check on oversized files: this picture is within the size bounds, so
        // memory must be the stated reason.
        EXPECT_TRUE(MentionsMemory(r.log)) << limitMb << " MB: " << r.log;
    }
}

TEST_F(ImageFilesTest, ValidFilesDecodeToTheSamePixelsAsSdlImage) {
    using Writer = std::function<bool(const std::string&)>;
    auto sdl = [](int w, int h, Format format) -> Writer {
        // Captures by value, because the writer runs later from the table, when the arguments of
        // the outer call are gone.
        return [=](const std::string& path) { return kit_test::WritePicture(path, w, h, Noise(w, h), format); };
    };
    auto jpeg = [](int w, int h, bool grey, bool progressive) -> Writer {
        return [=](const std::string& path) { return WriteJpeg(path, w, h, grey, progressive); };
    };
    auto png = [](int w, int h, int type, int depth, bool interlaced = false) -> Writer {
        return [=](const std::string& path) { return test_pictures::WritePng(path, NoisePng(w, h, type, depth, interlaced)); };
    };
    // The sizes are not multiples of 8, so rows end in partly filled bytes and JPEG blocks: 37
    // pixels of 1 bit take 5 bytes with 3 bits unused.
    struct Case {
        const char* name;
        int w, h;
        Writer write;
    } const cases[] = {
        {"rgb.bmp", 37, 19, sdl(37, 19, Format::Bmp)},
        {"rgb.png", 37, 19, sdl(37, 19, Format::Png)},
        {"sdl.jpg", 37, 19, sdl(37, 19, Format::Jpeg)},
        {"grey.jpg", 33, 17, jpeg(33, 17, true, false)},
        {"progressive.jpg", 53, 41, jpeg(53, 41, false, true)},
        {"palette8.png", 37, 19, png(37, 19, PNG_COLOR_TYPE_PALETTE, 8)},
        {"palette4.png", 37, 19, png(37, 19, PNG_COLOR_TYPE_PALETTE, 4)},
        {"palette1.png", 37, 19, png(37, 19, PNG_COLOR_TYPE_PALETTE, 1)},
        {"palette-interlaced.png", 37, 19, png(37, 19, PNG_COLOR_TYPE_PALETTE, 2, true)},
        {"grey1.png", 37, 19, png(37, 19, PNG_COLOR_TYPE_GRAY, 1)},
        {"grey2.png", 37, 19, png(37, 19, PNG_COLOR_TYPE_GRAY, 2)},
        {"grey4.png", 37, 19, png(37, 19, PNG_COLOR_TYPE_GRAY, 4)},
        {"grey8.png", 37, 19, png(37, 19, PNG_COLOR_TYPE_GRAY, 8)},
        {"grey16.png", 37, 19, png(37, 19, PNG_COLOR_TYPE_GRAY, 16)},
        {"grey-alpha.png", 37, 19, png(37, 19, PNG_COLOR_TYPE_GRAY_ALPHA, 8)},
        {"rgb16.png", 37, 19, png(37, 19, PNG_COLOR_TYPE_RGB, 16)},
        {"rgba.png", 37, 19, png(37, 19, PNG_COLOR_TYPE_RGBA, 8)},
        {"rgba16.png", 37, 19, png(37, 19, PNG_COLOR_TYPE_RGBA, 16)},
        {"rgb-interlaced.png", 37, 19, png(37, 19, PNG_COLOR_TYPE_RGB, 8, true)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.write(Path(c.name))) << c.name;
        SDL_Surface* loaded = IMG_Load(Path(c.name).c_str());
        ASSERT_NE(loaded, nullptr) << c.name;
        // Whatever format SDL_image chose, the comparison below needs a single one. The conversion
        // gives a new surface, so the loaded one can be freed at once.
        SDL_Surface* want = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(want, nullptr);
        const int image = LoadImage(Path(c.name).c_str(), 0);
        ASSERT_GT(image, 0) << c.name;
        int w = 0, h = 0;
        GetImageSize(image, &w, &h);
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
        // Clears the previous case's pixels, which could otherwise pass for this one's.
        Fill(0);
        DrawImageStretched(0, 0, c.w, c.h, image, 0);
        int differ = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                // The pitch is in bytes and may include padding, so it is divided by 4 to step
                // over rows of 32-bit pixels.
                const uint32_t px =
                    static_cast<const uint32_t*>(want->pixels)[static_cast<size_t>(y) * want->pitch / 4 + x];
                // Alpha is masked off, so the colour stored under a transparent pixel has to match
                // as well. Counting the differences gives one failure for a picture instead of up
                // to 703.
                differ += (px & 0xFFFFFFu) != kit_test::Rgb(x, y);
            }
        }
        EXPECT_EQ(differ, 0) << c.name;
        SDL_FreeSurface(want);
    }
}

TEST_F(ImageFilesTest, PalettePicturesLoadUpToTheirLastColourAndOnePastIsRefused) {
    // Each pair differs in a single respect: the highest index used is the palette's last entry or
    // lies beyond it. The PNG entries have no bytes here because their files are written below.
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"full.bmp", PaletteBmp(4, 3), true},
        {"past.bmp", PaletteBmp(4, 7), false},
        {"full.png", "", true},
        {"past.png", "", false},
        {"full2.png", "", true},
        {"past2.png", "", false},
    };
    ASSERT_TRUE(test_pictures::WritePng(Path("full.png"), CountingPalettePng(4, 3)));
    ASSERT_TRUE(test_pictures::WritePng(Path("past.png"), CountingPalettePng(4, 7)));
    ASSERT_TRUE(test_pictures::WritePng(Path("full2.png"), TwoBitPalettePng(4)));
    ASSERT_TRUE(test_pictures::WritePng(Path("past2.png"), TwoBitPalettePng(3)));
    ASSERT_TRUE(kit_test::WritePicture(Path("good.png"), 8, 8, Noise(8, 8), Format::Png));
    for (const Case& c : cases) {
        if (!c.bytes.empty()) {
            ASSERT_TRUE(kit_test::WriteBytes(Path(c.name), c.bytes)) << c.name;
        }
        const ChildLoad r = LoadInChild(c.name, 256, "good.png");
        ASSERT_TRUE(r.finished) << c.name << "\n" << r.log;
        // A result of 2 would fail either kind of case, so good.png also has to load after each
        // one.
        EXPECT_EQ(r.result, c.loads ? 1 : -1) << c.name << "\n" << r.log;
        if (c.loads) {
            EXPECT_EQ(r.log, "") << c.name;
        } else {
            EXPECT_EQ(Lines(r.log), 1u) << c.name << "\n" << r.log;
            EXPECT_NE(r.log.find(c.name), std::string::npos) << r.log;
            EXPECT_NE(r.log.find("palette"), std::string::npos) << r.log;
        }
    }
}

TEST_F(ImageFilesTest, DamagedDataIsRefusedInOneLineOfOurOwn) {
    ASSERT_TRUE(kit_test::WritePicture(Path("noise.png"), 64, 64, Noise(64, 64), Format::Png));
    ASSERT_TRUE(WriteJpeg(Path("noise.jpg"), 64, 64, false, false));
    const std::string png = kit_test::ReadBytes(Path("noise.png"));
    const std::string jpg = kit_test::ReadBytes(Path("noise.jpg"));
    std::string badCrc = png;
    // Flips bits inside the compressed data and leaves the stored checksum alone, so the two no
    // longer agree.
    badCrc[png.find("IDAT") + 40] ^= 0x5A;
    std::string ones = jpg;  // all-ones bits are no Huffman code
    const size_t mid = ScanStart(jpg) + (jpg.size() - ScanStart(jpg)) / 2;
    // In a scan, FF followed by 00 stands for a data byte of FF, while FF before another value
    // could be read as a marker. The 16 bytes thus decode to 64 one bits in a row.
    for (size_t i = 0; i < 16; ++i) ones[mid + i] = i % 2 ? '\0' : '\xFF';
    // The last two cases are both cut halfway, but only marker.jpg has an end marker, and the two
    // are expected to give different reasons.
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;  // a part of the line
    } const cases[] = {
        {"crc.png", badCrc, "CRC error"},
        {"inflate.png", DamageIdat(png, std::string(16, '\xFF')), "cannot decode PNG"},
        {"ones.jpg", ones, "bad Huffman code"},
        {"early.jpg", jpg.substr(0, jpg.size() / 2), "Premature end of JPEG file"},
        {"marker.jpg", jpg.substr(0, mid) + "\xFF\xD9", "premature end of data segment"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(kit_test::WriteBytes(Path(c.name), c.bytes)) << c.name;
        const ChildLoad r = LoadInChild(c.name, 256, "noise.png");
        ASSERT_TRUE(r.finished) << c.name << "\n" << r.log;
        EXPECT_EQ(r.result, -1) << c.name << "\n" << r.log;
        EXPECT_EQ(Lines(r.log), 1u) << c.name << ": one line, ours\n" << r.log;
        // rfind with position 0 matches only at the start, so this checks a prefix. With the count
        // of one line above, it leaves no room for a message of the codec's own.
        EXPECT_EQ(r.log.rfind("porteca: cannot read image \"" + Path(c.name) + "\": ", 0), 0u) << r.log;
        EXPECT_NE(r.log.find(c.reason), std::string::npos) << c.name << "\n" << r.log;
    }
}

TEST_F(ImageFilesTest, JpegOddsThatLoseNoDataDecodeToTheCleanPixels) {
    ASSERT_TRUE(WriteJpeg(Path("clean.jpg"), 37, 19, false, false));
    ASSERT_TRUE(WriteJpeg(Path("clean-progressive.jpg"), 37, 19, false, true));
    const std::string jpg = kit_test::ReadBytes(Path("clean.jpg"));
    const std::string progressive = kit_test::ReadBytes(Path("clean-progressive.jpg"));
    // Plain letters and spaces, so no byte is FF and the junk cannot be taken for a marker.
    const std::string junk = "eighteen odd bytes";
    auto insertBefore = [&](std::string s, size_t at) { return s.insert(at, junk); };
    std::string jfif2 = jpg;  // the version bytes follow "JFIF\0"
    // "JFIF" and its zero take 5 bytes, so the major version is at 5 and the minor at 6; the file
    // then claims version 2.01.
    jfif2[jpg.find("JFIF") + 5] = 2;
    jfif2[jpg.find("JFIF") + 6] = 1;
    // Starts 2 bytes past the first SOS marker to find the next one. Compressed data cannot give a
    // false match, since an FF there is followed by 00 or a restart marker.
    const size_t secondScan = progressive.find("\xFF\xDA", progressive.find("\xFF\xDA") + 2);
    struct Case {
        const char* name;
        std::string bytes;
        const char* clean;
    } const cases[] = {
        {"tail.jpg", insertBefore(jpg, jpg.size() - 2), "clean.jpg"},
        {"jfif2.jpg", jfif2, "clean.jpg"},
        {"header.jpg", insertBefore(jpg, jpg.find("\xFF\xC4")), "clean.jpg"},
        {"between-scans.jpg", insertBefore(progressive, secondScan), "clean-progressive.jpg"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(kit_test::WriteBytes(Path(c.name), c.bytes)) << c.name;
        // Messages must be on for the empty log below to mean anything. The capture ends and quiet
        // returns before the first ASSERT, so a failing case does not leave them changed for later
        // tests.
        headless::SetQuiet(false);
        testing::internal::CaptureStderr();
        const int odd = LoadImage(Path(c.name).c_str(), 0);
        const int clean = LoadImage(Path(c.clean).c_str(), 0);
        const std::string log = testing::internal::GetCapturedStderr();
        headless::SetQuiet(true);
        ASSERT_GT(odd, 0) << c.name << "\n" << log;
        EXPECT_EQ(log, "") << c.name;
        Fill(0);
        DrawImageStretched(0, 0, 37, 19, odd, 0);
        // The arguments are two corners, so 40 to 77 is 37 pixels wide: both pictures are drawn at
        // their own size, side by side with a gap of 3 columns.
        DrawImageStretched(40, 0, 77, 19, clean, 0);
        int differ = 0;
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 37; ++x) differ += kit_test::Rgb(x, y) != kit_test::Rgb(40 + x, y);
        EXPECT_EQ(differ, 0) << c.name;
    }
}

TEST_F(ImageFilesTest, CmykAndYcckJpegsShowTheirColours) {
    // Inverted as Photoshop writes it: each colour is its channel times K.
    struct Colour {
        // Packed as C, M, Y, K from the high byte down. For the first, K is 200 and C is 255,
        // giving red 200; M and Y are 51, and 51 * 200 / 255 = 40.
        uint32_t cmyk, rgb;
    } const colours[] = {
        {0xFF3333C8, 0xC82828},  // the red (200, 40, 40)
        {0x2A55FFB4, 0x1E3CB4},  // (30, 60, 180)
        {0xFFFFFFFF, 0xFFFFFF},  // no ink
        {0x80808000, 0x000000},  // full black
    };
    // Four 16-pixel bands, so no band edge falls inside a chroma block.
    std::vector<uint32_t> px(64 * 16);
    // i % 64 is the column, and dividing it by 16 gives the band, 0 to 3, so all 16 rows are
    // alike.
    for (size_t i = 0; i < px.size(); ++i) px[i] = colours[i % 64 / 16].cmyk;
    for (bool ycck : {false, true}) {
        const std::string name = ycck ? "ycck.jpg" : "cmyk.jpg";
        ASSERT_TRUE(test_pictures::WriteCmykJpeg(Path(name), 64, 16, px, ycck));
        const int image = LoadImage(Path(name).c_str(), 0);
        ASSERT_GT(image, 0) << name;
        // A background that matches none of the expected colours, so a picture that was not drawn
        // cannot pass.
        Fill(0x123456);
        DrawImageStretched(0, 0, 64, 16, image, 0);
        for (int band = 0; band < 4; ++band) {
            // Samples the middle of each band, columns 8, 24, 40 and 56. JPEG is lossy, so each
            // channel may be off by 2.
            const uint32_t got = kit_test::Rgb(band * 16 + 8, 8), want = colours[band].rgb;
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(want >> shift & 0xFF), 2)
                    << name << " band " << band << ": " << std::hex << got;
        }
    }
}

TEST_F(ImageFilesTest, ExtremeTileArgumentsGiveMinusOneWithoutOverflow) {
    ASSERT_TRUE(kit_test::WritePicture(Path("sheet.bmp"), 4, 4, Noise(4, 4), Format::Bmp));
    // 65536 x 65536 is 2^32, which becomes 0 if kept in 32 bits and would then look like a small
    // grid.
    struct Case {
        const char* what;
        int count, perRow, rows, w, h;
    } const cases[] = {
        {"a grid of INT_MAX x INT_MAX", 4, INT_MAX, INT_MAX, 1, 1},
        {"a grid whose cell count overflows", 4, 65536, 65536, 1, 1},
        {"cells of INT_MAX", 4, 2, 2, INT_MAX, INT_MAX},
        {"cells of INT_MIN", 4, 2, 2, INT_MIN, INT_MIN},
        {"a negative grid", 4, -2, -2, 1, 1},
        {"a grid of INT_MIN rows", 4, INT_MIN, INT_MIN, 1, 1},
    };
    for (const Case& c : cases) {
        // The 7s make untouched entries recognisable: a refused call has to set the array to -1
        // through its last entry, not merely return -1.
        int out[4] = {7, 7, 7, 7};
        EXPECT_EQ(LoadImageTiles(Path("sheet.bmp").c_str(), c.count, c.perRow, c.rows, c.w, c.h, out, 0), -1)
            << c.what;
        EXPECT_EQ(out[3], -1) << c.what;
    }
    int out[1] = {7};
    EXPECT_EQ(LoadImageTiles(Path("sheet.bmp").c_str(), INT_MIN, 1, 1, 1, 1, out, 0), -1);
    EXPECT_EQ(out[0], 7) << "a negative count writes nothing";
    int corner[4] = {};
    // Cuts the 4 x 4 sheet into four 2 x 2 tiles, so the cuts below are made from a tile rather
    // than a whole picture.
    ASSERT_EQ(LoadImageTiles(Path("sheet.bmp").c_str(), 4, 2, 2, 2, 2, corner, 0), 0);
    EXPECT_EQ(CutImage(INT_MAX, INT_MAX, INT_MAX, INT_MAX, corner[3]), -1);
    // The corner lies inside the 2 x 2 tile, but 1 + INT_MAX does not fit an int, so the bounds
    // check must not add the two as ints.
    EXPECT_EQ(CutImage(1, 1, INT_MAX, INT_MAX, corner[3]), -1);
    EXPECT_EQ(CutImage(INT_MIN, 0, 1, 1, corner[3]), -1);
    // The tile's last pixel can still be cut after the refusals.
    EXPECT_GT(CutImage(1, 1, 1, 1, corner[3]), 0);
}

TEST_F(ImageFilesTest, TilesPastTheHandleBoundFailWholeAndLeaveTheKitWorking) {
    // 1 x 1 tiles of a 300 x 300 sheet: 90,000 handles, more than the kit keeps.
    ASSERT_TRUE(kit_test::WritePicture(Path("sheet.png"), 300, 300, Noise(300, 300), Format::Png));
    std::vector<int> tiles(90000, 7);
    EXPECT_EQ(LoadImageTiles(Path("sheet.png").c_str(), 90000, 300, 300, 1, 1, tiles.data(), 0), -1);
    // The first and last entries both lose their 7, so tiles cut before the bound was reached are
    // not handed out.
    EXPECT_EQ(tiles.front(), -1);
    EXPECT_EQ(tiles.back(), -1);
    int four[4] = {};
    EXPECT_EQ(LoadImageTiles(Path("sheet.png").c_str(), 4, 2, 2, 150, 150, four, 0), 0) << "cuts already made stay";
}

}  // namespace
