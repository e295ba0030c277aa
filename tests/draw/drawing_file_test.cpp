// Drawing files: the bytes of a small drawing worked out by hand, drawings carried from
// one screen to another, and every way a file can fail to load.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "draw/drawing_file.h"
#include "draw/screen/text_objects.h"
#include "tests/draw/editor_fixture.h"
#include "platform/little_endian.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file record built from the field values, at the offsets of the file format.
struct Fields {
    // The first ten values must be given in this order; the rest default to a plain object. Levels
    // defaults to 1 because a record with 0 levels is refused.
    int size, kind, colour, pointCount, left, top, right, bottom, width, height;
    int effect = 0, levels = 1, direction = 0;
    std::vector<std::pair<int, int>> points = {};
};

// The cast turns a negative value into its 16-bit two's complement, so -41 levels can be written
// like any other number.
void put(Bytes& b, std::size_t at, int v) { put_le16(b.data() + at, static_cast<uint16_t>(v)); }

// Bytes that no field covers stay 0, including the first eight. The point count comes from its own
// field and not from `points`, so a case can claim 42 points while listing three. At most 41
// points may be listed: 32 + 4 * 41 = 196 fills the record, and there is no bounds check.
Bytes record(const Fields& f) {
    Bytes b(196, 0);
    put(b, 8, f.size);
    b[10] = static_cast<uint8_t>(f.kind);
    b[11] = static_cast<uint8_t>(f.colour);
    b[12] = static_cast<uint8_t>(f.pointCount);
    const int words[] = {f.left, f.top, f.right, f.bottom, f.width, f.height, f.effect, f.levels, f.direction};
    for (std::size_t i = 0; i < std::size(words); ++i) put(b, 14 + 2 * i, words[i]);
    for (std::size_t i = 0; i < f.points.size(); ++i) {
        put(b, 32 + 4 * i, f.points[i].first);
        put(b, 34 + 4 * i, f.points[i].second);
    }
    return b;
}

// The length is given so that the literal's closing zero stays out. The format letter is at index
// 27, where DamagedFilesAndNames changes it.
const std::string headerText = std::string("Tessarix Workshop drawing rB\r\n\x1A", 31);

// A whole file: header, records, and the 16-bit sum of the records' bytes.
Bytes file(const std::vector<Bytes>& records) {
    // The header is left out of the sum, so a test can alter the header without causing a checksum
    // error. With no records the result is 33 bytes ending in a sum of 0.
    Bytes out(headerText.begin(), headerText.end());
    unsigned sum = 0;
    for (const Bytes& r : records) {
        out.insert(out.end(), r.begin(), r.end());
        for (uint8_t v : r) sum += v;
    }
    out.push_back(static_cast<uint8_t>(sum & 0xFF));
    out.push_back(static_cast<uint8_t>((sum >> 8) & 0xFF));
    return out;
}

class DrawingFileTest : public EditorTest {
protected:
    void writeFile(const std::string& name, const Bytes& bytes) { dir.write(name, std::string(bytes.begin(), bytes.end())); }
    Bytes readFile(const std::string& name) {
        const std::string s = dir.read(name);
        return Bytes(s.begin(), s.end());
    }
    // Saves the drawing as C:\name.
    int save(const std::string& name) {
        // saveDrawing takes no argument; the path reaches it through the editor's state, which
        // therefore keeps the last name used here.
        std::snprintf(editor.drawingPath, sizeof editor.drawingPath, "D:\\%s", name.c_str());
        return saveDrawing();
    }
    int load(const std::string& name, char* opened = nullptr) { return loadDrawing(("D:\\" + name).c_str(), opened); }
    // Message `number` while loading the file; afterwards the drawing is empty.
    void expectLoadFails(const Bytes& bytes, int number, const std::string& what) {
        // The result starts at -1 so that a 0 must come from the load itself. The empty pool is
        // checked as well as the count, because records read before the bad one must give their
        // memory back.
        writeFile("BAD.QMX", bytes);
        int result = -1;
        EXPECT_TRUE(showsMessage(number, [&] { result = load("BAD.QMX"); })) << what;
        EXPECT_EQ(result, 0) << what;
        EXPECT_EQ(objectCount(), 0) << what;
        EXPECT_EQ(poolUsedBytes(), 0u) << what;
    }
    void boot(const Machine& m) { Toolkit::boot(m); }
    // A screen that is still open has to be closed before another mode can be opened.
    void reopen(int mode) {
        if (screenOpen) closeScreen();
        open(machineFor(mode));
    }
};

TEST_F(DrawingFileTest, BytesOfASmallDrawingOn640x350) {
    open(machineFor(ega640x350));
    ellipse(100, 50, 300, 150, 7);     // colour 1
    rectangle(200, 100, 250, 120, 3);  // colour 5
    ASSERT_EQ(save("SMALL.QMX"), 1);
    // Worked out by hand: x stays (640 wide), y becomes (y * 960 + 350) / 700, and the
    // vertices in tenths are held to the converted box times ten.
    const Bytes ellipseRecord = record({32, 0, 1, 0, 100, 69, 300, 206, 200, 137});
    // The outline repeats its first vertex, so a rectangle has five points and a size of 32 + 4 *
    // 5 = 52. Its height is converted by itself: 20 becomes 19550 / 700 = 27, although the
    // converted box runs from 137 to 165, which is 28.
    const Bytes rectangleRecord = record({52, 1, 5, 5, 200, 137, 250, 165, 50, 27, 0, 1, 0,
                                          {{2000, 1371}, {2500, 1371}, {2500, 1646}, {2000, 1646}, {2000, 1371}}});
    const Bytes expected = file({ellipseRecord, rectangleRecord});
    const Bytes written = readFile("SMALL.QMX");
    ASSERT_EQ(written.size(), 31u + 2 * 196 + 2);
    EXPECT_EQ(written, expected);
    // Summed again from the bytes on disk, so this check does not depend on the helper that built
    // the expected file.
    unsigned sum = 0;
    for (std::size_t i = 31; i < 31 + 2 * 196; ++i) sum += written[i];
    EXPECT_EQ(get_le16(written.data() + 31 + 392), static_cast<int>(sum & 0xFFFF));
}

TEST_F(DrawingFileTest, CarriedToEveryScreenInProportion) {
    open(machineFor(vga640x480));
    ellipse(100, 100, 300, 200, 2);
    rectangle(400, 300, 600, 460, 5);
    // The outline is closed by repeating the first vertex; vertex 1, at (250, 420), is the one
    // followed through the conversion at the end of the loop.
    make(kind_polygon, {{150, 300}, {250, 420}, {120, 440}, {150, 300}}, 9);
    ASSERT_EQ(save("CARRY.QMX"), 1);
    const std::string saved = dir.read("CARRY.QMX");
    struct Screen {
        int mode, width, height;
    };
    for (const Screen s : {Screen{ega640x350, 640, 350}, Screen{cga640x200, 640, 200}, Screen{cga320x200, 320, 200}}) {
        SCOPED_TRACE(s.mode);
        reopen(s.mode);
        // Written again after the screen change, so the load does not depend on the file having
        // outlived it.
        dir.write("CARRY.QMX", saved);
        // The CGA modes have fewer colours than the screen the drawing was made on, so one message
        // is expected there, yet the load still returns 1.
        ASSERT_EQ(messagesDuring([&] { EXPECT_EQ(load("CARRY.QMX"), 1); }), s.mode == ega640x350 ? 0 : 1);
        ASSERT_EQ(objectCount(), 3);
        const Box& a = drawingArea();
        // Scaling by width / 640 and rounding to the nearest pixel, in whole numbers: 300 lines
        // down becomes (700 * 300 + 480) / 960 = 219 on 350 lines. The clamp then holds the result
        // inside the drawing area.
        auto x = [&](int v) { return std::clamp((2 * s.width * v + 640) / 1280, a.left, a.right); };
        auto y = [&](int v) { return std::clamp((2 * s.height * v + 480) / 960, a.top, a.bottom); };
        const int boxes[3][4] = {{100, 100, 300, 200}, {400, 300, 600, 460}, {120, 300, 250, 440}};
        int i = 0;
        for (DrawObject* o = firstObject(); o; o = nextObject(o), ++i) {
            EXPECT_EQ(o->left(), x(boxes[i][0])) << i;
            EXPECT_EQ(o->top(), y(boxes[i][1])) << i;
            EXPECT_EQ(o->right(), x(boxes[i][2])) << i;
            EXPECT_EQ(o->bottom(), y(boxes[i][3])) << i;
            // Width and height are converted from the original differences and are not clamped, so
            // they can differ from the loaded box. On 350 lines the rectangle's height of 160
            // becomes 117, while its edges 335 and 219 before clamping are 116 apart.
            EXPECT_EQ(o->width(), (2 * s.width * (boxes[i][2] - boxes[i][0]) + 640) / 1280) << i;
            EXPECT_EQ(o->height(), (2 * s.height * (boxes[i][3] - boxes[i][1]) + 480) / 960) << i;
            for (int p = 0; p < o->pointCount(); ++p) {
                EXPECT_GE(o->pointX(p), 10 * o->left());
                EXPECT_LE(o->pointX(p), 10 * o->right());
                EXPECT_GE(o->pointY(p), 10 * o->top());
                EXPECT_LE(o->pointY(p), 10 * o->bottom());
            }
        }
        // The triangle's apex keeps its place in proportion.
        DrawObject* t = lastObject();
        // Vertices are scaled in tenths and not from whole pixels: on a 320-wide screen 2500
        // becomes 1250.
        EXPECT_EQ(t->pointX(1), (2 * s.width * 2500 + 640) / 1280);
        EXPECT_EQ(t->pointY(1), (2 * s.height * 4200 + 480) / 960);
    }
}

TEST_F(DrawingFileTest, From350LinesTo480) {
    open(machineFor(ega640x350));
    rectangle(200, 70, 300, 340, 3);
    ASSERT_EQ(save("TALL.QMX"), 1);
    const std::string saved = dir.read("TALL.QMX");
    reopen(vga640x480);
    dir.write("TALL.QMX", saved);
    ASSERT_EQ(load("TALL.QMX"), 1);
    // Through the 480-line file space: 70 -> (70 * 960 + 350) / 700 = 96 -> 96;
    // 340 -> 466 -> 466 (480 lines hold it as it is).
    EXPECT_EQ(firstObject()->top(), 96);
    EXPECT_EQ(firstObject()->bottom(), 466);
}

TEST_F(DrawingFileTest, MoreColoursThanTheModeHas) {
    open(machineFor(vga640x480));
    const Bytes r15 = record({32, 0, 15, 0, 100, 100, 200, 200, 100, 100});
    const Bytes r3 = record({32, 0, 3, 0, 300, 100, 400, 200, 100, 100});
    writeFile("COLOURS.QMX", file({r15, r3}));
    reopen(cga320x200);
    writeFile("COLOURS.QMX", file({r15, r3}));
    int result = 0;
    EXPECT_TRUE(showsMessage(11, [&] { result = load("COLOURS.QMX"); }));
    EXPECT_EQ(result, 1);
    ASSERT_EQ(objectCount(), 2);
    // A colour the mode lacks is folded into 1 to 3, which avoids background colour 0: 15 becomes
    // 1. Colour 3 exists in this mode and must stay 3, although the same formula would turn it
    // into 1.
    EXPECT_EQ(firstObject()->colour(), 15 % 3 + 1);
    EXPECT_EQ(lastObject()->colour(), 3);
    // Colours the mode has load quietly.
    writeFile("FEW.QMX", file({r3}));
    EXPECT_EQ(messagesDuring([&] { EXPECT_EQ(load("FEW.QMX"), 1); }), 0);
}

TEST_F(DrawingFileTest, EveryDamagedRecordMakesNoSense) {
    open();
    const Fields ellipseFields{32, 0, 1, 0, 100, 100, 200, 200, 100, 100};
    // Three points, the last repeating the first, is the smallest polygon accepted; its size is 32
    // + 4 * 3 = 44.
    const Fields polygonFields{44, 1, 2, 3, 100, 100, 200, 200, 100, 100, 0, 1, 0, {{1000, 1000}, {2000, 2000}, {1000, 1000}}};
    // The caller passes the size, so a case can make it disagree with the string. The right value
    // is 38 bytes before the text, its length and a closing zero: 41 for "Hi". That zero comes
    // from the zero-filled record.
    auto text = [](const std::string& s, int size, int sizeIndex = 7, int width = 1, int font = 0) {
        Bytes r = record({size, 2, 1, 0, 100, 100, 200, 200, 100, 100});
        put(r, 32, sizeIndex);
        put(r, 34, width);
        put(r, 36, font);
        std::copy(s.begin(), s.end(), r.begin() + 38);
        return r;
    };
    // The fields are taken by value, so a change made for one case does not leak into the next.
    auto with = [](Fields f, auto change) {
        change(f);
        return record(f);
    };
    struct Case {
        const char* what;
        Bytes record;
    };
    // Each case spoils one property of a record that otherwise loads, adjusting a second field
    // where needed so that the intended check is the one reached. With 42 points, for instance,
    // the size is raised to match.
    const Case cases[] = {
        {"levels 0", with(ellipseFields, [](Fields& f) { f.levels = 0; })},
        {"levels 41", with(ellipseFields, [](Fields& f) { f.levels = 41; })},
        {"levels -41", with(ellipseFields, [](Fields& f) { f.levels = -41; })},
        {"kind 3", with(ellipseFields, [](Fields& f) { f.kind = 3; })},
        {"42 points", with(polygonFields, [](Fields& f) { f.pointCount = 42, f.size = 32 + 4 * 42; })},
        {"effect 6", with(ellipseFields, [](Fields& f) { f.effect = 6; })},
        {"effect -1", with(ellipseFields, [](Fields& f) { f.effect = -1; })},
        {"direction 3", with(ellipseFields, [](Fields& f) { f.direction = 3; })},
        {"direction -1", with(ellipseFields, [](Fields& f) { f.direction = -1; })},
        {"size 197", with(ellipseFields, [](Fields& f) { f.size = 197; })},
        {"polygon size", with(polygonFields, [](Fields& f) { f.size = 48; })},
        {"ellipse with points", with(ellipseFields, [](Fields& f) { f.pointCount = 1; })},
        {"ellipse size", with(ellipseFields, [](Fields& f) { f.size = 36; })},
        {"ellipse star", with(ellipseFields, [](Fields& f) { f.effect = 5, f.levels = 3; })},
        {"polygon of two vertices", with(polygonFields, [](Fields& f) { f.pointCount = 2, f.size = 40; })},
        {"box turned round", with(ellipseFields, [](Fields& f) { f.left = 300; })},
        {"no proportions", with(ellipseFields, [](Fields& f) { f.width = 0; })},
        {"no height", with(ellipseFields, [](Fields& f) { f.height = 0; })},
        {"text without end", text(std::string(100, 'x'), 196)},
        {"text size 18", text("Hi", 41, 18)},
        {"text width 4", text("Hi", 41, 7, 4)},
        {"font 2", text("Hi", 41, 7, 1, 2)},
        {"text length", text("Hi", 42)},
        {"empty text", text("", 39)},
        {"text with points", [&] {
             Bytes r = text("Hi", 41);
             r[12] = 1;
             return r;
         }()},
    };
    const Bytes good = record(ellipseFields);
    // The bad record stands between two good ones, so the load has already accepted an object that
    // it must drop again. The sum is correct in these files, which is why message 5 is expected
    // and not the 4 of a damaged file.
    for (const Case& c : cases) expectLoadFails(file({good, c.record, good}), 5, c.what);
    // The good records alone load, also at the ends of every range.
    Bytes linked = good;
    linked[0] = 0x5A;  // a link left in the file counts in the sum and is dropped
    // These records sit on the accepted side of the limits tested above: levels -40, text size 17
    // and 0, a star on a polygon, 99 characters where 100 were refused.
    writeFile("GOOD.QMX", file({good, record(polygonFields), text("Hi", 41), text("A", 40, 17, 3, 1), text("B", 40, 0, 0, 0),
                                with(ellipseFields, [](Fields& f) { f.direction = 2, f.effect = 4, f.levels = -40; }),
                                with(ellipseFields, [](Fields& f) { f.width = 1, f.height = 1, f.right = 101, f.bottom = 101; }),
                                // boxes of one column and of one row: made one pixel wide
                                with(ellipseFields, [](Fields& f) { f.right = 100, f.width = 1; }),
                                with(ellipseFields, [](Fields& f) { f.bottom = 100, f.height = 1; }),
                                with(polygonFields, [](Fields& f) { f.effect = 5, f.levels = 3; }),  // a star
                                text(std::string(99, 'x'), 38 + 99 + 1),  // the longest text
                                linked}));
    EXPECT_EQ(load("GOOD.QMX"), 1);
    EXPECT_EQ(objectCount(), 12);
    // A text's box comes from its string, not from the file: "Hi" at size 7, width 1.
    const DrawObject* hi = nextObject(nextObject(firstObject()));
    ASSERT_EQ(hi->kind(), kind_text);
    EXPECT_EQ(hi->left(), 100);
    // The record says 200 for the right edge; the expected value is the left edge plus the advance
    // of both letters.
    EXPECT_EQ(hi->right(), 100 + charAdvance('H', 7, 1, 0) + charAdvance('i', 7, 1, 0));
    EXPECT_EQ(hi->bottom(), 100 + charHeight('A', 7, 1, 0));
    EXPECT_EQ(lastObject()->prevLink() != 0x5A, true);
}

TEST_F(DrawingFileTest, DamagedFilesAndNames) {
    open();
    const Bytes good = file({record({32, 0, 1, 0, 100, 100, 200, 200, 100, 100})});
    // The whole file has 31 + 196 + 2 = 229 bytes; without the last 100 the record stops after 98
    // of its 196.
    Bytes cut(good.begin(), good.end() - 100);
    expectLoadFails(cut, 4, "cut in a record");
    Bytes wrongSum = good;
    wrongSum.back() ^= 1;
    expectLoadFails(wrongSum, 4, "wrong sum");
    Bytes noSum(good.begin(), good.end() - 2);
    expectLoadFails(noSum, 4, "no sum");
    Bytes longSum = good;
    longSum.push_back(0);
    expectLoadFails(longSum, 4, "three bytes after the records");
    expectLoadFails(Bytes(headerText.begin(), headerText.begin() + 20), 4, "short header");
    Bytes otherTitle = good;
    otherTitle[3] = 'X';
    expectLoadFails(otherTitle, 4, "another title");
    Bytes oldFormat = good;
    // An older format letter gets a message of its own, unlike the altered title above, so the
    // reader must tell the two apart.
    oldFormat[27] = 'A';
    expectLoadFails(oldFormat, 30, "format A");
    EXPECT_TRUE(showsMessage(1, [&] { EXPECT_EQ(load("NONE.QMX"), 0); }));
    // Only the header and a sum of 0: an empty drawing.
    writeFile("EMPTY.QMX", file({}));
    EXPECT_EQ(messagesDuring([&] { EXPECT_EQ(load("EMPTY.QMX"), 1); }), 0);
    EXPECT_EQ(objectCount(), 0);
    // PICTURE opens PICTURE.QMX when there is one, else PICTURE itself.
    writeFile("PICTURE", file({record({32, 0, 1, 0, 100, 100, 200, 200, 100, 100})}));
    // Receives the path that was really opened. The two files differ in the left edge, 100 against
    // 300, so the object shows which one was read.
    char opened[81] = {};
    EXPECT_EQ(load("PICTURE", opened), 1);
    EXPECT_STREQ(opened, "D:\\PICTURE");
    EXPECT_EQ(firstObject()->left(), 100);
    writeFile("PICTURE.QMX", file({record({32, 0, 1, 0, 300, 100, 400, 200, 100, 100})}));
    EXPECT_EQ(load("PICTURE", opened), 1);
    EXPECT_STREQ(opened, "D:\\PICTURE.QMX");
    EXPECT_EQ(firstObject()->left(), 300);
}

TEST_F(DrawingFileTest, SavedFrom720x348InProportion) {
    Machine hercules;
    hercules.adapter = settings::Adapter::hercules;
    hercules.mode = 6;
    open(hercules);
    ellipse(100, 50, 301, 151);
    ASSERT_EQ(save("WIDE.QMX"), 1);
    const Bytes written = readFile("WIDE.QMX");
    ASSERT_EQ(written.size(), 31u + 196 + 2);
    // To the nearest unit of the 640 x 480 file space: v * 640 / 720 across, v * 480 / 348 down.
    auto near = [](int v, double scale) { return static_cast<int>(std::floor(v * scale + 0.5)); };
    const DrawObject* o = firstObject();
    const double across = 640.0 / 720, down = 480.0 / 348;
    // The values come from the object as it stands in memory, so whatever box the helper produced
    // is what the file must reflect. They are in the order of the record's words from offset 14.
    const int expected[] = {near(o->left(), across), near(o->top(), down),   near(o->right(), across),
                            near(o->bottom(), down), near(o->width(), across), near(o->height(), down)};
    EXPECT_EQ(expected[0], 89);  // 100 -> 88.9: only the rounding gives 89
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(get_le16(written.data() + 31 + 14 + 2 * i), expected[i]) << "field " << i;
}

TEST_F(DrawingFileTest, AFullPoolStopsTheLoad) {
    open();
    std::vector<Bytes> records;
    // With 41 points a record reaches the full 196 bytes, so the pool fills with the fewest
    // objects. The points may all coincide, as long as they lie in the box.
    std::vector<std::pair<int, int>> points(41, {1000, 1000});
    for (int i = 0; i < 166; ++i) records.push_back(record({196, 1, 1, 41, 100, 100, 200, 200, 100, 100, 0, 1, 0, points}));
    expectLoadFails(file(records), 0, "166 records of 196 bytes");
    // One record fewer must fit: the limit lies between 165 and 166 objects of this size. Loading
    // right after the refusal also shows that the failed load left the pool usable.
    records.pop_back();
    writeFile("FULL.QMX", file(records));
    EXPECT_EQ(load("FULL.QMX"), 1);
    EXPECT_EQ(objectCount(), 165);
}

TEST_F(DrawingFileTest, SaveFailuresLeaveTheDrawing) {
    open();
    rectangle(100, 100, 200, 200, 1);
    // A path that cannot be opened gives message 3; the full disk further down gives message 2.
    std::snprintf(editor.drawingPath, sizeof editor.drawingPath, "A:\\X.QMX");  // no disk in A:
    EXPECT_TRUE(showsMessage(3, [&] { EXPECT_EQ(saveDrawing(), 0); }));
    EXPECT_EQ(objectCount(), 1);

    // A disk that is full from the start: a drawing under 4 KB fails only at the close.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    // Index 4 stands for drive E:, so E:\FULL leads to /dev/full, a device that can be opened but
    // refuses writes for lack of space. The drive table is changed before dos::init runs again so
    // that the new entry takes effect.
    settings::mutable_for_tests().drives[4] = "/dev";
    dos::init(program_file().c_str());
    std::snprintf(editor.drawingPath, sizeof editor.drawingPath, "E:\\FULL");
    // Set beforehand to show that a failed save does not mark the drawing as saved; otherwise the
    // changes could be lost without a question.
    editor.modified = 1;
    EXPECT_TRUE(showsMessage(2, [&] { EXPECT_EQ(saveDrawingCommand(), 0); }));
    EXPECT_EQ(editor.modified, 1);
    EXPECT_EQ(objectCount(), 1);
}

}  // namespace
