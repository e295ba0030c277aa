/*
 * Turns a list of input pictures into one animated GIF or PNG. The inputs are first expanded into
 * a flat list of frames, which fixes the frame count before anything is written. One off-screen
 * pass then takes the frames in order: it is prepared from the first, and each depth map yields
 * rows of dots that are packed for the chosen format and sent through a sink to the output file. A
 * fault is a string, empty for success; the first one stops the later steps and is printed beside
 * the file it concerns.
 */
#include "cli/animation.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <memory>
#include <optional>
#include <cstdio>
#include <thread>

#include "cli/batch.h"
#include "cli/files.h"
#include "cli/gif_write.h"
#include "cli/machine.h"
#include "cli/off_screen.h"
#include "cli/png_bands.h"
#include "cli/read_frames.h"
#include "cli/scale.h"

namespace {

// Rows 0 .. height - 1 in `threads` runs of rows side by side.
template <typename Rows>
void forRows(int height, int threads, const Rows& rows) {
    // Needs a height of at least 1, since clamp requires its lower bound not to exceed the upper.
    const int n = std::clamp(threads, 1, height);
    std::vector<std::thread> pool;
    // Integer division spreads the remainder without gap or overlap: 10 rows on 4 threads become
    // 2, 3, 2 and 3 rows, starting at 0, 2, 5 and 7. The runs work at the same time, so `rows` may
    // write only to its own rows.
    for (int i = 1; i < n; ++i) pool.emplace_back([&, i] { rows(height * i / n, height * (i + 1) / n - height * i / n); });
    rows(0, height / n);
    for (std::thread& t : pool) t.join();
}

// A frame as GIF colour numbers: the dots' own, greys, or black and white.
std::string gifPalette(const DotColours& c, PngKind kind, std::vector<uint32_t>& palette) {
    palette.clear();
    // The order matters: a mono dot is later stored as 0 or 1, and a grey one as its own
    // brightness, so these numbers index the palette directly.
    if (kind == PngKind::mono) palette = {0x000000, 0xFFFFFF};
    else if (kind == PngKind::grey)
        for (uint32_t g = 0; g < 256; ++g) palette.push_back(g << 16 | g << 8 | g);
    else if (c.trueColour) return "a GIF holds at most 256 colours, and the dots have more: write an animated PNG (-o NAME.png)";
    else palette = c.palette;
    return "";
}

// A frame to come: a file of its own, or one of the frames of an animated input (read
// in advance, since the animated PNG's header counts every frame).
struct FrameSource {
    std::string path;
    std::shared_ptr<std::vector<Picture>> frames;
    std::size_t index = 0;
    FileBytes input;  // standard input, which is read only once
};

// Appends one source per still picture and one per frame of an animated one, in input order.
// `where` is set before each read, so after a fault it names the input that failed.
std::string frameSources(const std::vector<std::string>& inputs, Reading reading, std::vector<FrameSource>& out, std::string& where) {
    for (const std::string& path : inputs) {
        where = path;
        // Only an animated picture is read now; the others as their turn comes.
        FileBytes bytes;
        if (std::string fault = readWholeFile(path, bytes); !fault.empty()) return fault;
        if (!isAnimatedPicture(bytes)) {
            // The bytes of an ordinary file are dropped here and read again in readFrame, so a
            // long list of stills doesn't sit in memory.
            out.push_back({path, nullptr, 0, path == "-" ? bytes : FileBytes{}});
            continue;
        }
        auto frames = std::make_shared<std::vector<Picture>>();
        if (std::string fault = readFrames(bytes, *frames, reading); !fault.empty()) return fault;
        // The frames of one input share a single vector, which lives until the last source
        // pointing to it is gone.
        for (std::size_t i = 0; i < frames->size(); ++i) out.push_back({path, frames, i, {}});
    }
    return "";
}

std::string readFrame(const FrameSource& f, const ConversionSettings& s, Reading reading, Picture& out) {
    Picture p;
    if (f.frames) {
        p = (*f.frames)[f.index];
    } else {
        FileBytes bytes = f.input;
        if (bytes.empty())
            if (std::string fault = readWholeFile(f.path, bytes); !fault.empty()) return fault;
        if (std::string fault = readPicture(bytes, p, reading); !fault.empty()) return fault;
    }
    // A width of 0 means the picture keeps its own size.
    out = s.sizeWidth ? scaledPicture(p, s.sizeWidth, s.sizeHeight) : p;
    return "";
}

}  // namespace

bool isGifName(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".gif";
}

int runAnimation(const std::vector<std::string>& frames, const std::string& output, const RunSettings& run, int fps,
                 const char* argv0) {
    std::fflush(stdout);
    const int stdoutFd = dup(STDOUT_FILENO);
    // From here on anything printed to stdout goes to stderr, so it can't mix with picture data;
    // the real stdout survives as stdoutFd. The flush comes first so that text already buffered
    // still goes to the old place.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    // A reader that closes the pipe early then causes a failed write instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<Job> jobs;
    // The jobs serve only to ask whether the machine needs a work folder.
    for (const std::string& f : frames) jobs.push_back({f, output, "", ""});
    std::string where;  // the file a fault is about
    std::string fault = startMachine(argv0, jobsNeedWorkFolder(jobs, run));
    ConversionSettings s = run.conversion;
    if (fault.empty()) fault = loadSharedPictures(run, s);
    s.outputName = output;
    const bool gif = isGifName(output);
    std::vector<FrameSource> sources;
    if (fault.empty()) fault = frameSources(frames, run.reading, sources, where);
    {
        // The inner block makes the file, pass and writers go out of scope before the machine is
        // stopped and stdoutFd is closed.
        OutputFile out(output, stdoutFd);
        if (fault.empty()) fault = out.open();
        const ByteSink sink = [&out](const uint8_t* d, std::size_t n) { out.write(d, n); };
        OffScreenPass pass;
        pass.keepFrames();
        std::optional<BandPng> png;
        GifWriter gifOut(sink);
        PngLayout layout;
        std::vector<uint32_t> palette;
        std::vector<uint32_t> dots;
        std::vector<uint8_t> numbers;
        if (fault.empty() && enterMode(5, 9) != "") fault = "the virtual PC's screen could not be started";
        for (std::size_t i = 0; i < sources.size() && fault.empty(); ++i) {
            where = sources[i].path;
            Picture map;
            fault = readFrame(sources[i], s, run.reading, map);
            if (fault.empty() && i == 0) {
                fault = pass.prepare(map, s);
                if (fault.empty() && !pass.nearWarning().empty()) std::fprintf(stderr, "tessarix: warning: %s\n", pass.nearWarning().c_str());
            }
            if (fault.empty()) fault = pass.next(map);
            if (!fault.empty()) break;
            const int w = pass.width(), h = pass.height();
            if (i == 0) {
                if (gif) {
                    fault = gifPalette(pass.colours(), s.kind->png, palette);
                    if (!fault.empty()) where = output;
                    if (fault.empty()) fault = gifOut.begin(w, h, palette);
                } else {
                    layout = offScreenLayout(pass, s);
                    layout.frames = static_cast<int>(sources.size());
                    layout.fps = fps;
                    png.emplace(layout, sink);
                    png->begin();
                }
                if (!fault.empty()) break;
            }
            if (gif) {
                // giflib compresses one row after another: the rows are made first.
                dots.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
                numbers.resize(dots.size());
                // Threads share `dots` and `numbers` but touch separate rows of them.
                forRows(h, s.threads, [&](int y0, int count) {
                    const std::size_t at = static_cast<std::size_t>(y0) * static_cast<std::size_t>(w);
                    pass.dots(y0, count, dots.data() + at, static_cast<std::size_t>(w));
                    for (int r = 0; r < count; ++r) {
                        const std::size_t row = at + static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
                        if (s.kind->png == PngKind::colour) {
                            // The narrowing loses nothing, because gifPalette has already refused
                            // true colour.
                            for (int x = 0; x < w; ++x) numbers[row + static_cast<std::size_t>(x)] = static_cast<uint8_t>(dots[row + static_cast<std::size_t>(x)]);
                        } else {
                            packDots(pass.colours(), PngKind::grey, dots.data() + row, w, numbers.data() + row);
                            if (s.kind->png == PngKind::mono)
                                for (int x = 0; x < w; ++x) {
                                    const uint32_t d = dots[row + static_cast<std::size_t>(x)];
                                    // Screen colours decide by the lowest bit of the dot;
                                    // otherwise the grey value just packed is cut at 128, so 127
                                    // gives black and 128 white.
                                    const bool on = pass.colours().screen ? (d & 1) != 0 : numbers[row + static_cast<std::size_t>(x)] >= 128;
                                    numbers[row + static_cast<std::size_t>(x)] = on;
                                }
                        }
                    }
                });
                // GIF delays count hundredths of a second, rounded here to the nearest: 30 fps
                // gives 115 / 30 = 3, and 300 fps would give 0, hence the minimum of 1. `fps` must
                // not be 0.
                fault = gifOut.frame(numbers.data(), std::max(1, (100 + fps / 2) / fps));
            } else {
                const std::size_t rowBytes = pngRowBytes(layout);
                const bool ok = png->picture(
                    [&](int y0, int count, uint8_t* rows) {
                        // The band belongs to this call alone, so calls for different bands share
                        // no buffer.
                        std::vector<uint32_t> band(static_cast<std::size_t>(w) * static_cast<std::size_t>(count));
                        pass.dots(y0, count, band.data(), static_cast<std::size_t>(w));
                        // Each packed row is preceded by one byte, PNG's filter type, which is
                        // skipped here; row r therefore starts at r * (rowBytes + 1) + 1.
                        for (int r = 0; r < count; ++r)
                            packDots(pass.colours(), s.kind->png, band.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(w), w,
                                     rows + static_cast<std::size_t>(r) * (rowBytes + 1) + 1);
                        return true;
                    },
                    s.threads);
                if (!ok) fault = "the frame could not be made";
            }
            pass.frameDone();
        }
        if (fault.empty()) {
            where = output;
            if (gif) fault = gifOut.end();
            else png->end();
        }
        // Reached without a fault only once the ending has been written. The sink passes no write
        // result back, so this is where the output file can still report one.
        if (fault.empty()) fault = out.commit();
    }
    stopMachine();
    ::close(stdoutFd);
    if (fault.empty()) return 0;
    std::fprintf(stderr, "tessarix: %s: %s\n", where.empty() ? output.c_str() : where.c_str(), fault.c_str());
    return 1;
}
