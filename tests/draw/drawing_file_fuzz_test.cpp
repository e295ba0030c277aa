// The drawing-file reader under random input: whatever the bytes, a load ends in success
// with objects that keep every invariant, or in one message with an empty drawing, and
// the editor goes on drawing. Bounded and seeded, so every run tries the same files.
#include <gtest/gtest.h>

#include <random>

#include "draw/drawing_file.h"
#include "draw/screen/object_drawing.h"
#include "tests/draw/editor_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The explicit length of 31 keeps the literal's closing zero out of the header. Index 27 is the
// letter B, which randomFile sometimes replaces.
const std::string header = std::string("Tessarix Workshop drawing rB\r\n\x1A", 31);

// Low byte first. A negative value goes in as two's complement: -1 becomes FF FF, and 700 (0x02BC)
// becomes BC 02.
void putWord(Bytes& b, std::size_t at, int v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// A record that is plausible field by field, so that the checks beyond the first ones
// are reached; the caller then damages some of it.
Bytes plausibleRecord(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Bytes r(196, 0);
    const int kind = pick(0, 2);
    const int points = kind == 1 ? pick(3, 41) : 0;
    int size = 32;
    r[10] = static_cast<uint8_t>(kind);
    r[11] = static_cast<uint8_t>(pick(0, 15));
    r[12] = static_cast<uint8_t>(points);
    const int left = pick(-50, 700), top = pick(-50, 500);
    const int right = left + pick(0, 700), bottom = top + pick(0, 500);
    // Nine words fill bytes 14 to 31, right up to where the points or the text fields begin.
    // Effect, levels and direction are picked from one step below to one step above what a load
    // accepts, so good and refused values both turn up.
    const int words[] = {left, top, right, bottom, pick(-2, 700), pick(-2, 500), pick(-1, 6), pick(-41, 41), pick(-1, 3)};
    for (std::size_t i = 0; i < std::size(words); ++i) putWord(r, 14 + 2 * i, words[i]);
    if (kind == 1) {
        for (int i = 0; i < points; ++i) {
            putWord(r, 32 + 4 * static_cast<std::size_t>(i), pick(-500, 8000));
            putWord(r, 34 + 4 * static_cast<std::size_t>(i), pick(-500, 6000));
        }
        size = 32 + 4 * points;
    } else if (kind == 2) {
        putWord(r, 32, pick(-1, 18));
        putWord(r, 34, pick(-1, 4));
        putWord(r, 36, pick(-1, 2));
        const int length = pick(0, 100);
        // Characters start at 1, so no zero cuts the string short; the zero-filled record supplies
        // the terminator. The size counts it: two characters give 39 + 2 = 41.
        for (int i = 0; i < length && 38 + i < 196; ++i) r[38 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(pick(1, 255));
        size = 39 + length;
    }
    // About one record in ten gets a size unrelated to its contents, and up to 300 it can exceed
    // the 196 bytes of a record.
    putWord(r, 8, pick(0, 9) == 0 ? pick(0, 300) : size);
    return r;
}

Bytes randomFile(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Bytes f;
    // About one file in ten is plain noise, possibly of no bytes at all, to exercise the header
    // check and short reads.
    if (pick(0, 9) == 0) {
        f.resize(static_cast<std::size_t>(pick(0, 600)));
        for (uint8_t& b : f) b = static_cast<uint8_t>(pick(0, 255));
        return f;
    }
    f.assign(header.begin(), header.end());
    if (pick(0, 15) == 0) f[27] = static_cast<uint8_t>(pick(0, 255));
    unsigned sum = 0;
    const int records = pick(0, 6);
    for (int i = 0; i < records; ++i) {
        Bytes r = plausibleRecord(rng);
        // The damage is done before the bytes are summed, so the checksum still agrees and the
        // reader has to find the bad field itself.
        for (int k = pick(0, 2); k > 0; --k) r[static_cast<std::size_t>(pick(0, 195))] = static_cast<uint8_t>(pick(0, 255));
        for (uint8_t v : r) sum += v;
        f.insert(f.end(), r.begin(), r.end());
    }
    // An offset of 1 to 100 cannot wrap round in 16 bits, so a sum changed here is certainly
    // wrong. That happens in 7/8 * 1/4 of these files, about 22 in 100.
    if (pick(0, 7) != 0) sum += static_cast<unsigned>(pick(0, 3) == 0 ? pick(1, 100) : 0);
    f.push_back(static_cast<uint8_t>(sum & 0xFF));
    f.push_back(static_cast<uint8_t>((sum >> 8) & 0xFF));
    // Three files in ten are cut, lengthened by a byte or given one flipped bit after the sum was
    // stored. The file has at least 33 bytes here, so the index in case 2 is valid.
    switch (pick(0, 9)) {
    case 0: f.resize(static_cast<std::size_t>(pick(0, static_cast<int>(f.size())))); break;
    case 1: f.push_back(static_cast<uint8_t>(pick(0, 255))); break;
    case 2: f[static_cast<std::size_t>(pick(0, static_cast<int>(f.size()) - 1))] ^= static_cast<uint8_t>(1 << pick(0, 7)); break;
    default: break;
    }
    return f;
}

class DrawingFileFuzzTest : public EditorTest {};

void expectSoundObjects() {
    const Box& a = drawingArea();
    for (DrawObject* o = firstObject(); o; o = nextObject(o)) {
        ASSERT_LE(o->kind(), kind_text);
        // Strictly less: a record whose box is one column or one row has to come out widened.
        ASSERT_LT(o->left(), o->right());
        ASSERT_LT(o->top(), o->bottom());
        ASSERT_GE(o->left(), a.left);
        ASSERT_LE(o->right(), a.right);
        ASSERT_GE(o->top(), a.top);
        ASSERT_LE(o->bottom(), a.bottom);
        ASSERT_LT(o->colour(), num_colors());
        ASSERT_EQ(o->flags(), 0);
        ASSERT_LE(o->size(), 196);
        // Vertices are held in tenths of a pixel, hence the box times ten.
        for (int i = 0; i < o->pointCount(); ++i) {
            ASSERT_GE(o->pointX(i), 10 * o->left());
            ASSERT_LE(o->pointX(i), 10 * o->right());
            ASSERT_GE(o->pointY(i), 10 * o->top());
            ASSERT_LE(o->pointY(i), 10 * o->bottom());
        }
    }
}

TEST_F(DrawingFileFuzzTest, AnyFileEndsInAMessageOrASoundDrawing) {
    for (int mode : {vga640x480, cga640x200}) {
        if (screenOpen) closeScreen();
        open(machineFor(mode));
        script("wait 1\n");  // virtual time: the boxes' three seconds pass at once
        std::mt19937 rng(20240511u + static_cast<unsigned>(mode));
        int loaded = 0, refused = 0;
        for (int i = 0; i < 700; ++i) {
            const Bytes bytes = randomFile(rng);
            dir.write("FUZZ.QMX", std::string(bytes.begin(), bytes.end()));
            // Neither 0 nor 1, so a load that returns without a result fails the check in the else
            // branch.
            int result = -1;
            const int messages = messagesDuring([&] { result = loadDrawing("D:\\FUZZ.QMX"); });
            if (result == 1) {
                ++loaded;
                ASSERT_LE(messages, 1) << i;  // the colour warning at most
                expectSoundObjects();
                const Box& a = drawingArea();
                // Nothing is compared here: the redraw sends the loaded objects through the
                // drawing code, and the heap check below catches damage it does.
                redrawRegion(a.left, a.top, a.right, a.bottom, 1);
            } else {
                ++refused;
                ASSERT_EQ(result, 0) << i;
                ASSERT_EQ(messages, 1) << i;
                ASSERT_EQ(objectCount(), 0) << i;
                ASSERT_EQ(poolUsedBytes(), 0u) << i;
            }
            // Checked after each file, so that a damaged heap is reported with the index of the
            // file that caused it.
            ASSERT_EQ(heap::check(), heap::heap_ok) << i;
        }
        // Both ends are reached often enough for the test to mean something.
        EXPECT_GT(loaded, 50) << mode;
        EXPECT_GT(refused, 200) << mode;
    }
}

}  // namespace
